/*
 * Builds the director's set of cameras and names the caption key of each slot. Each filled slot
 * owns a camera object of its own, so one class can serve several slots without sharing state
 * between them. The flags given here steer the director: CF_RECUT_ON_FOCUS asks for a new cut when
 * the primary focus changes, CF_HIDE_FOCUS hides the filmed sim, and CF_PLAYER_VIEW keeps the
 * secondary focus on the target in player mode. The key table goes by position and has to follow
 * the order of the enum, while the slots are filled by name.
 */
#include "game/presentation/director/cameras/CameraSet.h"

#include "game/presentation/director/cameras/DropCamera.h"
#include "game/presentation/director/cameras/ExternalCameras.h"
#include "game/presentation/director/cameras/FollowCameras.h"
#include "game/presentation/director/cameras/InternalCamera.h"
#include "game/presentation/director/cameras/TwoSimCameras.h"

// The caption keys of the slots. The two capsule cameras have none. Several names are older than the cameras
// that their slots now hold, and stay, since the text tables use them.
const std::array<const char*, icDirector::CAM_COUNT> icDirector::m_camera_keys = {
    "cam_none",
    "cam_internal_cockpit",
    "cam_internal_no_cockpit",
    "cam_internal_no_hud",
    "cam_chase",
    "cam_arcade",
    "cam_external",
    "cam_target_external",
    "cam_tactical",
    "cam_inverse_tactical",
    "cam_flyby",
    "cam_drop",
    "cam_distantdrop",
    "cam_two_shot",
    "cam_inverse_two_shot",
    "cam_conversation",
    "cam_contact",
    "cam_bridge_shot",
    "cam_target_bridge_shot",
    "cam_dolly",
    "cam_tactical_no_hud",
    "cam_distant_bridge_shot",
    "cam_orbit",
    "cam_wide_angle_orbit",
    "",
    "",
};

namespace {

/// The field-of-view scale of the distant bridge shot.
constexpr float kDistantBridgeScale = 1.2f;
/// The capsule drop scatters the camera this many radii around its ideal point.
constexpr float kCapsuleDropScatter = 8.0f;

template <typename T, typename... Args>
std::unique_ptr<iiCamera> Make(FcFlags flags, Args... args) {
    auto camera = std::make_unique<T>(args...);
    camera->SetFlags(flags);
    return camera;
}

// The flags are set on the inner camera. Flags() is not virtual and reads the wrapper's own field,
// so the director sees them only if icSwapCamera takes them over.
template <typename T, typename... Args>
std::unique_ptr<iiCamera> Swapped(FcFlags flags, Args... args) {
    return std::make_unique<icSwapCamera>(Make<T>(flags, args...));
}

}  // namespace

void FBuildCameraSet(std::array<std::unique_ptr<iiCamera>, icDirector::CAM_COUNT>& slots) {
    using D = icDirector;
    const FcFlags recut(D::CF_RECUT_ON_FOCUS);
    const FcFlags player(D::CF_RECUT_ON_FOCUS, D::CF_PLAYER_VIEW);
    // Resetting first destroys the cameras of an earlier build, so no pointer to one may be kept
    // across this call. A slot not filled below stays null, which UpdateCameras skips.
    for (auto& slot : slots)
        slot.reset();
    slots[D::CAM_INTERNAL_COCKPIT] =
        Make<icInternalCamera>(FcFlags(D::CF_RECUT_ON_FOCUS, D::CF_PLAYER_VIEW, D::CF_COCKPIT, D::CF_HIDE_FOCUS));
    slots[D::CAM_INTERNAL_NO_COCKPIT] =
        Make<icInternalCamera>(FcFlags(D::CF_RECUT_ON_FOCUS, D::CF_PLAYER_VIEW, D::CF_HIDE_FOCUS));
    // Without CF_PLAYER_VIEW, the secondary focus changes in player mode only when the player
    // picks another target.
    slots[D::CAM_INTERNAL_NO_HUD] =
        Make<icInternalCamera>(FcFlags(D::CF_RECUT_ON_FOCUS, D::CF_COCKPIT, D::CF_HIDE_FOCUS));
    slots[D::CAM_CHASE] = Make<icChaseCamera>(recut);
    slots[D::CAM_ARCADE] = Make<icArcadeCamera>(player);
    slots[D::CAM_EXTERNAL] = Make<icExternalCamera>(recut);
    slots[D::CAM_TARGET_EXTERNAL] = Swapped<icExternalCamera>(recut);
    slots[D::CAM_TACTICAL] = Make<icTacticalCamera>(player);
    slots[D::CAM_INVERSE_TACTICAL] = Swapped<icTacticalCamera>(recut);
    slots[D::CAM_FLYBY] = Make<icDropCamera>(recut, true, 1.0f);
    slots[D::CAM_DROP] = Make<icDropCamera>(recut);
    slots[D::CAM_DISTANTDROP] = Make<icDropCamera>(recut);
    slots[D::CAM_TWO_SHOT] = Make<icTwoShotCamera>(recut);
    slots[D::CAM_INVERSE_TWO_SHOT] = Swapped<icTwoShotCamera>(recut);
    slots[D::CAM_CONVERSATION] = Make<icConversationCamera>(recut);
    slots[D::CAM_CONTACT] = Make<icBridgeShotCamera>(recut, 1.0f);
    slots[D::CAM_BRIDGE_SHOT] = Swapped<icBridgeShotCamera>(recut, 1.0f);
    slots[D::CAM_TARGET_BRIDGE_SHOT] = Make<icContactCamera>(recut);
    slots[D::CAM_DOLLY] = Make<icDollyCamera>(recut);
    slots[D::CAM_TACTICAL_NO_HUD] = Make<icTacticalCamera>(recut);
    slots[D::CAM_DISTANT_BRIDGE_SHOT] = Make<icBridgeShotCamera>(recut, kDistantBridgeScale);
    // Built just like CAM_CONTACT; the difference lies in UpdateCameras, which hands this slot the
    // speaker's focus while another camera is current.
    slots[D::CAM_ORBIT] = Make<icBridgeShotCamera>(recut, 1.0f);
    slots[D::CAM_WIDE_ANGLE_ORBIT] = Make<icContactCamera>(recut);
    slots[D::CAM_CAPSULE_ORBIT] = Make<icOrbitCamera>(recut);
    slots[D::CAM_CAPSULE_DROP] = Make<icDropCamera>(recut, false, kCapsuleDropScatter);
}
