#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "plugins/vidcore7/device/GraphicsDeviceD3D.h"

// Making texture surfaces and filling them. All of this needs a rendering device, except FReleaseScratchSurfaces.

using eTextureFormat = fcGraphicsDeviceD3D::eTextureFormat;

/// Which levels of an image its texture gets.
struct sTextureLevels {
    uint32_t dropped = 0;  ///< Left off the top, to save memory.
    uint32_t count = 0;    ///< 0 without a mip chain.
};

/// An image of three bytes a pixel, red first, in unpadded rows.
struct sPixelSource {
    static constexpr uint32_t kBytesPerPixel = 3;

    uint32_t width = 0;
    std::span<const uint8_t> colour;
    std::span<const uint8_t> alpha;  ///< An image of the same size. Its red is the alpha.
};

/// A mip chain stops just above the device's least texture size.
sTextureLevels ChooseTextureLevels(uint32_t width, uint32_t height, const sTextureLoadParameters& parameters);

/// Null on failure.
SurfacePtr CreateTextureSurface(uint32_t width, uint32_t height, uint32_t levels, eTextureFormat format, uint32_t caps,
                                uint32_t caps2);

/// Creates the texture for an image of that full size, and has `fill` write each of its levels in turn. `fill` also
/// gets the number of the image's level that belongs there. Null when anything fails.
SurfacePtr FBuildTexture(uint32_t width, uint32_t height, const sTextureLevels& levels, eTextureFormat format,
                         const std::function<bool(IDirectDrawSurface7& level, uint32_t image_level)>& fill);

/// Fills a level with every 2^shift-th pixel of every 2^shift-th row of the source.
bool ConvertPixels(eTextureFormat format, IDirectDrawSurface7& level, uint32_t shift, const sPixelSource& source);

/// The size of the top level and of those attached directly to it.
uint32_t TextureSurfaceBytes(IDirectDrawSurface7& texture);

/// Lets go of the surfaces that conversions to DXT1 keep for the next one.
void FReleaseScratchSurfaces();
