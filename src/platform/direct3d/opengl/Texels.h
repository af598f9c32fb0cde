#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/direct3d/Surface.h"

/// The formats that a texture can have.
inline constexpr DDPIXELFORMAT kTextureFormats[] = {kFormat555,  kFormat565,  kFormatX888,
                                                    kFormat4444, kFormat8888, kFormatDXT1};

/// The bytes that a texture level takes. Rows are not padded; DXT1 takes whole blocks.
size_t FTexelBytes(const DDPIXELFORMAT& format, uint32_t width, uint32_t height);

/// Turns a level of FTexelBytes() bytes into 0xAARRGGBB texels. A format without alpha gives opaque ones.
std::vector<uint32_t> FDecodeTexels(const DDPIXELFORMAT& format, uint32_t width, uint32_t height,
                                    std::span<const uint8_t> bytes);
