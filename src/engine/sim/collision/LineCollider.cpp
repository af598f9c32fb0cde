/*
 * Lets a line collider be cloned with its length.
 */
#include "engine/sim/collision/LineCollider.h"

ZELK_REGISTER(FcLineCollider);

std::unique_ptr<FcObject> FcLineCollider::Clone() const {
    return std::make_unique<FcLineCollider>(*this);
}
