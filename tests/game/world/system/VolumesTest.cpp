/*
 * Checks the volumes of a system that act on whoever is inside them: nebulae bring fog, while
 * belts and field spheres switch the asteroid and debris fields on. A test places the camera and
 * the player with Focus, calls Think on the bodies, and reads the result from activation counts
 * and the system's fog values. The counts are shared between bodies, so an entry has to be matched
 * by one exit, whether that comes from Think, Leave or the system going inactive.
 */
#include <vector>

#include <gtest/gtest.h>

#include "game/world/effects/GasBallAvatar.h"
#include "game/world/sky/StarfieldAvatar.h"
#include "game/world/system/AsteroidBelt.h"
#include "game/world/system/FieldSphere.h"
#include "game/world/system/Nebula.h"
#include "game/world/system/PlanetsAvatar.h"
#include "game/world/system/SimField.h"
#include "tests/game/support/Bodies.h"

namespace {

/// The bodies that switch the fields, in the active system, with both fields.
class VolumesTest : public BodiesTest {
protected:
    // The members rocks and debris are already built when this body runs, so both fields exist
    // before the system becomes active.
    VolumesTest() { Activate(); }

    /// The activation counts of the asteroid field and the debris field.
    std::vector<int> Counts() const { return {int(rocks.ActivationCount()), int(debris.ActivationCount())}; }

    // Sets the two points apart, because nebulae and belts go by the camera and spheres by the
    // player.
    void Focus(const FcDoubleVector& graphics, const FcDoubleVector& player) {
        system.SetGraphicsFocus(graphics);
        system.SetPlayerFocus(player);
    }

    icAsteroidField rocks;
    icDebrisField debris;
};

TEST_F(VolumesTest, NebulaFogIsFullInTheCoreAndFadesToTheRim) {
    struct {
        FcDoubleVector point;
        // The values fit (1000 - distance) / 250, capped at 1: 800 gives 0.8 and 900 gives 0.4,
        // with full fog up to 750. The last point is about 1273 from the centre, so it is outside
        // although neither coordinate reaches 1000.
        float opacity;
    } const cases[] = {{{700, 0, 0}, 1},  {{800, 0, 0}, 0.8f}, {{900, 0, 0}, 0.4f},
                       {{1000, 0, 0}, 0}, {{1200, 0, 0}, 0},   {{900, 900, 0}, 0}};
    for (const auto& c : cases)
        EXPECT_NEAR(icNebula::Opacity(c.point, {}, 1000), c.opacity, 1e-5f) << c.point.x << " " << c.point.y;
}

TEST_F(VolumesTest, EnteringNebulaeCountsThemAndFogsTheSystem) {
    icNebula& first = AddBody<icNebula>(1);
    first.SetRadius(1000);
    icNebula& second = AddBody<icNebula>(2);
    second.SetRadius(1000);
    second.SetPosition({500, 0, 0});
    // The camera is 300 from the first centre and 200 from the second, well within both radii of
    // 1000.
    Focus({300, 0, 0}, {});
    first.Think(0.1f);
    second.Think(0.1f);
    EXPECT_EQ(icNebula::InsideCount(), 2u);
    EXPECT_FLOAT_EQ(system.NebulaClipDistance(), second.Depth());
    EXPECT_GT(system.NebulaOpacity(), 0);

    Focus({5000, 0, 0}, {});
    first.Think(0.1f);
    second.Think(0.1f);
    EXPECT_EQ(icNebula::InsideCount(), 0u);
    EXPECT_EQ(system.NebulaOpacity(), 0);
    // A leave too many stops at nothing.
    first.Leave();
    EXPECT_EQ(icNebula::InsideCount(), 0u);
}

TEST_F(VolumesTest, TheBeltIsABandInItsOwnPlane) {
    struct {
        FcDoubleVector point;
        // The width of 500 counts to either side of the circle of radius 10000, so 10400 is inside
        // while 10600 and 9400 are not. A point 600 above the circle is out as well, and the last
        // point shows that the band runs round in x and z.
        bool inside;
    } const cases[] = {{{10400, 0, 0}, true},
                       {{10600, 0, 0}, false},
                       {{9400, 0, 0}, false},
                       {{10000, 600, 0}, false},
                       {{0, 0, -10200}, true}};
    for (const auto& c : cases)
        EXPECT_EQ(icAsteroidBelt::IsInsideBand(c.point, {}, FcMatrix3x3(), 10000, 500), c.inside) << c.point.x;
}

TEST_F(VolumesTest, BeltsFollowTheCameraAndSpheresThePlayer) {
    icAsteroidBelt& belt = AddBody<icAsteroidBelt>(1);
    belt.SetRadius(10000);
    belt.SetWidth(500);
    icFieldSphere& sphere = AddBody<icFieldSphere>(2);
    sphere.SetRadius(1000);
    sphere.SetPosition({10000, 0, 0});
    // The sphere needs this property to have a field to switch. Without one it leaves the counts
    // alone, as a later test shows.
    sphere.SetProperty("contains_debris", true);

    // The camera is at the very centre of the sphere and also on the belt's circle, but the player
    // is far off, so the belt alone may count. The second round swaps the two points.
    Focus({10000, 0, 0}, {0, 0, 0});
    belt.Think(0.1f);
    sphere.Think(0.1f);
    EXPECT_EQ(Counts(), (std::vector<int>{1, 0}));

    Focus({0, 0, 0}, {10000, 0, 0});
    belt.Think(0.1f);
    sphere.Think(0.1f);
    EXPECT_EQ(Counts(), (std::vector<int>{0, 1}));

    // Leaving as the system goes inactive hands the counts back; a second leave does nothing.
    sphere.Leave();
    sphere.Leave();
    belt.Leave();
    EXPECT_EQ(Counts(), (std::vector<int>{0, 0}));
}

TEST_F(VolumesTest, ASphereWithNothingInItSwitchesNothing) {
    icFieldSphere& sphere = AddBody<icFieldSphere>(1);
    sphere.SetRadius(1000);
    Focus({}, {});
    sphere.Think(0.1f);
    // The sphere does notice that the player is inside. It just has no field to count up.
    EXPECT_TRUE(sphere.WasInside());
    EXPECT_EQ(Counts(), (std::vector<int>{0, 0}));
    const std::unique_ptr<FcObject> copy = sphere.Clone();
    EXPECT_NE(FCast<icFieldSphere>(copy.get()), nullptr);
}

}  // namespace

