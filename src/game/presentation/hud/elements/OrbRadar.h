#pragma once

#include <array>
#include <utility>

#include "engine/utils/containers/Array.h"
#include "engine/utils/maths/Vector.h"
#include "game/presentation/hud/core/ElementBases.h"
#include "game/presentation/hud/toolkit/AnimatedText.h"

class icShip;

/// A panel in the top right corner that shows the sensor's contacts on a small wire sphere, the orb, which turns
/// with the player's view. Each contact is a blip in its true direction, at its range up to 1200 m and at 1200 m
/// beyond, on a stalk from the orb's surface; the target's blip flashes. A typed caption counts the contacts.
/// Without a working sensor the panel shrinks to a strip with a blinking icon and "offline".
class icHUDOrbRadar : public iiHUDBlockElement {
    ZELK_CLASS(icHUDOrbRadar, iiHUDBlockElement)

public:
    static inline bool m_use_thick_stalks = true;
    static constexpr float m_camera_distance = 4800;  ///< From the orb's centre, four times the deepest blip.
    static constexpr float m_field_of_view = 0.5759587f;
    static constexpr float kOrbRadius = 1000;
    static constexpr float kDeepest = 1200;  ///< Metres: contacts farther off sit at this range.
    static constexpr uint32_t kCirclePoints = 16;
    static constexpr uint32_t kPointCount = 3 * kCirclePoints;
    static constexpr float kWidth = 128;
    static constexpr float kOnlineHeight = 144;
    static constexpr float kOfflineHeight = 48;
    static constexpr int32_t kOffline = -1;

    icHUDOrbRadar();

    void Draw() override;
    /// The orb for a ship that may be null.
    void DrawFor(const icShip* ship);

    const icHUDTypewriterText& Caption() const { return m_caption; }
    /// Where this frame's blips landed, in the panel's viewport, in the order of the HUD's records.
    const FcArray<FcVector>& Blips() const { return m_blips; }
    const std::array<FcVector, kPointCount>& Points() const { return m_points; }

private:
    void BuildOrb();
    void UpdateCaption(uint32_t count);
    void DrawOrb(uint32_t count);
    void DrawOffline(uint32_t sprite);

    std::array<FcVector, kPointCount> m_points;
    std::array<std::pair<uint16_t, uint16_t>, kPointCount> m_segments;
    FcArray<FcVector> m_blips;
    icHUDTypewriterText m_caption{F_Small, kWidth};
    int32_t m_last_count = -2;  ///< What the caption shows; -2 until the first draw.
};
