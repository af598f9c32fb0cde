/*
 * Draws diagnostic lines in red, and only while developer mode is on. The constructor looks up the
 * labels once; each Draw then finds the player's ship and hands it to DrawFor, which reads the
 * mission string afresh from the script globals, so only the labels are kept between frames.
 */
#include "game/presentation/hud/elements/Debug.h"

#include "engine/frame/script/ScriptGlobal.h"
#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/utils/config/DeveloperMode.h"
#include "game/pilots/Pilot.h"
#include "game/sims/ship/Ship.h"

ZELK_REGISTER(icHUDDebug);

namespace {

// The order must follow eText, because the localised texts are picked by those indices.
constexpr std::array<const char*, 3> kTextKeys{"hud_debug_indestructible", "hud_debug_mission_string",
                                               "hud_debug_no_mission_tracker"};
const FcColour kPureRed{1, 0, 0};

}  // namespace

icHUDDebug::icHUDDebug() {
    LocaliseTable(DT_Count, kTextKeys.data(), m_texts.data());
}

void icHUDDebug::Draw() {
    const iiPilot* pilot = iiSim::PlayerPilot();
    // Without a HUD or a pilot the ship is null, which drops only the indestructible line.
    DrawFor(m_p_hud && pilot ? pilot->Ship() : nullptr);
}

void icHUDDebug::DrawFor(const iiSim* ship) {
    if (!FcDeveloperMode::IsEnabled())
        return;
    FcGraphicsEngine::Instance().SetColour(kPureRed);
    const FcScriptGlobal& globals = FcScriptGlobal::Instance();
    // A global of any other type is not the tracker's.
    if (globals.Exists(kMissionGlobal) && globals.Type(kMissionGlobal) == FcScriptGlobal::eGlobalType::String) {
        const FcString& label = m_texts[DT_MissionString];
        DrawText(F_Small, S_Normal, kLeft, kTop, label);
        // The value starts where the label ends, taking one advance per character: 10 characters
        // of 7 put it at 100 + 70 = 170.
        DrawText(F_Small, S_Normal, kLeft + float(label.Length()) * m_fonts[F_Small].advance, kTop,
                 globals.String(kMissionGlobal));
    } else {
        DrawText(F_Small, S_Normal, kLeft, kTop, m_texts[DT_NoMissionTracker]);
    }
    if (ship && ship->IsIndestructible())
        DrawText(F_Small, S_Normal, kLeft, kTop + m_fonts[F_Small].line_height + kLineGap, m_texts[DT_Indestructible]);
}
