#pragma once

#include "engine/utils/maths/Scalar.h"
#include "game/sims/systems/ShipSystem.h"

class iiSim;

/// A port through which two sims dock: a ship with a station or a carrier, a cargo pod with a ship. A port is
/// first reserved against a partner on the other sim, then docked, when the sim of lower docking priority becomes
/// a child of the other, placed so that the two ports meet face to face; freeing it detaches the child and, when
/// it was carried, launches it along the port's axis. A locked pair cannot be freed. A port that goes frees its
/// partner.
class icDockPort : public iiShipSystem {
    ZELK_CLASS(icDockPort, iiShipSystem)

public:
    /// Kinds of port, as bits of the type flags.
    enum eType : int32_t {
        DT_Standard = 0x1,
        DT_SpewerBase = 0x2,
    };

    /// The distance within which a port at rest docks, metres.
    static constexpr float kRestTolerance = 1;
    /// The extra tolerance of a port turning at half a turn a second or more.
    static constexpr float kTurningTolerance = 20;
    /// The tolerance of a port moving at kToleranceSpeed or more.
    static constexpr float kMovingTolerance = 20;
    static constexpr float kToleranceSpeed = 1000;
    /// Below these a sim counts as still.
    static constexpr float kStillSpeed = kTolerance;
    /// How well the two ports' axes must line up, 1 at best.
    static constexpr float kAlignment = 0.9f;
    /// A launched child leaves between these speeds, m/s.
    static constexpr float kMinLaunchSpeed = 200;
    static constexpr float kMaxLaunchSpeed = 8000;
    /// Launch speed comes from accelerating over this many times the child's radius.
    static constexpr float kLaunchRunRadii = 4;
    /// Channels pulse only for a port this near the world's graphics focus, metres.
    static constexpr double kPulseRange = 10000;

    static const char* const m_dock_channel;
    static const char* const m_undock_channel;

    icDockPort();
    /// The copy is free and unlocked.
    icDockPort(const icDockPort& other);
    ~icDockPort() override;

    std::unique_ptr<FcObject> Clone() const override;
    bool Load(const FcINIFile& file) override;
    void Simulate(float seconds) override;
    void DebugDisplay(FcFont* font, FcPoint<float>& cursor) override;

    /// Pairs two free ports; otherwise nothing.
    void Reserve(icDockPort* other);
    /// Docks a reserved pair wherever they are; false for a free port.
    bool Dock();
    /// Docks a reserved pair when the ports are close enough and face each other.
    bool TryToDock();
    /// Breaks the reservation or the docking; a carried child is launched unless `no_launch`, and then leaves
    /// nose first: one that docked facing in is turned round on the spot to face out along the port.
    void Free(bool no_launch);
    bool SetLocked(bool lock);
    void Lock() { SetLocked(true); }
    void Unlock() { SetLocked(false); }

    bool IsFree() const { return m_p_partner == nullptr; }
    bool IsReserved() const { return m_p_partner != nullptr; }
    bool IsDocked() const { return m_docked; }
    bool IsLocked() const { return m_locked; }
    bool IsAvailable() const { return !m_docked && !m_p_partner && !m_locked; }
    icDockPort* Partner() const { return m_p_partner; }
    icDockPort* DockedPort() const { return m_docked ? m_p_partner : nullptr; }
    int TypeFlags() const { return m_type_flags; }
    bool IsCompatableWith(eType type) const { return (m_type_flags & type) != 0; }
    /// Both ports have a kind; whether they share one is the port search's business.
    bool IsCompatibleWith(const icDockPort* other) const;
    /// How far the port may be from its partner to dock, from its sim's motion.
    float Tolerance() const;
    /// How well the two ports face each other, 1 at best.
    float Alignment() const;

    /// Runs a port's avatar channel once, when a viewer could see it.
    static void PulseChannel(icDockPort& port, const char* channel);

protected:
    virtual void OnDock();
    virtual void OnFree(bool no_launch);
    void SetLock(bool lock) { m_locked = lock; }

private:
    iiSim* OwnerSim() const;
    /// Tells the director that the sims of this port and its partner part.
    void CueUndocking(const icDockPort& partner) const;
    void AttachPartnerSim();
    void ReportDocking() const;
    void Launch(iiSim& child) const;
    /// A launched child that faces into this port turns half round about its own up axis.
    void TurnToLeave(FiSim& child) const;

    int m_type_flags = 0;
    icDockPort* m_p_partner = nullptr;  ///< Not owned; a port that goes unpairs first.
    bool m_docked = false;
    bool m_locked = false;
};
