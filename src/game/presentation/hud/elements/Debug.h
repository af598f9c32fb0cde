#pragma once

#include <array>

#include "game/presentation/hud/core/ElementBases.h"

/// A developer's note near the top left of the screen, drawn in red while developer mode is on: the mission
/// tracker's string that the scripts keep in the global "g_mt_mstring" (or that there is none), and a line when the
/// player's ship cannot be destroyed.
class icHUDDebug : public iiHUDOverlayElement {
    ZELK_CLASS(icHUDDebug, iiHUDOverlayElement)

public:
    static constexpr const char* kMissionGlobal = "g_mt_mstring";
    static constexpr float kLeft = 100;
    static constexpr float kTop = 100;
    static constexpr float kLineGap = 2;

    icHUDDebug();

    void Draw() override;
    /// The lines for a ship that may be null.
    void DrawFor(const iiSim* ship);

private:
    enum eText : uint32_t { DT_Indestructible, DT_MissionString, DT_NoMissionTracker, DT_Count };

    std::array<FcString, DT_Count> m_texts;
};
