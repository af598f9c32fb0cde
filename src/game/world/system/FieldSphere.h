#pragma once

#include <cstdint>
#include <memory>

#include "game/world/system/Geography.h"

/// A sphere of space that switches the asteroid field, the debris field or both on while the player is inside it.
/// Nebulae carry one of asteroids, and stations ringed by debris make one round themselves. It tests the world's
/// player focus; the belts and nebulae test the graphics focus.
///
/// The fields belong to the game's world; without them, entering and leaving only change the volume's own state.
class icFieldSphere : public icGeography {
    ZELK_CLASS(icFieldSphere, icGeography)

public:
    enum class eField : uint32_t { Asteroids, Debris };
    /// Activating adds to a field's count and deactivating takes from it, so that overlapping volumes share it.
    static void SwitchField(eField field, bool activate);

    /// Whether a point lies within a sphere, tested per axis first so that far points cost no square.
    static bool IsInsideSphere(const FcGenericVector<double>& point, const FcGenericVector<double>& centre, float r);

    icFieldSphere() : icFieldSphere(false, false) {}
    icFieldSphere(bool asteroids, bool debris);
    /// Copies what it contains; the copy starts outside.
    icFieldSphere(const icFieldSphere& other);
    /// Switches off what it switched on.
    ~icFieldSphere() override;

    std::unique_ptr<FcObject> Clone() const override;

    bool ContainsAsteroids() const { return m_contains_asteroids; }
    bool IsInside() const;
    /// Whether the last think found the player inside.
    bool WasInside() const { return m_inside; }
    void Think(float seconds) override;
    /// Its system stops being active: it leaves, handing back what it switched on.
    void DestroyAvatar() override { Leave(); }
    /// Leaves, as its system stops being active, so that the fields' counts come back to nothing.
    void Leave();

private:
    void Switch(bool activate) const;

    bool m_contains_asteroids = false;
    bool m_contains_debris = false;
    bool m_inside = false;
};
