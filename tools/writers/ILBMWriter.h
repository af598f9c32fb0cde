#pragma once

#include <cstdint>
#include <span>

#include "tools/writers/ByteWriter.h"

/// A 24-plane, run-length encoded ILBM image: an ".iff" bitmap or texture. The pixels are red, green and blue bytes,
/// in rows from the top down.
FtBytes FWriteILBM(uint16_t width, uint16_t height, std::span<const uint8_t> pixels);

/// The same for an image of one colour.
FtBytes FWritePlainILBM(uint16_t width, uint16_t height, uint8_t red, uint8_t green, uint8_t blue);
