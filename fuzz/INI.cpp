/*
 * Parses the input as INI text and reads each key's last value as an integer, a float and a
 * vector.
 */
#include "engine/utils/streams/INIFile.h"
#include "tests/support/TextStreams.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TextSource source({reinterpret_cast<const char*>(data), size});
    const FcINIFile file(&source);
    for (const auto& [section, keys] : file.Sections()) {
        for (const auto& [key, values] : keys) {
            // Values are numbered from zero, so three values give 2.
            const uint32_t last = values.Count() - 1;
            file.NumberedInteger(section, key, last);
            file.NumberedFloat(section, key, last);
            file.NumberedVector(section, key, last);
        }
    }
    return 0;
}
