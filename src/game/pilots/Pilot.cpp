/*
 * Answers false to attacks and damage by default, and draws the yoke as two titled rows. DrawInfo
 * reads the controls through the virtual Yoke and LDSEngaged, so the same panel works for
 * different pilots.
 */
#include "game/pilots/Pilot.h"

#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/utils/text/String.h"
#include "game/pilots/steering/AITarget.h"

ZELK_REGISTER_ABSTRACT(iiPilot);

namespace {

/// How far to the right of a row's values the panel puts its summary.
constexpr float kSummaryOffset = 420;
constexpr float kLeftMargin = 10;
constexpr float kLineHeight = 10;

}  // namespace

bool iiPilot::OnAttack(iiSim*) {
    return false;
}

bool iiPilot::OnDamage(iiSim*) {
    return false;
}

void iiPilot::DrawInfo(FcFont* font, FcPoint<float>& cursor, unsigned int) {
    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    const sYoke& yoke = Yoke();

    icAITarget::DisplayTitle(engine, font, cursor, "Pilot Yoke");
    icAITarget::DisplayVector(engine, font, cursor, yoke.lateral, false);
    // The summary is drawn from a copy, which leaves the cursor where the row put it.
    FcPoint<float> summary = cursor + FcPoint<float>(kSummaryOffset, 0);
    icAITarget::DisplayText(engine, font, summary, FcString::Formatted("T: %.1f", yoke.throttle));

    icAITarget::DisplayTitle(engine, font, cursor, "");
    icAITarget::DisplayVector(engine, font, cursor, {yoke.angular.yaw, yoke.angular.pitch, yoke.angular.roll}, true);
    summary = cursor + FcPoint<float>(kSummaryOffset, 0);
    icAITarget::DisplayText(engine, font, summary, LDSEngaged() ? "LDS" : "CONVENTIONAL");

    // Sets x outright, whatever the rows left in it, so that the next text starts at the margin.
    cursor.x = kLeftMargin;
    cursor.y += kLineHeight;
}
