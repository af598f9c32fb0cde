#pragma once

#include "engine/sim/body/Subsim.h"
#include "engine/utils/text/String.h"

/// A place on a ship's hull where a system or a weapon may be fitted: the kind of mount and, for a weapon
/// hardpoint, the kind of hardpoint.
class icMountPoint : public FcSubsim {
    ZELK_CLASS(icMountPoint, FcSubsim)

public:
    /// The mount kind of a weapon hardpoint, whose name comes from the hardpoint.
    static constexpr int kHardPoint = 4096;

    icMountPoint() = default;
    icMountPoint(int type, int hardpoint) : m_type(type), m_hardpoint(hardpoint) {}
    icMountPoint(const icMountPoint&) = default;

    std::unique_ptr<FcObject> Clone() const override;

    int Hardpoint() const { return m_hardpoint; }
    bool IsHardPoint() const { return m_type == kHardPoint; }
    /// The key of the kind, such as "reactor"; a hardpoint is named by its hardpoint.
    FcString MountPointTypeName() const;
    /// The kind's name in the player's language.
    FcString LocalisedMountPointName() const;

private:
    int m_type = 0;
    int m_hardpoint = 0;
};
