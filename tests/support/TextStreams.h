#pragma once

#include <string>
#include <string_view>

#include "engine/utils/streams/MemoryFile.h"

/// A stream that is open for reading on its own copy of the text.
class TextSource : public FcMemoryFile {
public:
    explicit TextSource(std::string_view text) : m_text(text) {
        Open(m_text.data(), kRead, static_cast<uint32_t>(m_text.size()));
    }

private:
    std::string m_text;
};

/// A stream that is open for writing.
class TextSink : public FcMemoryFile {
public:
    TextSink() { Open(nullptr, kWrite, 0); }

    std::string Text() const { return {Bytes().begin(), Bytes().end()}; }
};
