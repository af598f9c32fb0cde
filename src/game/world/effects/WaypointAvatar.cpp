/*
 * Builds the marker by loading one fixed box model into a child node, which the avatar then
 * adopts.
 */
#include "game/world/effects/WaypointAvatar.h"

#include "engine/graphics/nodes/ModelNode.h"

ZELK_REGISTER(icWaypointAvatar);

icWaypointAvatar::icWaypointAvatar() {
    auto box = std::make_unique<FcModelNode>();
    box->LoadModel(kModel);
    Adopt(std::move(box));
}

std::unique_ptr<FcObject> icWaypointAvatar::Clone() const {
    return std::make_unique<icWaypointAvatar>(*this);
}
