/*
 * Checks how a planet fills itself from a byte record, heats the player's ship, and gains or loses
 * its avatar and collider. The record tests call Load on a planet that belongs to no system. The
 * later ones put a planet in the fixture's system, where Think and CreateAvatar have no effect on
 * ship or avatar until Activate() has run, so each of those tests checks the inactive state first.
 */
#include <gtest/gtest.h>

#include "engine/sim/collision/Collider.h"
#include "engine/utils/object/Registry.h"
#include "game/sims/ship/Ship.h"
#include "game/world/system/Planet.h"
#include "game/world/system/PlanetAvatar.h"
#include "tests/game/support/Bodies.h"

namespace {

class PlanetTest : public BodiesTest {
protected:
    /// A drawn planet of radius 1000 in the active system, with the player's ship.
    icShip& PlayerShipAt(const FcDoubleVector& position) {
        auto* ship = new icShip;
        icPlayerShip::Set(ship);
        system.AddSim(ship);
        ship->SetPosition(position);
        return *ship;
    }
};

TEST_F(PlanetTest, LoadReadsTheLooksFromTheRecord) {
    cRecord record;
    record.Byte(308, 3);
    record.Float(312, 6e6f);
    record.Byte(316, 2);
    record.Byte(317, 4);
    record.Byte(318, 1);
    record.Colour(320, 255, 128, 0);
    record.Colour(332, 0, 0, 51);
    record.Byte(356, 0xff);
    icPlanet planet;
    planet.Load(record, nullptr);
    EXPECT_EQ(planet.BodyType(), 3u);
    EXPECT_FLOAT_EQ(planet.Radius(), 6e6f);
    EXPECT_EQ(planet.SurfaceClass(), 2u);
    EXPECT_EQ(planet.SurfaceType(0), 4);
    EXPECT_EQ(planet.SurfaceType(1), 1);
    // Colour bytes become fractions of 255: 128 / 255 = 0.50196 and 51 / 255 = 0.2.
    EXPECT_NEAR(planet.SurfaceTint(0).g, 0.50196f, 1e-5f);
    EXPECT_FLOAT_EQ(planet.SurfaceTint(0).r, 1.0f);
    EXPECT_FLOAT_EQ(planet.SurfaceTint(1).b, 0.2f);
    // The byte is signed: no atmosphere layer, but the halo is on.
    EXPECT_EQ(planet.AtmosphereIndex(), -1);
    EXPECT_FLOAT_EQ(planet.AtmosphereStrength(), 1.0f);
}

TEST_F(PlanetTest, RingedBodiesHaveNoAtmosphere) {
    // Either body type 4 or a ring count above zero is enough to suppress the atmosphere; only the
    // last row keeps its index of 5. A suppressed atmosphere reads as index 0 with strength 0,
    // unlike the -1 with strength 1 that a byte of 0xff gives.
    struct {
        uint8_t body_type, rings;
        int8_t index;
        float strength;
    } const cases[] = {{4, 0, 0, 0}, {3, 2, 0, 0}, {3, 0, 5, 1}};
    for (const auto& c : cases) {
        cRecord record;
        record.Byte(308, c.body_type);
        record.Byte(357, c.rings);
        record.Byte(356, 5);
        icPlanet planet;
        planet.Load(record, nullptr);
        EXPECT_EQ(planet.AtmosphereIndex(), c.index) << int(c.body_type) << " " << int(c.rings);
        EXPECT_EQ(planet.AtmosphereStrength(), c.strength);
        EXPECT_EQ(planet.NumberOfRings(), c.rings);
    }
}

TEST_F(PlanetTest, HeatFallsFromTheSurfaceToHalfARadiusAbove) {
    // The band above a radius of 1000 is 500 deep. At 1250 half of it remains, and the rate is a
    // quarter of 10000, which fits a squared falloff and not a linear one. Below the surface, at
    // 200, the rate stays at its maximum.
    struct {
        float distance, rate;
    } const cases[] = {{1000, 10000}, {1250, 2500}, {1500, 0}, {2000, 0}, {200, 10000}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(icPlanet::HeatRate(c.distance, 1000), c.rate) << c.distance;
}

TEST_F(PlanetTest, OnlyHotBodiesOfTheActiveSystemHeatThePlayer) {
    icPlanet& planet = AddBody<icPlanet>(1);
    planet.SetRadius(1000);
    planet.SetBodyType(3);
    icShip& ship = PlayerShipAt({1250, 0, 0});

    planet.Think(0.5f);
    EXPECT_EQ(ship.ExternalHeat(), 0) << "inactive system";
    Activate();
    planet.Think(0.5f);
    // The rate of 2500 at this distance, over a step of 0.5, gives 1250.
    EXPECT_FLOAT_EQ(ship.ExternalHeat(), 1250);
    for (const IeBodyType cold : {5u, 8u}) {
        planet.SetBodyType(cold);
        planet.Think(0.5f);
        EXPECT_FLOAT_EQ(ship.ExternalHeat(), 1250);
    }
}

TEST_F(PlanetTest, OnlyDrawnBodiesOfTheActiveSystemGetANode) {
    icPlanet& planet = AddBody<icPlanet>(1);
    planet.SetRadius(1000);
    planet.SetBodyType(3);
    planet.CreateAvatar();
    EXPECT_EQ(planet.Avatar(), nullptr) << "inactive system";

    Activate();
    // Being in the active system is not enough: a body of type 9 gets no avatar there either.
    planet.SetBodyType(9);
    planet.CreateAvatar();
    EXPECT_EQ(planet.Avatar(), nullptr);
    planet.SetBodyType(4);
    planet.CreateAvatar();
    ASSERT_NE(FCast<icPlanetAvatar>(planet.Avatar()), nullptr);
    ASSERT_NE(planet.Collider(), nullptr);
    EXPECT_FLOAT_EQ(planet.Collider()->Radius(), 1000);

    planet.SetHidden(true, false);
    EXPECT_EQ(planet.Avatar(), nullptr);
    EXPECT_EQ(planet.Collider(), nullptr);
    // Showing the planet again rebuilds the avatar without another call to CreateAvatar.
    planet.SetHidden(false, false);
    EXPECT_NE(planet.Avatar(), nullptr);
}

}  // namespace