namespace {

TEST_F(VolumesTest, LeavingTheActiveSystemHandsBackTheFieldsAndTheFog) {
    icAsteroidBelt& belt = AddBody<icAsteroidBelt>(1);
    belt.SetRadius(10000);
    belt.SetWidth(500);
    icNebula& nebula = AddBody<icNebula>(2);
    nebula.SetRadius(20000);
    // At 10000 the camera is on the belt's circle and inside the nebula's radius of 20000, so one
    // point enters both.
    Focus({10000, 0, 0}, {});
    belt.Think(0.1f);
    nebula.Think(0.1f);
    ASSERT_EQ(Counts(), (std::vector<int>{1, 0}));
    ASSERT_EQ(icNebula::InsideCount(), 1u);

    // No Think follows this call, so the system itself has to make its bodies leave. Otherwise the
    // shared counts would stay raised for the next system.
    system.OnBecomeInactive();
    EXPECT_EQ(Counts(), (std::vector<int>{0, 0}));
    EXPECT_EQ(icNebula::InsideCount(), 0u);
    EXPECT_FALSE(belt.WasInside());
    EXPECT_FALSE(nebula.IsInside());
}

TEST_F(VolumesTest, TreesOfSceneryCloneAsTheirOwnClasses) {
    FcSceneNode root;
    root.Adopt(std::make_unique<icNebulaAvatar>());
    root.Adopt(std::make_unique<icStarfieldAvatar>());
    const std::unique_ptr<FcSceneNode> copy = FClone(root);
    ASSERT_NE(copy, nullptr);
    int nebulae = 0;
    int starfields = 0;
    for (const FiSceneNode* child : copy->ChildNodes()) {
        // A match adds 1. A child cloned as a mere base class would cast to null and add nothing.
        nebulae += FCast<icNebulaAvatar>(child) != nullptr;
        starfields += FCast<icStarfieldAvatar>(child) != nullptr;
    }
    EXPECT_EQ(nebulae, 1);
    EXPECT_EQ(starfields, 1);
}

TEST_F(VolumesTest, NebulaShowsItsCloudWhileItsSystemIsActiveAndItIsNotHidden) {
    icPlanetsAvatar pass;
    icNebula& nebula = AddBody<icNebula>(1);
    nebula.SetRadius(20000);
    nebula.SetPosition({1e6, 0, 0});
    nebula.CreateAvatar();
    ASSERT_NE(nebula.GasBall(), nullptr);
    EXPECT_EQ(nebula.GasBall()->Nebula(), &nebula);
    EXPECT_EQ(nebula.Avatar(), nullptr);  // the cloud is no sim's avatar
    Focus({4e5, 0, 0}, {});
    nebula.UpdateAvatar();
    // The cloud is placed relative to the camera: 1e6 - 4e5 = 6e5.
    EXPECT_EQ(nebula.GasBall()->Position(), FcVector(6e5f, 0, 0));

    nebula.SetHidden(true, false);
    EXPECT_EQ(nebula.GasBall(), nullptr);
    nebula.SetHidden(false, false);
    // Showing the nebula again brings the cloud back without another call to CreateAvatar.
    ASSERT_NE(nebula.GasBall(), nullptr);
    system.OnBecomeInactive();
    EXPECT_EQ(nebula.GasBall(), nullptr);
    // OnBecomeInactive was called directly, so the pointer to the active world is cleared by hand
    // before CreateAvatar is tried again.
    FcWorld::m_p_active_world = nullptr;
    nebula.CreateAvatar();  // an inactive system draws nothing
    EXPECT_EQ(nebula.GasBall(), nullptr);
}

}  // namespace
