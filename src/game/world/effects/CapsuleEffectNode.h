#pragma once

#include <memory>

#include "engine/graphics/scene/SceneNode.h"
#include "engine/utils/maths/Vector.h"

class FcClipPlaneNode;
class FcSubsim;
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
