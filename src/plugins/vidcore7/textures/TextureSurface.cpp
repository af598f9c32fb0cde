/*
 * Chooses the mip levels of a texture, creates DirectDraw surfaces for them and converts pixels
 * into the device's formats. FBuildTexture creates the whole chain and walks it from the top down,
 * calling the caller's fill for each level, which may in turn use ConvertPixels. That picks a
 * packing routine by format, and for DXT1 goes through an uncompressed scratch surface that is
 * kept by size for later conversions. The scratch surfaces are shared by all textures until
 * FReleaseScratchSurfaces drops them.
 */
#include "plugins/vidcore7/textures/TextureSurface.h"

#include <algorithm>
#include <cstring>

#include "engine/utils/diagnostics/StatisticRegistry.h"
#include "engine/utils/diagnostics/StatisticTimer.h"

namespace {

// Four halvings turn a side of 1024 into 64.
constexpr int32_t kMostDroppedLevels = 4;
constexpr uint32_t kMipChainCaps = DDSCAPS_MIPMAP | DDSCAPS_COMPLEX;

/// System-memory surfaces in the DXT1 upload format, by (width << 16) | height.
FcMap<uint32_t, SurfacePtr> g_scratch_surfaces;

// Packs channels of 0 to 255 into the low bytes of a word, cutting off the bits that do not fit.
// In 565, the pixel (255, 128, 0) becomes 31 << 11 | 32 << 5 | 0, which is 0xFC00. The 24-bit case
// has red in its lowest byte, while the 32-bit ones have blue there.
template <eTextureFormat kFormat>
constexpr uint32_t PackPixel(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    switch (kFormat) {
        case eTextureFormat::TF_RGB16_555: return (r >> 3) << 10 | (g >> 3) << 5 | b >> 3;
        case eTextureFormat::TF_RGB16_565: return (r >> 3) << 11 | (g >> 2) << 5 | b >> 3;
        case eTextureFormat::TF_RGB24_888: return b << 16 | g << 8 | r;
        case eTextureFormat::TF_RGB32_888: return r << 16 | g << 8 | b;
        case eTextureFormat::TF_RGBA16_4444: return (a >> 4) << 12 | (r >> 4) << 8 | (g >> 4) << 4 | b >> 4;
        default: return a << 24 | r << 16 | g << 8 | b;
    }
}

template <eTextureFormat kFormat, size_t kBytes>
bool ConvertTo(IDirectDrawSurface7& level, uint32_t shift, const sPixelSource& source) {
    LockedPixels locked;
    if (Failed(level.Lock(DDLOCK_WAIT | DDLOCK_WRITEONLY, locked)))
        return false;

    // The level's own size sets how many pixels are taken, so the source must be at least that
    // size times 2^shift.
    const DDSURFACEDESC2 size = level.GetSurfaceDesc();
    for (size_t y = 0; y < size.height; ++y) {
        // The pitch may be larger than the width in bytes, so each row's start is worked out
        // afresh.
        uint8_t* to = &locked.bytes[y * locked.pitch];
        for (size_t x = 0; x < size.width; ++x, to += kBytes) {
            // The shift scales row and column together, provided that source.width is the
            // unreduced width. With a width of 256 and a shift of 1, x = 2 and y = 1 give (256 +
            // 2) << 1 = 516, which is pixel 4 of row 2, at byte 1548.
            const size_t from = ((y * source.width + x) << shift) * sPixelSource::kBytesPerPixel;
            const uint32_t pixel = PackPixel<kFormat>(source.colour[from], source.colour[from + 1],
                                                      source.colour[from + 2], source.alpha[from]);
            // Copies the low bytes of the word, which come first on a little-endian machine.
            std::memcpy(to, &pixel, kBytes);
        }
    }
    return !Failed(level.Unlock());
}

/// The driver compresses, as it copies from an uncompressed surface.
bool ConvertToDXT1(IDirectDrawSurface7& level, uint32_t shift, const sPixelSource& source) {
    // This must be an uncompressed format, as ConvertPixels would otherwise lead back here without
    // end.
    const eTextureFormat format = g_p_gd->DXT1UploadFormat();
    const DDSURFACEDESC2 size = level.GetSurfaceDesc();
    // The reference is to the map's own entry, so a new surface is kept at once, and a failed
    // creation leaves null there to be tried again. The height must fit in 16 bits, or keys of
    // different sizes could coincide.
    SurfacePtr& scratch = g_scratch_surfaces[size.width << 16 | size.height];
    if (!scratch)
        scratch = CreateTextureSurface(size.width, size.height, 0, format, DDSCAPS_SYSTEMMEMORY, 0);
    if (!scratch || !ConvertPixels(format, *scratch, shift, source))
        return false;
    // If the driver does not accept the asynchronous copy, a second attempt waits until it can be
    // done.
    return !Failed(level.Blt(nullptr, *scratch, DDBLT_ASYNC)) || !Failed(level.Blt(nullptr, *scratch, DDBLT_WAIT));
}

SurfacePtr CreateImageSurface(uint32_t width, uint32_t height, uint32_t levels, eTextureFormat format) {
    static FcStatisticTimer timer("Texture surface creation", FcStatisticRegistry::Instance().LoadTimer());
    const FcScopedTimer timing(timer);
    return CreateTextureSurface(width, height, levels, format, levels ? kMipChainCaps : 0, DDSCAPS2_HINTSTATIC);
}

// A surface that reports no linear size is measured by its pitch, which includes the padding of
// its rows.
uint32_t LevelBytes(const IDirectDrawSurface7& level) {
    const DDSURFACEDESC2 description = level.GetSurfaceDesc();
    return description.linear_size ? description.linear_size : description.pitch * description.height;
}

}  // namespace

