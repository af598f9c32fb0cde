#pragma once

#include "engine/utils/object/Object.h"

/// An immediate primitive kept on the device: made by FcGraphicsEngine::Capture, drawn by RenderPrimitive.
class FiPrimitive : public FcObject {
    ZELK_CLASS(FiPrimitive, FcObject)

protected:
    FiPrimitive() = default;
};
