/*
 * Feeds WAV data to FcWaveform by two routes: files made with the sox tool and loaded by request,
 * and RIFF chunks put together by hand and read from a text source. The first route checks the
 * decoded format fields, the second which chunk layouts load and which samples come out.
 */
#include "engine/resources/media/Waveform.h"
#include "tests/support/OutsideTool.h"
#include "tests/support/Resources.h"
#include "tests/support/TextStreams.h"

namespace {

using namespace std::string_literals;

using WaveformTest = ResourceTest;

std::string Samples(const FcWaveform& sound) {
    return {sound.Bytes().begin(), sound.Bytes().end()};
}

TEST_F(WaveformTest, ReadsWhatSoxWritesToAFileOrAPipe) {
    const std::string samples = "0123456789abcdef";
    WriteFile("samples.raw", samples);
    const std::string sox = "cat samples.raw | sox -t raw -r 22050 -e signed -b 16 -c 2 - ";
    RunTool(sox + "file.wav");
    // Sox cannot go back in a pipe to fill in the final lengths, so the header of this file may
    // not match the data that follows.
    WriteFile("piped.wav", RunTool(sox + "-t wav -"));

    for (const char* request : {"sound:/file", "sound:/piped"}) {
        const FcWaveform* sound = Resources().Load<FcWaveform>(request);
        EXPECT_EQ(sound->FormatTag(), FcWaveform::kFormatPCM);
        EXPECT_EQ(sound->NumChannels(), 2u);
        EXPECT_EQ(sound->SamplesPerSec(), 22050);
        EXPECT_EQ(sound->AverageBytesPerSec(), 88200);
        EXPECT_EQ(sound->BlockAlign(), 4u);
        EXPECT_EQ(sound->BitsPerSample(), 16u);
        EXPECT_EQ(Samples(*sound), samples);
    }
}

TEST_F(WaveformTest, NeedsAFormatAndSomeSamples) {
    const std::string riff = "RIFF\xFF\0\0\0WAVE"s;
    const std::string format = "fmt \x10\0\0\0"s + std::string(16, '\1');
    const std::string data = "data\2\0\0\0ab"s;
    // An empty second string means that Load must fail. A LIST length of 0xFFFFFFF8 plus the 8
    // byte chunk header wraps to 0 in 32 bits. A RIFF length of 0x1C covers WAVE (4) and the
    // format chunk (24), which leaves the data chunk outside.
    const std::pair<std::string, std::string> cases[] = {
        {riff + format + "LIST\3\0\0\0odd\0"s + data, "ab"},
        {riff + data + format, "ab"},
        {riff + format + "data\0\0\0\0"s + data, "ab"},
        {riff + format + "data\xFF\xFF\xFF\xFFxyz", "xyz"},
        {riff + format, ""},
        {riff + data, ""},
        {riff + "fmt \x0E\0\0\0"s + std::string(14, '\1') + format + data, ""},
        {riff + data + format.substr(0, 20), ""},
        {riff + format + "LIST\xF8\xFF\xFF\xFF" + data, ""},
        {"RIFF\x1C\0\0\0WAVE"s + format + data, ""},
        {"RIFF\xFF\0\0\0AVI "s + format + data, ""},
    };
    // One object serves the whole table, so a failed load must also drop the samples of the load
    // before it.
    FcWaveform sound;
    for (const auto& [file, samples] : cases) {
        TextSource source(file);
        EXPECT_EQ(sound.Load(&source), !samples.empty());
        EXPECT_EQ(Samples(sound), samples);
    }
}

}  // namespace