sTextureLevels ChooseTextureLevels(uint32_t width, uint32_t height, const sTextureLoadParameters& parameters) {
    sTextureLevels levels;
    // Without mipmaps nothing is dropped either, so the texture has the image's full size.
    if (!parameters.mipmaps)
        return levels;

    // The floor of 1 matters for a device that reports 0: the count below would otherwise go on to
    // a level with a side of 0.
    const uint32_t least_width = std::max(g_p_gd->DeviceDescription().min_texture_width, 1u);
    const uint32_t least_height = std::max(g_p_gd->DeviceDescription().min_texture_height, 1u);
    if (parameters.quality == FcRenderTypes::TQ_Normal) {
        levels.dropped =
            static_cast<uint32_t>(std::clamp(fcGraphicsDeviceD3D::m_settings.texture_size, 0, kMostDroppedLevels));
        // Takes back dropped levels until both sides are large enough. For 256 by 32 with a least
        // side of 16 and three levels to drop, the height would be 4, then 8, then 16, so one
        // level is dropped.
        while (levels.dropped > 0 && (width >> levels.dropped < least_width || height >> levels.dropped < least_height))
            --levels.dropped;
    }
    // Counts from the first level kept. With a least side of 1, an image of 256 by 64 gets six
    // levels, the last of 8 by 2, because the next would have a height of 1.
    for (width >>= levels.dropped, height >>= levels.dropped; width > least_width && height > least_height;
         width /= 2, height /= 2)
        ++levels.count;
    return levels;
}

SurfacePtr CreateTextureSurface(uint32_t width, uint32_t height, uint32_t levels, eTextureFormat format, uint32_t caps,
                                uint32_t caps2) {
    // DirectDraw's texture management decides where a texture lives, so it is asked for only if
    // the caller has not chosen the memory.
    const bool placed = caps & (DDSCAPS_SYSTEMMEMORY | DDSCAPS_VIDEOMEMORY);
    const DDSURFACEDESC2 description{.caps = caps | DDSCAPS_TEXTURE,
                                     .caps2 = caps2 | (placed ? 0 : DDSCAPS2_TEXTUREMANAGE),
                                     .width = width,
                                     .height = height,
                                     .format = g_p_gd->PixelFormat(format),
                                     .mip_map_count = levels};
    SurfacePtr surface;
    return Failed(g_p_direct_draw->CreateSurface(description, surface)) ? nullptr : surface;
}

SurfacePtr FBuildTexture(uint32_t width, uint32_t height, const sTextureLevels& levels, eTextureFormat format,
                         const std::function<bool(IDirectDrawSurface7& level, uint32_t image_level)>& fill) {
    const SurfacePtr texture =
        CreateImageSurface(width >> levels.dropped, height >> levels.dropped, levels.count, format);
    // A second reference walks down the chain, while the first keeps the top level to be returned.
    SurfacePtr level = texture;
    for (uint32_t image_level = levels.dropped; level && fill(*level, image_level); ++image_level) {
        SurfacePtr next;
        // Running out of attached levels is the one way to succeed. A texture that was not
        // created, a failed fill or a missing next level for another reason ends the loop and
        // gives null.
        if (level->GetAttachedSurface(DDSCAPS_TEXTURE | kMipChainCaps, next) == DDERR_NOTFOUND)
            return texture;
        level = std::move(next);
    }
    return nullptr;
}

bool ConvertPixels(eTextureFormat format, IDirectDrawSurface7& level, uint32_t shift, const sPixelSource& source) {
    switch (format) {
        case eTextureFormat::TF_RGB16_555: return ConvertTo<eTextureFormat::TF_RGB16_555, 2>(level, shift, source);
        case eTextureFormat::TF_RGB16_565: return ConvertTo<eTextureFormat::TF_RGB16_565, 2>(level, shift, source);
        case eTextureFormat::TF_RGB24_888: return ConvertTo<eTextureFormat::TF_RGB24_888, 3>(level, shift, source);
        case eTextureFormat::TF_RGB32_888: return ConvertTo<eTextureFormat::TF_RGB32_888, 4>(level, shift, source);
        case eTextureFormat::TF_RGBA16_4444: return ConvertTo<eTextureFormat::TF_RGBA16_4444, 2>(level, shift, source);
        case eTextureFormat::TF_RGBA32_8888: return ConvertTo<eTextureFormat::TF_RGBA32_8888, 4>(level, shift, source);
        case eTextureFormat::TF_DXT1: return ConvertToDXT1(level, shift, source);
    }
    return false;
}

uint32_t TextureSurfaceBytes(IDirectDrawSurface7& texture) {
    uint32_t bytes = LevelBytes(texture);
    texture.EnumAttachedSurfaces([&](IDirectDrawSurface7& attached) {
        bytes += LevelBytes(attached);
        return Enumeration::Continue;
    });
    return bytes;
}

void FReleaseScratchSurfaces() {
    g_scratch_surfaces.RemoveAll();
}
