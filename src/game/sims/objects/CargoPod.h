#pragma once

#include <cstdint>

#include "game/sims/ship/Ship.h"

/// A container of one kind of cargo. It is a ship so that it can be docked, towed and flown; while it hangs on a
/// parent it neither thinks nor moves. Picking its sub-targets tags it for the game's scripts instead, and its
/// create packet tells a client what it is docked to.
class icCargoPod : public icShip {
    ZELK_CLASS(icCargoPod, icShip)

public:
    static const FcString m_moving_channel_name;
    /// The script function that tags a pod when the player picks its sub-targets.
    static constexpr const char* kTagFunction = "iTovikScript.PodTagToggle";

    icCargoPod();
    /// The copy is on no spewer.
    icCargoPod(const icCargoPod& other);

    std::unique_ptr<FcObject> Clone() const override;
    bool Load(const FcINIFile& file) override;
    void Think(float seconds) override;
    void Simulate(float seconds) override;
    bool CanCollide() const override;
    void WriteCreatePacket(FcBitArchive& archive) override;
    void ReadCreatePacket(FcBitArchive& archive) override;
    uint32_t CycleSubTarget(int& index) const override;

    int32_t CargoType() const { return m_cargo; }
    void SetCargoType(int32_t cargo) { m_cargo = cargo; }
    bool OnSpewer() const { return m_on_spewer; }
    void SetOnSpewer(bool on) { m_on_spewer = on; }

private:
    /// The sim a received packet says the pod is docked to, or null.
    static iiSim* FindDockingSim(FcBitArchive& archive);

    int32_t m_cargo = 0;
    bool m_on_spewer = false;
};
