#pragma once

#include <array>
#include <optional>
#include <utility>

#include "engine/utils/maths/Matrix4x4.h"
#include "engine/utils/maths/Vector.h"
#include "game/presentation/hud/core/ElementBases.h"
#include "game/presentation/hud/core/HUD.h"
#include "game/presentation/hud/toolkit/AnimatedText.h"

class icPlayerPilot;
class icShip;
class iiGun;

/// The sight at the centre of the screen. Around a fixed ring it shows the hull as an arc, the forward speed as a
/// wedge with a figure and the throttle's marker (or, under LDS, the drive's speed on a logarithmic scale), the
/// target as a marker where it is or an arrow towards it, four arrows at the current gun's lead point, a readout
/// of the target (hull, name, range, LDS and speed) and a ring of status icons that show only while they have
/// something to say.
///
/// Every fraction it shows is made finite first: a ship with no top speed, or a drive that reports no speed
/// above the LDS floor, reads 0 and counts as in range.
class icHUDReticle : public iiHUDOverlayElement {
    ZELK_CLASS(icHUDReticle, iiHUDOverlayElement)

public:
    static constexpr uint32_t kAimSamples = 8;
    static constexpr float kCentralRadius = 73;  ///< Pixels: a target this near the centre is marked over it.
    static constexpr float kRingRadius = 63;
    static constexpr float kReadoutX = 82;
    static constexpr float kSpeedInRange = 1.001001f;
    static constexpr float kLDSFloor = 1000;  ///< Metres a second below which LDS speeds are not shown.
    static constexpr float kFarthestAim = 50000;
    static constexpr float kMarkerRadius = 80;
    static constexpr int32_t kFastestShown = 9999;
    static constexpr uint32_t kIconCount = 15;

    /// One icon of the ring about the sight.
    struct sStatusIcon {
        sStatusIcon() = default;
        /// An angle in half turns clockwise from straight up, and pixels beyond the ring's 80.
        sStatusIcon(float half_turns, float radius, int32_t sprite, const FcColour& colour, uint32_t flags);

        int32_t m_sprite = 0;
        float m_angle = 0;
        float m_radius = 0;
        float m_x = 0;
        float m_y = 0;
        bool m_visible = false;
        FcColour m_colour{0, 0, 0};
        uint32_t m_icon_flags = 0;
        float m_fill = 0;
        float m_last_value = -1;
        float m_hold_time = 0;
    };

    /// What the icons are for, by their place in the ring.
    enum eIcon : uint32_t {
        I_AutopilotApproach = 0,
        I_AutopilotFormate = 1,
        I_AutopilotPursuit = 2,
        I_AutopilotDock = 3,
        I_LDS = 4,
        I_Docking = 5,
        I_Capsule = 6,
        I_Heat = 7,
        I_Reactor = 8,
        I_Signature = 9,
        I_Missiles = 10,
        I_TeamAlpha = 11,
        I_TeamBeta = 12,
        I_OpponentFlag = 13,
        I_Bomb = 14,
    };

    icHUDReticle();

    /// Keeps the view of the world that the contacts were projected with, for the aim point.
    void Update() override;
    void Draw() override;

    const std::array<sStatusIcon, kIconCount>& Icons() const { return m_icons; }
    const icHUDShortenedText& NameCaption() const { return m_name_caption; }
    /// The average of the last eight aim points, from the world's origin.
    FcVector AveragedAim() const;

    /// The range of the target as the readout prints it.
    static FcString FormatRange(double metres);
    /// The speed as the gauge prints it, signed and limited to four figures.
    static FcString FormatSpeed(float metres_per_second);
    /// The forward speed as a share of the top speed, and whether it is within the gauge.
    static float SpeedFraction(float speed, float top_speed, bool& in_range);
    /// The LDS speed on the drive's logarithmic scale, 0 to 1.
    static float LDSFraction(float speed, float maximum);

private:
    void DrawReticle(const icShip* ship, const icPlayerPilot* pilot, float frame_seconds);
    void DrawHullArc() const;
    void DrawSpeedGauge(const icShip& ship, const icPlayerPilot* pilot) const;
    void DrawLDSSpeedGauge(const icShip& ship) const;
    void DrawTargetParts(const icHUD::sContact& record, const icShip* ship, const icPlayerPilot* pilot,
                         float frame_seconds);
    void DrawCentreTargetMarker(const icHUD::sContact& record, const icShip* ship, float frame_seconds);
    void DrawTargetPointer(float dx, float dy, bool behind) const;
    void DrawTargetMarker(const icHUD::sContact& record, float dx, float dy);
    void DrawTargetReadout(const icHUD::sContact& record, const icShip* ship, float x, float y, bool caption);
    /// Where the target's icon and name are drawn on the screen, in the reticle's frame; none for a mark at the
    /// screen's edge or a target with neither.
    std::optional<FcRect<float>> MarkBox(const icHUD::sContact& record, float dx, float dy, bool central) const;
    /// The height of the readout's middle, level with the centre unless the mark lies where it would stand.
    float ReadoutClearOf(const std::optional<FcRect<float>>& mark) const;
    float ReadoutHeight() const;
    /// The icon that marks the target where it is, 0 for a ship, whose brackets mark it.
    static uint32_t MarkIcon(const icHUD::sContact& record);
    /// The box of that icon and its frame about the target's place; none without an icon.
    static std::optional<FcRect<float>> IconExtent(const icHUD::sContact& record);
    /// Where the target's name starts right of its mark.
    static float NameCaptionX(const icHUD::sContact& record);
    /// The box of what marks the target at the screen's edge, about its place.
    static FcRect<float> MarkerExtent(const icHUD::sContact& record);
    /// A place on the screen's edge, in the reticle's frame, moved along that edge off the corner panels.
    std::pair<float, float> EdgeClearOfPanels(float x, float y, const FcRect<float>& extent) const;
    /// The width that the readout's name may take from there, in the reticle's frame, short of the corner panels.
    float NameRoom(float x, float y) const;
    /// The readout's name, range and speed, after its hull figure.
    void DrawReadoutLines(const icHUD::sContact& record, const icShip* ship, float text_x, float name_x, float y0,
                          bool caption);
    void DrawSubTargetMarker(float x, float y) const;
    static bool FindAimPoint(const icPlayerPilot& pilot, const icShip& ship, const FcObject& target, FcVector& aim,
                             bool& in_range, bool& in_arc);
    bool ProjectAimPoint(FcVector& point) const;

    void UpdateStatusIcons(const icShip* ship, const icPlayerPilot* pilot, float frame_seconds);
    void UpdateLDSIcon(const icShip& ship, const icPlayerPilot* pilot);
    void UpdateCapsuleIcon(const icShip& ship, const icPlayerPilot* pilot);
    void UpdateDockingIcon(const icShip& ship, const icPlayerPilot* pilot);
    void UpdateReadoutIcon(sStatusIcon& icon, float value, bool alarm, float frame_seconds);
    void DrawStatusIcon(const sStatusIcon& icon) const;

    float m_spin = 0;
    icHUDShortenedText m_name_caption;
    icHUDShortenedText m_destination_caption;
    float m_aim_weight = 1.0f / kAimSamples;
    std::array<FcVector, kAimSamples> m_aim_history{};
    uint32_t m_aim_index = 0;
    std::array<sStatusIcon, kIconCount> m_icons;
    FcString m_lds_text;
    FcMatrix4x4 m_world_to_screen;  ///< The view of this frame's update.
};
