#pragma once

#include <array>

#include "engine/utils/maths/Colour.h"
#include "engine/utils/maths/Vector.h"
#include "game/presentation/hud/core/ElementBases.h"
#include "game/presentation/hud/core/HUD.h"

class icShip;

/// Fading trails in space behind up to eight fast contacts, so that the player sees where ships have been. A
/// trail samples its contact every 0.4 seconds into a ring of 16 points that fade out over 6.4 seconds. The
/// target's trail is wide, two rails joined by rungs that spread out when the target changes; the others are
/// single lines. A trail whose contact stops qualifying fades out over two seconds and frees its slot.
class icHUDContrails : public iiHUDUnderlayElement {
    ZELK_CLASS(icHUDContrails, iiHUDUnderlayElement)

public:
    static constexpr uint32_t kTrails = 8;
    static constexpr uint32_t kPoints = 16;
    static constexpr float kSampleSeconds = 0.4f;
    static constexpr float kFreshIntensity = 0.7f;
    static constexpr float kFadePerSecond = kFreshIntensity / (kSampleSeconds * kPoints);
    static constexpr float kLostSeconds = 2;
    static constexpr float kGrowSeconds = 0.35f;
    static constexpr float kSlowest = 50;            ///< Metres a second.
    static constexpr float kFarthest = 50000;        ///< Metres;
    static constexpr float kFarthestOnLDS = 150000;  ///< and for a ship travelling on its LDS drive.
    static constexpr float kDeepest = 50000;

    struct sTrailPoint {
        FcVector position;  ///< From the graphics focus.
        FcVector side;      ///< The sim's x axis when sampled.
        bool gap = false;
        FcColour colour;
        float intensity = 0;
    };

    struct sTrail {
        uint32_t sim = 0;                         ///< 0 for a free slot.
        const icHUD::sContact* record = nullptr;  ///< This frame's, looked up again every update.
        float width = 0;
        std::array<sTrailPoint, kPoints> points;
        uint32_t head = 0;
        uint32_t count = 0;
        float lost_time = 0;
        bool lost = false;
    };

    icHUDContrails();

    void Update() override;
    void Draw() override;
    /// The passes over the HUD's records, for the player's ship, over a frame of that many seconds.
    void UpdateFor(const icHUD& hud, const icShip& ship, float frame_seconds);
    void DrawFor(const icHUD& hud, float frame_seconds);

    const std::array<sTrail, kTrails>& Trails() const { return m_trails; }
    void ResetTrails();

    static bool Qualifies(const icHUD::sContact& record);

private:
    bool IsEligible(const icHUD::sContact& record) const;
    void UpdateTrail(sTrail& trail, const icHUD& hud, const FcVector& shift, float frame_seconds);
    static void StartTrail(sTrail& trail, const icHUD::sContact& record);
    static void AddPoint(sTrail& trail);
    void DrawTrail(const sTrail& trail) const;
    void DrawTargetTrail(const sTrail& trail, const FcVector& centre, const FcVector& spread) const;

    float m_countdown = 0;
    float m_grow_time = 0;
    std::array<sTrail, kTrails> m_trails;
};
