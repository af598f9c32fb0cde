#pragma once

#include <memory>

#include <AL/alc.h>

class FcString;

/// An OpenAL device with its context, which is current for as long as this lives. Where there is nothing to play
/// on, the sound is mixed and thrown away, so that sounds still take their time and end.
class fcOutputAL {
public:
    /// An empty name means the system's default. Falling silent is said in one line, in the trace and on standard
    /// error. Null only when not even the silent output can be made.
    static std::unique_ptr<fcOutputAL> Open(const FcString& name);

    ~fcOutputAL();
    fcOutputAL(const fcOutputAL&) = delete;
    fcOutputAL& operator=(const fcOutputAL&) = delete;

    /// Moves the silent output on by that time. A real one runs by itself.
    void Advance(float seconds);

private:
    fcOutputAL(ALCdevice* device, bool silent) : m_p_device(device), m_silent(silent) {}

    /// Null when there is no such output.
    static std::unique_ptr<fcOutputAL> OpenAudible(const FcString& name);
    /// Takes over the device, which may be null.
    static std::unique_ptr<fcOutputAL> Start(ALCdevice* device, bool silent);

    ALCdevice* m_p_device = nullptr;
    ALCcontext* m_p_context = nullptr;
    bool m_silent = false;
};
