/*
 * Shows the game time in a panel whose size is fixed once, from a template text, so it does not
 * change with the digits. Draw fetches the time and Reading turns it into text without touching
 * the element's state.
 */
#include "game/presentation/hud/elements/Clock.h"

#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/utils/native/Time.h"

ZELK_REGISTER(icHUDClock);

namespace {

constexpr uint32_t kHundredthsPerHour = 360000;
constexpr uint32_t kHundredthsPerMinute = 6000;
constexpr uint32_t kHundredthsPerSecond = 100;
constexpr uint32_t kHoursShown = 100;
constexpr float kInset = 2;

}  // namespace

icHUDClock::icHUDClock() : iiHUDBlockElement(C_TopRight) {
    float width = 0;
    float height = 0;
    MeasureText(F_Small, kTemplate, width, height);
    SetSize(width + kPadding, height + kPadding);
}

FcString icHUDClock::Reading(uint32_t milliseconds) {
    // Integer milliseconds to hundredths, as the clock always counted them.
    const uint32_t hundredths = milliseconds / 10;
    // For 3723456 ms there are 372345 hundredths, the last 6 ms being dropped. One hour leaves a
    // rest of 12345, which is 2 minutes, 3 seconds and 45 hundredths: 01:02:03.45.
    const uint32_t rest = hundredths % kHundredthsPerHour;
    const auto hours = int32_t((hundredths / kHundredthsPerHour) % kHoursShown);
    const auto minutes = int32_t(rest / kHundredthsPerMinute);
    const auto seconds = int32_t((rest % kHundredthsPerMinute) / kHundredthsPerSecond);
    const auto fraction = int32_t(rest % kHundredthsPerSecond);
    return FcString::Formatted("%02d:%02d:%02d.%02d", hours, minutes, seconds, fraction);
}

void icHUDClock::Draw() {
    DrawPanel();
    FcGraphicsEngine::Instance().SetColour(kGreen);
    DrawText(F_Small, S_Normal, Width() - kInset, kInset, Reading(FnTimeWin32::GameTime()), H_Right, V_Top);
    EndPanel();
}
