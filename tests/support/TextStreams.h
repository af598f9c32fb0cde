#pragma once

#include <span>
#include <string>
#include <string_view>

#include "engine/utils/streams/MemoryFile.h"

/// A stream that is open for reading on its own copy of the text.
class TextSource : public FcMemoryFile {
public:
    explicit TextSource(std::string_view text) : m_text(text) {
        Open(m_text.data(), kRead, static_cast<uint32_t>(m_text.size()));
    }
    explicit TextSource(std::span<const uint8_t> bytes) : TextSource(std::string(bytes.begin(), bytes.end())) {}

private:
    std::string m_text;
};

/// A stream that is open for writing.
class TextSink : public FcMemoryFile {
public:
    TextSink() { Open(nullptr, kWrite, 0); }

    std::string Text() const { return {Bytes().begin(), Bytes().end()}; }
};

/// A stream on which one write fails, counting from 0.
class FaultySink : public TextSink {
public:
    explicit FaultySink(int32_t failing_write) : m_writes_to_go(failing_write) {}

    bool Write(const void* buffer, uint32_t count) override {
        return m_writes_to_go-- != 0 && TextSink::Write(buffer, count);
    }
    bool HasFailed() const { return m_writes_to_go < 0; }

private:
    int32_t m_writes_to_go = 0;
};
