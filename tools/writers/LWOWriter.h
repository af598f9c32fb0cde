#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/utils/maths/Vector.h"
#include "tools/writers/ByteWriter.h"

/// A LightWave object whose polygons all have one plain surface: an ".lwo" collision hull. Each polygon lists its
/// points by index, clockwise as seen from outside.
FtBytes FWriteLWO(std::span<const FcVector> points, const std::vector<std::vector<uint16_t>>& polygons);

/// The same for a box about the origin.
FtBytes FWriteBoxLWO(const FcVector& half_extents);
