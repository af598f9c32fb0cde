#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/graphics/device/Shader.h"
#include "engine/utils/text/String.h"
#include "game/presentation/hud/core/ElementBases.h"
#include "game/presentation/hud/core/HUD.h"
#include "game/presentation/hud/toolkit/AnimatedText.h"

class FiSceneNode;
class FcObject;
class iiShipSystem;

/// The target display: a panel in the top-left corner that tells the player what is targeted. It shows a title for
/// its mode and two lines of text, with either a small icon (for no target, an unknown one or a waypoint) or, taller,
/// a live view of the target inside the panel: the target's model drawn flat in its contact colour with a lock-on
/// frame and hit-point bars, a cargo pod under a scrolling scan, or, while a conversation runs, the speaker's video
/// or model with the conversation's text running across the screen beside it.
///
/// The mode changes only when the target or its sub-target changes, or a conversation starts or ends; between
/// changes the texts stay, while the views read the target as it stands every frame.
class icHUDTargetMFD : public iiHUDBlockElement {
    ZELK_CLASS(icHUDTargetMFD, iiHUDBlockElement)

public:
    enum eMFDMode : uint32_t { MFD_NoTarget, MFD_UnknownTarget, MFD_Target, MFD_Waypoint, MFD_Cargo, MFD_Comms };
    enum eText : uint32_t {
        TX_ScanMode,
        TX_TargetMode,
        TX_WaypointMode,
        TX_CommsOpen,
        TX_NoTarget,
        TX_UnknownTarget,
        TX_WaypointDetails,
        TX_EmptyPod,
        TX_TradeItem,
        TX_CustomsValue,
        TX_Waybill,
        TX_Shipper,
        TX_UnknownShipper,
        TX_RegisteredTo,
        TX_Unregistered,
        TX_UnknownClass,
        TX_ReceivingVideo,
        TX_NoVideoFeed,
        TX_Count
    };

    static constexpr float kWidth = 128;
    static constexpr float kCompactHeight = 48;
    static constexpr float kFullHeight = 176;
    static constexpr float kViewTop = 16;  ///< The view is a square of kWidth below the title.
    static constexpr uint32_t kUnknownIcon = 49;
    static constexpr float kHitFlashSeconds = 0.3f;
    static constexpr float kLightGrey = 0.8f;
    static constexpr float kLockSpeed = 1.5f;  ///< Per second.

    icHUDTargetMFD();
    ~icHUDTargetMFD() override;

    void Draw() override;

    eMFDMode Mode() const { return m_mode; }
    uint32_t Icon() const { return m_icon; }
    bool IsTradeItem() const { return m_trade_item; }
    float Fade() const { return m_fade; }
    float Lock() const { return m_lock; }
    const icHUDTypewriterText& Title() const { return m_title; }
    const icHUDShortenedText& Line1() const { return m_line1; }
    const icHUDShortenedText& Line2() const { return m_line2; }
    static const FcString& Text(uint32_t index) { return m_texts[index]; }
    /// Whether a pod of that cargo type matches one of the player's trade offers.
    static bool IsTradeItem(int32_t cargo_type);
    /// The fraction of its hit points that the sub-target has left: 1 without a maximum, 0 for what is neither a sim
    /// nor a ship system.
    static float SubTargetFraction(const FcObject* subtarget);

private:
    /// The target as it stands this frame.
    struct sState {
        const icHUD::sContact* record = nullptr;
        iiSim* target = nullptr;
        FcObject* subtarget = nullptr;
        iiSim* subtarget_sim = nullptr;
        iiShipSystem* subtarget_system = nullptr;
        float hull = 1;
        FcString faction;
    };
    sState State() const;

    void ChooseMode(const sState& state);
    void ShowComms();
    void ShowNoTarget();
    void ShowUnknownTarget();
    void ShowTarget(const sState& state);
    void ShowWaypoint(const sState& state);
    void ShowCargo(const sState& state);
    void CompactLayout();
    void FullLayout();

    void DrawTargetView(const sState& state);
    void DrawCargoView(const sState& state);
    void DrawCommsView(const sState& state);
    /// Returns whether the model was drawn; `lock_point` receives the sub-target's point in the view.
    bool DrawModel(iiSim& sim, bool outline, const FcColour& colour, const sState& state, FcVector& lock_point);
    void DrawLockOn(const sState& state, const FcVector& lock_point);
    static void RenderNodeSurfaces(FiSceneNode& node);

    eMFDMode m_mode = MFD_NoTarget;
    icHUDTypewriterText m_title{F_Small, 120};
    icHUDShortenedText m_line1{F_Small, 120};
    icHUDShortenedText m_line2{F_Small, 108};
    bool m_trade_item = false;
    float m_fade = 0;
    float m_lock = 1;
    FcRenderTypes::sTexture m_scan_texture;
    float m_scan_offset = 0;
    std::unique_ptr<FiShader> m_p_shader;
    float m_hit_flash = 0;
    uint32_t m_icon = 0;

    static std::array<FcString, TX_Count> m_texts;
};
