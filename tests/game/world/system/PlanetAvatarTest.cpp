#include <gtest/gtest.h>

#include "engine/graphics/nodes/LightNode.h"
#include "game/career/SaveGame.h"
#include "game/world/factions/Factions.h"
#include "game/world/system/Planet.h"
#include "game/world/system/PlanetAvatar.h"
#include "game/world/system/PlanetProperties.h"
#include "game/world/system/PlanetsAvatar.h"
#include "game/world/system/SolarSystem.h"
#include "game/world/system/Sun.h"
#include "tests/support/Graphics.h"

namespace {

/// Planet settings with two rocky textures, one atmosphere and no bump textures, on the recording device, and an
/// active system seen from its centre.
class PlanetAvatarTest : public GraphicsTest {
protected:
    PlanetAvatarTest() {
        WriteFile("planets.ini",
                  "[Planets]\n"
                  "rocky_planet_textures[] = texture:/images/planets/rock_a\n"
                  "rocky_planet_textures[] = texture:/images/planets/rock_b\n"
                  "gassy_planet_textures[] = texture:/images/planets/gas\n"
                  "atmosphere_planet_textures[] = texture:/images/planets/air\n");
        properties = std::make_unique<icPlanetProperties>();
        system.SetName("map:/geog/test/home");
        system.SetAsActiveWorld();
    }

    icPlanet& Planet(uint32_t surface_class, uint8_t t0, uint8_t t1, int8_t atmosphere) {
        auto* planet = new icPlanet;
        planet->SetRadius(1000);
        planet->SetBodyType(3);
        planet->SetSurfaceClass(surface_class);
        planet->SetSurfaceType(0, t0);
        planet->SetSurfaceType(1, t1);
        planet->SetAtmosphereIndex(atmosphere);
        planet->SetAtmosphereStrength(1);
        planet->SetPosition({0, 0, 50000});
        system.AddSim(planet);
        planet->CreateAvatar();
        return *planet;
    }
    static const FiShader* ShaderOf(const icPlanet& planet) {
        const auto* node = FCast<icPlanetAvatar>(planet.Avatar());
        return node ? node->Shader() : nullptr;
    }

    icFactions factions;
    icSaveGame save_game;
    std::unique_ptr<icPlanetProperties> properties;
    icPlanetsAvatar pass;
    icSolarSystem system;
};

TEST_F(PlanetAvatarTest, TheMaterialHasOnlyTheLayersThatTheSettingsHold) {
    struct {
        uint32_t surface_class;
        uint8_t t0, t1;
        int8_t atmosphere;
        uint32_t layers;
    } const cases[] = {
        {1, 0, 1, -1, 2},  // two surfaces, no atmosphere
        {1, 0, 1, 0, 2},   // the atmosphere takes the second surface's place
        {1, 0, 7, -1, 1},  // a second surface past the list's end is left out
        {1, 0, 1, 5, 1},   // so is an atmosphere past its list's end
        {1, 9, 1, 0, 0},   // without a first surface there is no layer at all
        {0, 0, 1, 0, 0},   // no surface class, no textures
        {2, 0, 0, -1, 2},
    };
    for (const auto& c : cases) {
        const icPlanet& planet = Planet(c.surface_class, c.t0, c.t1, c.atmosphere);
        const FiShader* shader = ShaderOf(planet);
        ASSERT_NE(shader, nullptr);
        EXPECT_EQ(shader->LayerCount(), c.layers)
            << c.surface_class << " " << int(c.t0) << " " << int(c.t1) << " " << int(c.atmosphere);
    }
}

TEST_F(PlanetAvatarTest, ThePassDrawsWithoutModelsOrLightsAndSkipsTheHalo) {
    icPlanet& planet = Planet(1, 0, 1, -1);
    auto* sun = new icSun;
    sun->SetPosition({0, 0, 4e9});
    system.AddSim(sun);
    sun->CreateAvatar();
    ASSERT_EQ(pass.NodeCount(), 2u);
    Engine().SetPinholeCamera({0, 0, 0}, {0, 0, 1}, FcVector::AxisY(), 1);
    // No models and no star or fill light: the nodes are placed and sorted, and nothing is drawn amiss.
    pass.Prepare();
    ASSERT_EQ(pass.VisibleCount(), 2u);
    EXPECT_EQ(pass.VisibleNode(0), planet.Avatar()) << "nearest first";
    FcSceneGraph graph;
    graph.Add(&pass);
    graph.Render();
    graph.End();
    EXPECT_FALSE(icPlanetsAvatar::IsInPass());
}

}  // namespace
