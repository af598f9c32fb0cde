// Opens a zip archive and reads the members that the seeds have.

#include "engine/resources/formats/ZipFile.h"
#include "tests/support/TextStreams.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FcZipFile zip;
    zip.BindToFile(std::make_unique<TextSource>(std::span(data, size)));
    zip.OpenZip();
    for (const char* name : {"a", "b"})
        zip.CreateFile(name);
    return 0;
}
