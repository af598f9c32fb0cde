/*
 * Computes texture coordinates for the points of a polygon by planar, cylindrical or spherical
 * projection about one of the three axes. The polygon versions go through MapPoints, which
 * replaces the contents of the output array with one pair for each point, in the polygon's order.
 * The curved projections first reduce a point to an sAboutAxis, then turn its angle into u and its
 * height or latitude into v. No state is kept between calls.
 */
#include "engine/graphics/model/UVGenerator.h"

#include <cmath>

#include "engine/resources/formats/LWO.h"

namespace {

using FtUV = FcUVGenerator::FtUV;
using sCylinderInfo = FcUVGenerator::sCylinderInfo;

constexpr float kFullTurn = 360;
constexpr float kQuarterTurn = 90;
constexpr float kTurnsPerRadian = 0.15915494f;
constexpr float kHalfTurnsPerRadian = 0.31830987f;
/// An angle this close to the seam of a partial cylinder is put on it.
constexpr float kSeamTolerance = 1e-5f;

enum class eAxis { X, Y, Z };

// X wins if both flags are set, and Z stands for neither.
eAxis AxisOf(uint32_t flags) {
    return flags & FcLWO::kAxisX ? eAxis::X : flags & FcLWO::kAxisY ? eAxis::Y : eAxis::Z;
}

// Keeps a flat extent from causing a division by zero; the offset along it is then left unscaled.
float Divisor(float size) {
    return size == 0 ? 1 : size;
}

/// The point's offset from the centre, in units of the size.
FcVector Relative(const FcVector& point, const FcVector& size, const FcVector& centre) {
    const FcVector offset = point - centre;
    return {offset.x / Divisor(size.x), offset.y / Divisor(size.y), offset.z / Divisor(size.z)};
}

void MapPoints(FcArray<FtUV>& uvs, const FcPolygon& polygon, const auto& map) {
    uvs.Clear();
    for (const FcVector& point : polygon.Points())
        uvs.Add(map(point));
}

/// A point as seen about an axis: atan2(sine, cosine) is its angle round it, `height` how far along it lies.
struct sAboutAxis {
    // There is no meaningful angle here, so both curved projections pick a fixed u for such
    // points.
    bool IsOnAxis() const { return sine * sine + cosine * cosine == 0; }

    float sine = 0;
    float cosine = 0;
    float height = 0;
};

sAboutAxis AboutSphereAxis(const FcVector& p, eAxis axis) {
    switch (axis) {
        case eAxis::X: return {p.z, p.y, p.x};
        case eAxis::Y: return {p.x, p.z, p.y};
        default: return {p.y, p.x, p.z};
    }
}

/// The cylindrical projection of one texture layer. A negative size mirrors it.
struct sCylinder {
    FtUV Map(const FcVector& point) const {
        const sAboutAxis place = Place(point);
        if (place.IsOnAxis())
            return {0, place.height >= 0.5f ? 0.0f : 1.0f};

        const float angle = std::atan2(place.sine, place.cosine);
        const float span = SpanDegrees() == 0 ? kFullTurn : SpanDegrees();
        // The divisor is the span in radians. For a span of 90 degrees, a point 135 degrees from
        // the seam lies at 1.5 spans, which the next step brings back to 0.5.
        const float spans = (info ? AngleFromSeam(angle) : angle - kHalfPi) / (span * (1 / kFullTurn) * kTwoPi);
        // Whole spans are taken off towards the range, so that 2 becomes 1 and -1 becomes 0.
        const float u = spans > 1 ? spans - (std::ceil(spans) - 1) : spans < 0 ? spans - std::floor(spans) : spans;
        return {u * u_wrap, 1 - place.height};
    }

    sAboutAxis Place(const FcVector& point) const {
        FcVector w;
        // With cylinder info, a negative size flips the point's own coordinate before the centre
        // is taken off: with a centre of 1, a coordinate of 3 gives -4 instead of 2.
        for (size_t i = 0; i < 3; ++i)
            w[i] = (info && size[i] < 0 ? -point[i] : point[i]) - centre[i];

        const bool whole = info == nullptr;
        const auto mirrored = [](float value, bool mirror) { return mirror ? -value : value; };
        // Runs from 0 to 1 along the extent: for a size of 4, offsets of -2, 0 and 2 give 0, 0.5
        // and 1. A size of -4 gives 1, 0.5 and 0.
        const auto height = [&](size_t i) { return (size[i] * 0.5f + w[i]) / Divisor(size[i]); };
        switch (axis) {
            case eAxis::X: return {mirrored(-w.y, whole && size.z < 0), mirrored(-w.z, whole && size.y < 0), height(0)};
            case eAxis::Y: return {mirrored(w.z, whole && size.x < 0), mirrored(w.x, whole && size.z < 0), height(1)};
            default: return {mirrored(-w.y, !whole && size.y < 0), mirrored(w.x, whole && size.x < 0), height(2)};
        }
    }

