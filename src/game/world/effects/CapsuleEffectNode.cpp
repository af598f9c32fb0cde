/*
 * Slips a clip plane in above a sim's avatar for a capsule jump and takes it out again afterwards.
 * WrapSim builds the root, which holds the plane and the blank; Wrap builds a lighter node for a
 * part, with a plane and no blank. In each Prepare the blank's progress decides where the root's
 * plane lies, and the parts copy that plane. The avatar must stay the first child of its plane,
 * because both unwrapping methods look for it there.
 */
#include "game/world/effects/CapsuleEffectNode.h"

#include "engine/graphics/nodes/ClipPlaneNode.h"
#include "engine/sim/body/Sim.h"
#include "engine/utils/maths/Random.h"
#include "game/world/effects/CapsuleEntryBlankAvatar.h"

ZELK_REGISTER(icCapsuleEffectNode);

namespace {

// The channel belongs on the sim's top node, so it leaves the avatar when the effect goes above it
// and returns in UnwrapSim.
constexpr const char* kHideChannel = "hide";

}  // namespace

FcClipPlaneNode* icCapsuleEffectNode::ClipPlane() const {
    for (FiSceneNode* child : ChildNodes())
        if (auto* plane = FCast<FcClipPlaneNode>(child))
            return plane;
    return nullptr;
}

std::unique_ptr<icCapsuleEffectNode> icCapsuleEffectNode::WrapSim(FiSim& sim) {
    FiSceneNode* avatar = sim.Avatar();
    if (!avatar)
        return nullptr;
    avatar->RemoveChannel(kHideChannel);

    auto effect = std::make_unique<icCapsuleEffectNode>();
    // The effect takes over the avatar's transform and the avatar is reset beneath it; otherwise
    // the transform would apply twice.
    effect->SetTransform(avatar->Position(), avatar->Orientation(), avatar->Scale());
    avatar->SetTransform({}, FcMatrix3x3());
    auto plane = std::make_unique<FcClipPlaneNode>();
    // The sim keeps its avatar until the caller gives it this node instead.
    plane->AddChild(avatar);

    auto blank = std::make_unique<icCapsuleEntryBlankAvatar>(&sim);
    FcEnvelope& brightness = blank->Brightness();
    // The keys run over progress, not seconds: dark at 0, flickering between 0.7 and 1 in the
    // middle, and dark again at 1, when the sim is a length through.
    brightness.AddKeyframe(0, 0, false);
    for (float t = 0.2f; t <= 0.9f; t += 0.1f)
        brightness.AddKeyframe(t, FnRandom::Uniform(0.7f, 1), false);
    brightness.AddKeyframe(1.0f, 0, false);

    effect->Adopt(std::move(plane));
    // The blank finds its plane through its parent, so it must be adopted before SetState, which
    // goes looking for that plane.
    icCapsuleEntryBlankAvatar* placed = effect->Adopt(std::move(blank));
    placed->Announce(*avatar);
    placed->SetState(Entering);
    effect->AddChannel(kHideChannel, 0);
    return effect;
}

std::unique_ptr<icCapsuleEffectNode> icCapsuleEffectNode::Wrap(FiSim* sim, std::unique_ptr<FiSceneNode> avatar,
                                                               FcSubsim* subsim) {
    if (!avatar)
        return nullptr;
    auto wrapper = std::make_unique<icCapsuleEffectNode>(sim, subsim);
    auto plane = std::make_unique<FcClipPlaneNode>();
    plane->SetScale(avatar->Scale());
    // The owner places the new top node when it next updates its avatar.
    avatar->SetTransform({}, FcMatrix3x3());
    plane->Adopt(std::move(avatar));
    wrapper->Adopt(std::move(plane));
    return wrapper;
}

void icCapsuleEffectNode::UnwrapSim(FiSim& sim) {
    auto* effect = FCast<icCapsuleEffectNode>(sim.Avatar());
    FcClipPlaneNode* plane = effect ? effect->ClipPlane() : nullptr;
    if (!plane || !plane->FirstChildNode())
        return;
    // The detached wrapper lives until the end of the method. The avatar has to leave the plane
    // before then, or it would be deleted along with it.
    const std::unique_ptr<FiSceneNode> wrapper = sim.DetachAvatar();
    FiSceneNode* own = plane->FirstChildNode();
    plane->RemoveChild(own);
    own->AddChannel(kHideChannel, 0);
    sim.AttachAvatar(std::unique_ptr<FiSceneNode>(own));
}

