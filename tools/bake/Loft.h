#pragma once

#include <cstddef>
#include <vector>

#include "engine/utils/maths/Point.h"
#include "engine/utils/maths/Vector.h"
#include "tools/writers/ModelWriter.h"

/// A skin stretched over a row of rings, as a hull is over its frames. The band between two rings is made of
/// quadrilaterals. Where two of them meet at a shallow angle they are shaded as one curved surface.
class FcLoft {
public:
    struct sRing {
        std::vector<FcVector> points;  ///< Equally many in each ring; clockwise when seen from the next one.
        float v = 0;                   ///< For a texture that is not tiled.
    };

    void AddRing(sRing ring) { m_rings.push_back(std::move(ring)); }

    /// Adds the band from ring `band` to the next. With a `tile` size the texture is projected along the axis that each
    /// face is turned to, and repeats at that distance; with 0 it is taken from the rings' `v`.
    void AddBand(size_t band, float tile, bool mirrored, FcModelWriter::sPart& part) const;

private:
    /// Sides wrap round.
    const FcVector& Point(size_t ring, size_t side) const;
    FcVector FaceNormal(size_t band, size_t side) const;
    /// The normal at a point of the ring, for the face that has that normal.
    FcVector CornerNormal(size_t ring, size_t side, const FcVector& face_normal) const;

    std::vector<sRing> m_rings;
};
