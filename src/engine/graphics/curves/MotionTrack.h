#pragma once

#include <array>

#include "engine/graphics/curves/Curve.h"
#include "engine/utils/maths/Quaternion.h"

class FcArchive;

struct FcMotionKeyframe : FcKeyframe {
    /// Position x, y, z; heading, pitch, bank; scale x, y, z.
    using Interpolants = std::array<float, 9>;

    Interpolants interpolants{};

    /// Takes the mean of every number, and the newer key's spline flag.
    void Merge(const FcMotionKeyframe& newer);
};

/// An object's position, orientation and scale over time. Each of the nine numbers is interpolated by itself, as an
/// envelope's value is, so the orientation moves through Euler angles.
class FcMotionTrack : public FcCurve<FcMotionKeyframe> {
public:
    using Interpolants = Keyframe::Interpolants;

    struct sFrame {
        FcVector position;
        FcUnitQuaternion orientation;
        FcVector scale;
    };

    /// `angles` is (heading, pitch, bank). Keys may come in any order. One at the time of an existing key is averaged
    /// into it.
    void AddKeyframe(float time, const FcVector& position, const FcVector& angles, const FcVector& scale, bool spline,
                     float tension = 0, float continuity = 0, float bias = 0);

    /// When set, an angle takes the shorter way from key to key, even across a half turn.
    void SetBoundaryCrossing(bool crossing) { m_boundary_crossing = crossing; }
    bool BoundaryCrossing() const { return m_boundary_crossing; }

    /// Moves every key.
    void Offset(const FcVector& offset);

    /// With no keys, the frame is at the origin, unturned, and has a scale of 0.
    sFrame GetFrame(float time) const;
    void GetFrame(float time, FcVector& position, FcUnitQuaternion& orientation, FcVector& scale) const;

    static void SetInterpolants(Interpolants& interpolants, const FcVector& position, const FcVector& angles,
                                const FcVector& scale);
    static sFrame GetInterpolants(const Interpolants& interpolants);
    static constexpr bool IsAngularInterpolant(size_t index) { return index >= 3 && index < 6; }

    /// The same angle, from -pi to pi, found by adding or taking off whole turns one at a time. So an odd number of
    /// half turns comes out as the half turn of its own sign.
    static float FixAngle(float angle);

    /// The spline's values `fraction` of the way from `from` to `to`. Their neighbours may be null.
    static Interpolants KochanekBartelsInterpolateKeyframes(float fraction, const Keyframe* before,
                                                            const Keyframe& from, const Keyframe& to,
                                                            const Keyframe* after, bool boundary_crossing);

    /// Transfers the extend mode and the keys, but not the boundary-crossing flag.
    friend FcArchive& operator<<(FcArchive& archive, FcMotionTrack& track);

private:
    Interpolants Interpolate(const sPlace& place) const;

    bool m_boundary_crossing = false;
};
