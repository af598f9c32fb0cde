#pragma once

#include <cstdint>

#include "engine/resources/manager/Resource.h"
#include "engine/utils/maths/Point.h"

/// A texture on the graphics device. It is a shared resource of the type "texture", whose class the device
/// registers. Load one with FiGraphicsDevice::LoadTexture, and count a use for as long as it is held.
class FiTextureImage : public FiResource {
    ZELK_CLASS(FiTextureImage, FiResource)

public:
    /// In pixels.
    virtual uint32_t Width() const = 0;
    virtual uint32_t Height() const = 0;

    /// The device's texel offset as a fraction of the width (x) and of the height (y).
    virtual FcPoint<float> TexelOffset() const = 0;
    /// The device's own object behind the image; null when nothing is loaded.
    virtual void* Surface() const = 0;
};
