/*
 * Opens an output in two tries, the audible device first and then a loopback device that mixes
 * into memory, and both end in Start, which adds the context. On the loopback device sound time
 * moves only as Advance renders it.
 */
#include "platform/sound/OutputAL.h"

#include <cstdio>
#include <vector>

#include <AL/alext.h>

#include "engine/utils/diagnostics/Trace.h"
#include "engine/utils/maths/Truncate.h"
#include "engine/utils/text/String.h"
#include "platform/sound/StandardErrorDiversion.h"

namespace {

constexpr const char* kNoOutput = "No audio output is available; running without sound";

constexpr ALCint kSilentRate = 22000;
constexpr size_t kSilentChannels = 2;
constexpr ALCint kSilentFormat[] = {
    ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT, ALC_FREQUENCY, kSilentRate, 0,
};

}  // namespace

std::unique_ptr<fcOutputAL> fcOutputAL::Open(const FcString& name) {
    if (auto output = OpenAudible(name))
        return output;
    FDebugTraceEngine(kTraceAlways, "%s\n", kNoOutput);
    std::fprintf(stderr, "%s\n", kNoOutput);
    return Start(alcLoopbackOpenDeviceSOFT(nullptr), true);
}

std::unique_ptr<fcOutputAL> fcOutputAL::OpenAudible(const FcString& name) {
    // Ends with this function, so the line that Open prints afterwards reaches the real standard
    // error.
    const fcStandardErrorDiversion diversion;
    return Start(alcOpenDevice(name.IsEmpty() ? nullptr : name.CString()), false);
}

std::unique_ptr<fcOutputAL> fcOutputAL::Start(ALCdevice* device, bool silent) {
    if (!device)
        return nullptr;
    // Owns the device from here on, so a failure below closes it through the destructor.
    std::unique_ptr<fcOutputAL> output(new fcOutputAL(device, silent));
    output->m_p_context = alcCreateContext(device, silent ? kSilentFormat : nullptr);
    if (!output->m_p_context || !alcMakeContextCurrent(output->m_p_context))
        return nullptr;
    return output;
}

fcOutputAL::~fcOutputAL() {
    if (m_p_context) {
        // OpenAL does not destroy a context that is current, and a device closes only once its
        // contexts are gone.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(m_p_context);
    }
    alcCloseDevice(m_p_device);
}

void fcOutputAL::Advance(float seconds) {
    // At 0.02 seconds this gives 440 frames, or 880 samples for the two channels.
    const int32_t frames = FTruncate(seconds * kSilentRate);
    if (m_silent && frames > 0) {
        std::vector<int16_t> discarded(frames * kSilentChannels);
        alcRenderSamplesSOFT(m_p_device, discarded.data(), frames);
    }
}
