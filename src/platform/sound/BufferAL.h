#pragma once

#include <memory>

#include <AL/al.h>

class FcWaveform;

/// A waveform's samples, handed over to OpenAL. Many sounds may play one buffer.
class fcBufferAL {
public:
    /// Null unless the waveform has PCM samples in one or two channels. Only mono can be placed in space, so
    /// `mono` mixes stereo down.
    static std::shared_ptr<fcBufferAL> Create(const FcWaveform& waveform, bool mono);

    fcBufferAL() { alGenBuffers(1, &m_name); }
    ~fcBufferAL() { alDeleteBuffers(1, &m_name); }
    fcBufferAL(const fcBufferAL&) = delete;
    fcBufferAL& operator=(const fcBufferAL&) = delete;

    ALuint Name() const { return m_name; }
    /// Seconds.
    float Length() const { return m_length; }

private:
    ALuint m_name = 0;
    float m_length = 0;
};
