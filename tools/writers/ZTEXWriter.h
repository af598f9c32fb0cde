#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>

#include "tools/writers/ByteWriter.h"

/// The forms in which a ZTEX file can hold its pixels.
enum class FeZTEXChunk : uint32_t { DXT1, RGB };

/// A ".ztc" or ".ztu" texture with the chunks given, in that order, each with averaged mip levels until a side is 1.
/// The pixels are red, green and blue bytes, in rows from the top down.
FtBytes FWriteZTEX(uint32_t width, uint32_t height, std::span<const uint8_t> pixels,
                   std::initializer_list<FeZTEXChunk> chunks = {FeZTEXChunk::DXT1, FeZTEXChunk::RGB});
