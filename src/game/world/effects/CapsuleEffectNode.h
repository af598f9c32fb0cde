#pragma once

#include <memory>

#include "engine/graphics/curves/Envelope.h"
#include "engine/graphics/scene/SceneNode.h"
#include "engine/utils/maths/Vector.h"

class FcClipPlaneNode;
class FcLensFlareNode;
class FcSubsim;
class FcWorld;
class FiSim;
class icCapsuleEntryBlankAvatar;

/// What a sim looks like as it makes a capsule jump: it flies into a glowing blank and is cut away as it passes
/// through, and at the far end comes out of one the same way. For the jump the sim's avatar is wrapped: this node
/// takes its place, with a clip plane above the sim's own avatar and the blank beside it. The avatars of its child
/// sims and subsims are wrapped too and cut by the same plane. The capsule space decides when to wrap, when the sim
/// turns from going in to coming out, and when to unwrap.
class icCapsuleEffectNode : public FiSceneNode {
    ZELK_CLASS(icCapsuleEffectNode, FiSceneNode)

public:
    enum eState : uint32_t {
        Entering = 0,  ///< The sim vanishes into the blank.
        Emerging = 1,  ///< The sim comes out of it.
        Finished = 2,  ///< Nothing is drawn.
    };

    icCapsuleEffectNode() = default;
    icCapsuleEffectNode(FiSim* sim, FcSubsim* subsim) : m_p_sim(sim), m_p_subsim(subsim) {}

    /// The root of the effect for the jumping sim, which the caller makes the sim's avatar. Null, and nothing
    /// changed, when the sim has no avatar, as on a server.
    static std::unique_ptr<icCapsuleEffectNode> WrapSim(FiSim& sim);
    /// Wraps the avatar of one of the jumping sim's child sims, or of one of its subsims. The caller has detached the
    /// avatar from its owner and puts the node in its place. Null for a null avatar.
    static std::unique_ptr<icCapsuleEffectNode> Wrap(FiSim* sim, std::unique_ptr<FiSceneNode> avatar, FcSubsim* subsim);
    /// Gives the sim its own avatar back and deletes the effect. Nothing happens to another kind of avatar.
    static void UnwrapSim(FiSim& sim);
    /// The avatar that a wrapping node held, or null when the node is no wrapping node. The caller owns the node
    /// and gets the avatar back; the node is deleted.
    static std::unique_ptr<FiSceneNode> Unwrap(std::unique_ptr<FiSceneNode> node);
    static icCapsuleEntryBlankAvatar* FindBlank(FiSceneNode* node);
    /// Whether the jump must still wait for the effect on this avatar.
    static bool IsRunning(FiSceneNode* node);
    static void SetState(FiSceneNode* node, eState state);

    FiSim* Sim() const { return m_p_sim; }
    FcSubsim* Subsim() const { return m_p_subsim; }
    FcClipPlaneNode* ClipPlane() const;

    void Prepare() override;

private:
    /// Puts the plane where the blank is, facing the way that keeps what has not yet passed it.
    void PlacePlane();

    FiSim* m_p_sim = nullptr;  ///< Null on the root; the jumping sim on the nodes that wrap its parts.
    FcSubsim* m_p_subsim = nullptr;
};

/// The glowing blank of a capsule jump: a disc, a flare and a quad that grow with its brightness. It sits on the
/// sim's axis and moves from the sim's nose to its tail as the sim advances, taking the effect's plane with it.
class icCapsuleEntryBlankAvatar : public FiSceneNode {
    ZELK_CLASS(icCapsuleEntryBlankAvatar, FiSceneNode)

public:
    using eState = icCapsuleEffectNode::eState;
    static constexpr uint32_t kRenderPosition = 32;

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
    void PlaySound(FiSceneNode& avatar) const;
    FcClipPlaneNode* Plane() const;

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
