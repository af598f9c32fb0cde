// Adds a table of localised text and removes it again.

#include "tests/support/Resources.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const ScopedResources resources;
    WriteFile("table.csv", std::span(data, size));
    FcLocalisedText& text = FcLocalisedText::Instance();
    text.Add("csv:/table");
    text.Field(text.Field("key", 1));
    text.Remove("csv:/table");
    return 0;
}
