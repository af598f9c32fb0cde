#pragma once

#include <memory>

#include "engine/graphics/curves/Envelope.h"
#include "engine/utils/maths/Colour.h"
#include "game/world/effects/CapsuleEffectNode.h"

class FcClipPlaneNode;
class FcLensFlareNode;
class FcWorld;
class FiSim;

/// The glowing blank of a capsule jump: a disc, a flare and a quad that grow with its brightness. It sits on the
/// sim's axis and moves from the sim's nose to its tail as the sim advances, taking the effect's plane with it.
class icCapsuleEntryBlankAvatar : public FiSceneNode {
    ZELK_CLASS(icCapsuleEntryBlankAvatar, FiSceneNode)

public:
    using eState = icCapsuleEffectNode::eState;
    static constexpr uint32_t kRenderPosition = 32;
    /// Seconds that the player's ship stays at the blank once through it, before the capsule space is told.
    static constexpr float kPlayerEntryWait = 1.5f;

    icCapsuleEntryBlankAvatar();
    explicit icCapsuleEntryBlankAvatar(FiSim* sim);
    /// A copy starts entering, with a flare of its own and the sizes and entry point of the original.
    icCapsuleEntryBlankAvatar(const icCapsuleEntryBlankAvatar& other);
    ~icCapsuleEntryBlankAvatar() override;

    std::unique_ptr<FcObject> Clone() const override;

    void SetState(eState state);
    /// Once a frame, from the capsule space.
    void Update(float seconds);

    eState State() const { return m_state; }
    bool IsDone() const { return m_done; }
    bool IsPlayer() const { return m_player; }
    float Width() const { return m_width; }
    float Height() const { return m_height; }
    float Length() const { return m_length; }
    /// 0 at the entry point, 1 once the sim is a length past it. A sim taken to another world starts again there.
    double Progress();
    /// Where the blank sits in the sim's frame.
    FcVector Offset();
    FcEnvelope& Brightness() { return m_brightness; }
    /// How many blanks share the texture and the sound.
    static uint32_t LiveCount() { return m_live_count; }

    /// How long the flash of an entry lasts, and its settings.
    static inline float m_flash_time = 0.5f;

    void Prepare() override;
    void Build(FcSceneGraph& graph) override;
    void Render(FcGraphicsEngine& engine) override;

private:
    friend class icCapsuleEffectNode;

    void TakeResources();
    void FollowSim();
    void MakeFlare();
    /// A short-lived flash one length ahead of the entry point, in the sim's world; none when flashes are off.
    FiSim* MakeFlash() const;
    /// The jolt for the player, and the sound on the avatar, of a blank that appears.
    void Announce(FiSceneNode& avatar) const;
    void PlaySound(FiSceneNode& avatar) const;
    FcClipPlaneNode* Plane() const;

    static constexpr uint32_t kFlashFlareOptions = 43;
    static constexpr FcColour kFlashColour{0.65f, 0.75f, 1.0f};

    static uint32_t m_live_count;
    static inline FcString m_sound_url{"ini:/audio/sfx/capsule_entry"};
    static inline FcString m_sound_tunnel_url{"ini:/audio/sfx/capsule_tunnel"};
    static inline FcString m_feedback_url{"ini:/forcefeedback/capsule_entry"};

    eState m_state = eState::Entering;
    FiSim* m_p_sim = nullptr;
    FcWorld* m_p_world = nullptr;  ///< Where the entry point was taken.
    FcDoubleVector m_entry_point;
    FcEnvelope m_brightness;  ///< By progress.
    std::unique_ptr<FcLensFlareNode> m_p_flare;
    float m_width = 0;
    float m_height = 0;
    float m_length = 0;
    bool m_done = false;  ///< The state's one action has been taken.
    bool m_player = false;
    float m_timer = 0;  ///< Seconds.
};