    float SpanDegrees() const {
        if (!info)
            return kFullTurn;
        // A cylinder may pass through zero degrees: from 300 to 60 the difference is -240, which
        // becomes a span of 120. Equal angles give 0, which Map takes as a full turn.
        const float span = static_cast<float>(info->end_angle) - static_cast<float>(info->start_angle);
        return span < 0 ? span + kFullTurn : span;
    }

    // The info must be present. About X, a start of 30 gives -60, raised to 300; about Y, a start
    // of 300 gives 390, lowered to 30. About Z the span is taken off too, so a start of 0 and a
    // span of 90 give 270 - 90 = 180.
    float SeamDegrees() const {
        const float start = static_cast<float>(info->start_angle);
        const auto raised = [](float degrees) { return degrees < 0 ? degrees + kFullTurn : degrees; };
        const auto lowered = [](float degrees) { return degrees > kFullTurn ? degrees - kFullTurn : degrees; };
        switch (axis) {
            case eAxis::X: return raised(start - kQuarterTurn);
            case eAxis::Y: return lowered(start + kQuarterTurn);
            default: return raised(3 * kQuarterTurn - start) - SpanDegrees();
        }
    }

    float AngleFromSeam(float angle) const {
        angle = angle + kPi - FDegreesToRadians(SeamDegrees());
        // Rounding can leave a point on the seam slightly below 0. Without the snap it would wrap
        // to almost a full turn and land on the opposite edge of the texture.
        for (const float seam : {0.0f, kTwoPi}) {
            if (std::abs(angle - seam) < kSeamTolerance)
                return seam;
        }
        return angle < 0 ? angle + kTwoPi : angle > kTwoPi ? angle - kTwoPi : angle;
    }

    const sCylinderInfo* info = nullptr;
    float u_wrap = 1;
    eAxis axis = eAxis::Y;
    FcVector size;
    FcVector centre;
};

}  // namespace

void FcUVGenerator::PlanarMapping(FcArray<FtUV>& uvs, const FcPolygon& polygon, uint32_t axis, const FcVector& size,
                                  const FcVector& centre) {
    MapPoints(uvs, polygon, [&](const FcVector& point) -> FtUV {
        // Moves the centre to 0.5, so a point 1 unit from the centre of a size of 4 gets 0.75.
        // Points outside the size fall outside 0 to 1 and are not clamped.
        const FcVector p = Relative(point, size, centre) + FcVector(0.5f, 0.5f, 0.5f);
        switch (AxisOf(axis)) {
            case eAxis::X: return {p.z, 1 - p.y};
            case eAxis::Y: return {p.x, 1 - p.z};
            default: return {p.x, 1 - p.y};
        }
    });
}

void FcUVGenerator::CylindericalMapping(FcArray<FtUV>& uvs, const FcPolygon& polygon, const sCylinderInfo* info,
                                        float u_wrap, uint32_t axis, const FcVector& size, const FcVector& centre) {
    const sCylinder cylinder{info, u_wrap, AxisOf(axis), size, centre};
    MapPoints(uvs, polygon, [&](const FcVector& point) { return cylinder.Map(point); });
}

void FcUVGenerator::SphericalMapping(FcArray<FtUV>& uvs, const FcPolygon& polygon, float u_wrap, float v_wrap,
                                     uint32_t axis, const FcVector& size, const FcVector& centre) {
    MapPoints(uvs, polygon, [&](const FcVector& point) {
        FtUV uv;
        SphericalMapping(point, axis, size, centre, u_wrap, v_wrap, uv);
        return uv;
    });
}

void FcUVGenerator::SphericalMapping(const FcVector& point, uint32_t axis, const FcVector& size, const FcVector& centre,
                                     float u_wrap, float v_wrap, FtUV& uv) {
    const sAboutAxis place = AboutSphereAxis(Relative(point, size, centre), AxisOf(axis));
    if (place.IsOnAxis()) {
        // On the axis, u is the middle of the texture and v depends on the side: 0 above the
        // centre, 1 at or below it.
        uv = {0.5f, place.height <= 0 ? 1.0f : 0.0f};
        return;
    }
    const float longitude = std::atan2(place.sine, place.cosine);
    // The square root is the distance from the axis, never negative, so the latitude stays within
    // a quarter turn either way.
    const float latitude = std::atan2(place.height, std::sqrt(place.sine * place.sine + place.cosine * place.cosine));
    // Longitude 0 falls at 0.5, and the two poles at v 0 and 1. Clamping comes before the wraps,
    // so it only trims rounding errors and a u_wrap of 3 still yields values up to 3.
    uv = {FClamped(longitude * kTurnsPerRadian + 0.5f, 0, 1) * u_wrap,
          FClamped(0.5f - latitude * kHalfTurnsPerRadian, 0, 1) * v_wrap};
}