// The node is taken by value, so it is destroyed even when null comes back. The plane must be the
// first child, as Wrap builds it.
std::unique_ptr<FiSceneNode> icCapsuleEffectNode::Unwrap(std::unique_ptr<FiSceneNode> node) {
    auto* wrapper = FCast<icCapsuleEffectNode>(node.get());
    auto* plane = wrapper ? FCast<FcClipPlaneNode>(wrapper->FirstChildNode()) : nullptr;
    FiSceneNode* avatar = plane ? plane->FirstChildNode() : nullptr;
    if (!avatar)
        return nullptr;
    plane->RemoveChild(avatar);
    return std::unique_ptr<FiSceneNode>(avatar);
}

icCapsuleEntryBlankAvatar* icCapsuleEffectNode::FindBlank(FiSceneNode* node) {
    return node ? FCast<icCapsuleEntryBlankAvatar>(node->FindChildByClass(icCapsuleEntryBlankAvatar::StaticClassID()))
                : nullptr;
}

bool icCapsuleEffectNode::IsRunning(FiSceneNode* node) {
    icCapsuleEntryBlankAvatar* blank = FCast<icCapsuleEffectNode>(node) ? FindBlank(node) : nullptr;
    if (!blank)
        return false;
    switch (blank->State()) {
        case Entering:
            // The player's entry ends only when the capsule space takes it.
            if (blank->IsPlayer())
                return true;
            [[fallthrough]];
        case Emerging: {
            // Progress is a squared ratio: for a length of 80, a sim 40 from the entry point gives
            // 0.25 and still runs, while one 100 away gives 1.5625 and is over.
            const double progress = blank->Progress();
            return progress >= 0 && progress <= 1;
        }
        case Finished: return false;
    }
    return false;
}

void icCapsuleEffectNode::SetState(FiSceneNode* node, eState state) {
    if (icCapsuleEntryBlankAvatar* blank = FCast<icCapsuleEffectNode>(node) ? FindBlank(node) : nullptr)
        blank->SetState(state);
}

void icCapsuleEffectNode::PlacePlane() {
    FcClipPlaneNode* plane = ClipPlane();
    icCapsuleEntryBlankAvatar* blank = FindBlank(this);
    if (!plane || !blank)
        return;
    const FcVector offset = blank->Offset();
    const FcMatrix3x3& axes = WorldOrientation();
    // For a pure rotation the inverse is the transpose, so column 2 holds the nose axis and
    // negating it turns the plane round.
    FcMatrix3x3 facing = axes.Inverse();
    // Going in, what has passed the blank is cut away; coming out, only what has come through is kept.
    if (blank->State() == Entering)
        for (uint32_t row = 0; row < 3; ++row)
            facing(row, 2) = -facing(row, 2);
    const FcVector point = WorldPosition() + axes.Row(0) * offset.x + axes.Row(1) * offset.y + axes.Row(2) * offset.z;
    plane->SetPlane(point, facing);
}

void icCapsuleEffectNode::Prepare() {
    FiSceneNode::Prepare();
    if (!m_p_sim) {
        PlacePlane();
        return;
    }
    // A part of the sim takes the plane of the sim's own effect.
    auto* root = FCast<icCapsuleEffectNode>(m_p_sim->Avatar());
    FcClipPlaneNode* root_plane = root ? root->ClipPlane() : nullptr;
    FcClipPlaneNode* own_plane = ClipPlane();
    if (!root_plane || !own_plane)
        return;
    // Placing the root's plane here as well means the copy does not depend on which node is
    // prepared first. The enabled flag is copied too, because the blank switches the root's plane
    // alone.
    root->PlacePlane();
    own_plane->Enable(root_plane->Enabled());
    own_plane->SetPlane(root_plane->Plane());
}
