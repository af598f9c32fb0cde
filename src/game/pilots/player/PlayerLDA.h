#pragma once

#include <cstdint>

#include "game/sims/systems/LDA.h"

/// The point defence of the player's ship. It charges a store of energy from the ship's power and, every update
/// time, picks the nearest hostile craft of the player's contact list within its cone to watch; the LDAs of one
/// ship share the hostiles out when there are several. A hit is stopped only when it comes from within the cone
/// and from near the watched hostile's direction, by chance, and each stop costs energy.
class icPlayerLDA : public iiLDA {
    ZELK_CLASS(icPlayerLDA, iiLDA)

public:
    /// Below this share of the capacity the store stops nothing.
    static inline float m_min_energy = 0.2f;
    /// The chance of a stop never goes above this.
    static constexpr float kMostChance = 0.98f;
    // The share of the system's power used while charging, and while watching a hostile.
    static constexpr float kChargingUsage = 0.75f;
    static constexpr float kTrackingUsage = 0.25f;

    icPlayerLDA();
    /// The copy has the settings alone: nothing watched, nothing stored.
    icPlayerLDA(const icPlayerLDA& other);

    std::unique_ptr<FcObject> Clone() const override;
    void Simulate(float seconds) override;
    void DebugDisplay(FcFont* font, FcPoint<float>& cursor) override;
    bool AttemptIntercept(const FcGenericVector<double>& point, uint32_t weapon,
                          const FcGenericVector<float>& direction) override;

    uint32_t TrackedSim() const { return m_tracked_sim; }
    float Energy() const { return m_energy; }
    float Capacity() const { return m_capacity; }

private:
    /// The nearest hostile in the cone that no other LDA of the ship watches, unless it is the only one.
    void ChooseTrackedSim();

    float m_update_time = 1;  ///< Seconds between choices.
    float m_reliability = 1;
    float m_capacity = 0;
    float m_shield_energy_cost = 0;
    float m_update_timer = 0;
    uint32_t m_tracked_sim = 0;
    float m_energy = 0;
};
