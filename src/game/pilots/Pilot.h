#pragma once

#include "engine/utils/maths/Point.h"
#include "engine/utils/maths/Vector.h"
#include "engine/utils/object/Object.h"
#include "game/sims/base/Euler.h"

class FcFont;
class icShip;
class iiSim;

/// Whoever flies a ship: the AI pilot or the player's. Once a frame the ship calls Think and then copies the
/// yoke, the pilot's answer, into its own controls, from which the flight model makes thrust and torque. The
/// ship also tells its pilot when it is attacked or damaged, and when its LDS drive is inhibited or scrambled.
/// The ship owns the link: icShip::AttachPilot calls SetShip, and the pilot never outlives its part in it.
class iiPilot : public FcObject {
    ZELK_CLASS(iiPilot, FcObject)

public:
    /// What the pilot asks of the ship this frame. Demands are fractions of what the ship can do, -1 to 1.
    /// A pilot with nothing to do leaves every field zero.
    struct sYoke {
        enum eMode : int32_t {
            Throttle = 0,  ///< The forward demand is the throttle; the lateral z is ignored.
            Direct = 1,    ///< All three lateral demands are used as they stand.
        };

        icEuler angular;                 ///< Turn rates, as fractions of the ship's fastest.
        FcGenericVector<float> lateral;  ///< Thrust along the ship's x, y and z.
        float throttle = 0;              ///< The forward demand in throttle mode.
        int32_t mode = Throttle;
        bool undock = false;         ///< Leave the dock the ship is held in; ResetUndock clears it.
        bool autopilot_off = false;  ///< Sent once by the ship's network writer, then cleared in its copy.
    };

    iiPilot() = default;
    iiPilot(const iiPilot&) = default;
    iiPilot& operator=(const iiPilot&) = default;

    icShip* Ship() const { return m_p_ship; }
    /// Null detaches the pilot from its ship.
    virtual void SetShip(icShip* ship) { m_p_ship = ship; }
    /// Decides this frame's controls.
    virtual void Think(float seconds) = 0;
    /// Whether the pilot dealt with the attack itself; the base does not.
    virtual bool OnAttack(iiSim* attacker);
    virtual bool OnDamage(iiSim* attacker);
    /// An inhibit region has just dropped the ship out of LDS.
    virtual void OnLDSDriveInhibition() = 0;
    virtual void OnLDSDriveScrambled() = 0;
    /// The ship has left LDS.
    virtual void ClearLDSFlag() = 0;
    virtual const sYoke& Yoke() const = 0;
    virtual void ResetUndock() = 0;
    /// Whether the pilot wants to fly under the LDS drive.
    virtual bool LDSEngaged() const = 0;
    /// Shows the yoke on the developers' panel and moves the cursor below it.
    virtual void DrawInfo(FcFont* font, FcPoint<float>& cursor, unsigned int detail);

private:
    icShip* m_p_ship = nullptr;
};
