#pragma once

#include "game/sims/systems/LDA.h"

/// The point defence of computer-flown ships. Each stop takes a charge, which refills over the recharge time, and
/// succeeds by chance; once it has stopped a hit, it holds a field in that direction for a while and stops only
/// hits within the field.
class icAILDA : public iiLDA {
    ZELK_CLASS(icAILDA, iiLDA)

public:
    icAILDA();
    /// The copy takes the settings and the charges, and holds no field.
    icAILDA(const icAILDA& other);

    std::unique_ptr<FcObject> Clone() const override;
    bool Load(const FcINIFile& file) override;
    void Simulate(float seconds) override;
    void DebugDisplay(FcFont* font, FcPoint<float>& cursor) override;
    bool AttemptIntercept(const FcGenericVector<double>& point, uint32_t weapon,
                          const FcGenericVector<float>& direction) override;

    float Charges() const { return m_charges; }
    float MaximumCharges() const { return m_maximum_charges; }
    float FieldTimer() const { return m_field_timer; }

private:
    float m_field_hold_time = 1;  ///< Seconds a field stays up after a stop.
    float m_reliability = 0.5f;
    float m_charges = 1;
    float m_recharge_time = 1;  ///< Seconds to refill every charge.
    float m_maximum_charges = 0;
    float m_field_timer = 0;
    FcGenericVector<float> m_field_direction;  ///< In the system's frame.
};
