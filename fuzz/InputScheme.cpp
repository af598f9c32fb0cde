/*
 * Loads the input as an input scheme, registers its section names as commands and presses three
 * keys, then saves and loads the scheme again.
 */
#include "engine/frame/input/InputMapper.h"
#include "engine/utils/streams/INIFile.h"
#include "tests/support/FakeInputDevice.h"
#include "tests/support/Files.h"
#include "tests/support/TextStreams.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    WriteFile("scheme.ini", std::span(data, size));
    const ScopedDevice<FakeInputDevice> input;
    FcInputMapper& mapper = FcInputMapper::Instance();
    mapper.LoadScheme("scheme.ini");

    // Any live object will do for a recipient.
    constexpr uint32_t kKinds[] = {FcInputMapper::HELD, FcInputMapper::AXIS, FcInputMapper::POSITION};
    TextSource source({reinterpret_cast<const char*>(data), size});
    const FcINIFile file(&source);
    for (const auto& [command, lines] : file.Sections()) {
        // The name's length picks the kind, so equal inputs register alike: length 4 gives 4 % 3 =
        // 1, AXIS.
        mapper.Register(input->ID(), command, 0, kKinds[command.Length() % std::size(kKinds)]);
        mapper.KeyString(command);
    }
    for (const FeKey key : {kKeyA, kKeyTab, kKeyLeftControl}) {
        input->Press(key);
        input->RunFrame();
    }

    mapper.Save();
    mapper.LoadScheme("scheme.ini");
    // The mapper is a singleton, so its commands would otherwise carry over into the next input.
    FcInputMapper::Destroy();
    return 0;
}
