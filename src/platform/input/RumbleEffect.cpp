/*
 * Works out motor strengths on demand. Start only records a magnitude and a clock reading, and
 * Rumble compares the clock with that reading whenever it is asked, so a burst ends without an
 * update or a timer.
 */
#include "platform/input/RumbleEffect.h"

#include "engine/resources/manager/ResourceManager.h"
#include "engine/utils/native/Time.h"
#include "engine/utils/streams/INIFile.h"

namespace {

constexpr const char* kSection = "Effect";

}  // namespace

fcRumbleEffect::fcRumbleEffect(const FcString& url) {
    if (FcResourceManager::Type(url) != "ini")
        return;
    const FcINIFile file(FcResourceManager::Instance().FindFile(url).get());
    // Never INFINITE_EFFECT: a caller ends an effect by no longer asking for it.
    m_duration = std::max(file.Float(kSection, "duration", m_duration), 0.0f);
    m_strength = {file.Float(kSection, "low", m_strength.low), file.Float(kSection, "high", m_strength.high)};
}

void fcRumbleEffect::Start(uint32_t, float magnitude, const FcVector&) {
    m_magnitude = std::min(magnitude, 1.0f);
    m_start_cycles = FnTimeWin32::SystemCycles64();
}

sRumble fcRumbleEffect::Rumble() const {
    const auto cycles = static_cast<double>(FnTimeWin32::SystemCycles64() - m_start_cycles);
    if (cycles * FnTimeWin32::SecondsPerCycle() > m_duration)
        return {};
    // With the default strengths and a magnitude of 0.5 this gives 0.5 and 0.25. Before the first
    // Start, and after Stop, the magnitude of 0 silences both.
    return {m_strength.low * m_magnitude, m_strength.high * m_magnitude};
}
