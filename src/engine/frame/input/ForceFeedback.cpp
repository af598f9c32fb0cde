/*
 * Counts an effect's duration down across calls to Play, and starts it again when it is idle, when
 * told to, or when it is infinite and has run out. OnPropertiesChanged has to obtain the effect
 * from the device first, as Play returns at once without one.
 */
#include "engine/frame/input/ForceFeedback.h"

#include "engine/frame/input/InputDevice.h"
#include "engine/utils/native/Time.h"

ZELK_REGISTER(FcForceFeedback, Property("infinite", &FcForceFeedback::m_infinite),
              Property("url", &FcForceFeedback::m_url));

std::unique_ptr<FcForceFeedback> FcForceFeedback::Create(const FcString& template_name) {
    return FCast<FcForceFeedback>(FcObject::Create(template_name));
}

void FcForceFeedback::OnPropertiesChanged() {
    if (FiInputDevice* device = FiInputDevice::Instance())
        device->CreateForceFeedback(m_url, &m_effect);
}

void FcForceFeedback::Play(uint32_t flags, float magnitude, const FcVector& direction) {
    if (!m_effect)
        return;
    if ((flags & kStartNow) || m_timer == kIdle) {
        Start(flags, magnitude, direction);
        return;
    }

    m_timer -= FnTimeWin32::GameDeltaTimeSeconds();
    if (m_timer >= 0)
        return;
    // An infinite effect without magnitude is stopped but not reset: its timer stays below 0, so a
    // later call with a positive magnitude starts it again.
    if (!m_infinite)
        m_timer = kIdle;
    else if (magnitude > 0)
        Start(flags | kStartNow, magnitude, direction);
    else
        m_effect->Stop();
}

void FcForceFeedback::Start(uint32_t flags, float magnitude, const FcVector& direction) {
    if (magnitude > 0) {
        m_timer = m_effect->Duration();
        m_effect->Start(flags, magnitude, direction);
    }
}
