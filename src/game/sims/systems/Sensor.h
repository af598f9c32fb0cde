#pragma once

#include "engine/utils/containers/Array.h"
#include "engine/utils/maths/Scalar.h"
#include "game/pilots/contacts/Contact.h"
#include "game/sims/systems/ShipSystem.h"

class FcWorld;
class iiContactList;
class iiSim;
class icActiveSensor;

/// Decides which sims a ship knows of. When the ship's contact list refreshes, the sensor walks the sims of the
/// ship's world, judges each by its kind, visibility, distance and brightness, and hands the list one contact
/// for each sim it senses. Navigation objects are always sensed, craft and stations by the strength of their
/// signal; a sim visible to sensors is reported however far. The player's sensor also keeps a list of sims that
/// it reports wherever they are, held by identifier since any of them may be gone by the next pass.
class icSensor : public iiShipSystem {
    ZELK_CLASS(icSensor, iiShipSystem)

public:
    /// Within this range a sim is sensed however faint, metres.
    static constexpr float kNearRange = 10000;
    /// A hidden Lagrange point within this on every axis is sensed, metres.
    static constexpr double kLagrangePointAxisRange = 100000;
    static constexpr double kLagrangePointRangeSquared = 1e10;
    /// Above this distance the threat falls with its logarithm.
    static constexpr float kThreatLogDistance = 1;
    /// A threat value below this counts as none.
    static constexpr float kNoThreat = kTolerance;
    /// A sim whose list targets this ship is this much more of a threat.
    static constexpr float kTargetingThreatFactor = 2;

    icSensor();
    /// The copy is linked to no active sensor and overrides nothing.
    icSensor(const icSensor& other);

    std::unique_ptr<FcObject> Clone() const override;
    void Simulate(float seconds) override;

    /// One pass into the ship's contact list; a sensor that does not work empties it. A developer who has the
    /// player's pilot show all contacts gets every sim of the cluster instead, outside a server.
    void UpdateContacts();
    /// The pass proper: the sims of the ship's world, then the player's overrides in other worlds.
    virtual void SensePass();

    /// Whether the sim is reported wherever it is.
    bool HasSensorOverride(const iiSim& sim) const;
    void SetSensorOverride(const iiSim& sim, bool on);
    const FcCompactArray<uint32_t>& SensorOverrides() const { return m_overrides; }

    /// Kept up by the ship's sim whenever its subsims change.
    void LinkActiveSensor(icActiveSensor* sensor) { m_p_active_sensor = sensor; }
    icActiveSensor* ActiveSensor() const { return m_p_active_sensor; }

    float Range() const { return m_range; }
    /// With the active sensor's share.
    float IdentificationRange() const;

    /// The fast distance estimate that the navigation contacts use.
    static float ApproximateLength(const FcGenericVector<float>& offset);

protected:
    /// The pass into a given list, for a sensor on any sim in a world; the player's list also gets the overrides.
    void SenseInto(iiContactList& list, bool with_overrides);
    /// Judges one sim, which is in the given world, against the squared range, the squared near range and the
    /// weakest signal sensed.
    void EvaluateSim(const iiSim& sim, const FcWorld* sim_world, iiContactList& list, float range_squared,
                     float near_squared, float threshold);
    void FillContact(const iiSim& sim, float signal, const FcGenericVector<float>& offset, float distance,
                     bool visible);
    /// Every sim of a world, whatever its signal; for developers.
    void SenseWorld(const FcWorld& world, iiContactList& list, bool craft_only);

private:
    bool SensesEverything() const;
    /// The craft of every system of the cluster, then every sim of the active one.
    void SenseEverything(iiContactList& list);
    bool SkipsSim(const iiSim& sim, const FcGenericVector<float>& offset) const;
    void HandNavigationContact(const iiSim& sim, iiContactList& list, const FcGenericVector<float>& offset,
                               bool same_world);
    float Signal(const iiSim& sim, float distance) const;
    float ThreatOf(const iiSim& sim, float distance) const;

    float m_range = 0;
    float m_identification_range = 0;
    float m_sensed_brightness = 0;  ///< The weakest signal still sensed.
    icActiveSensor* m_p_active_sensor = nullptr;
    icContact m_contact;
    FcCompactArray<uint32_t> m_overrides;  ///< Identifiers.
};
