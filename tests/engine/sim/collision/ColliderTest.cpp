/*
 * Checks collisions between spheres, lines and hulls, the sweep that catches fast bodies, and the
 * triangle tree behind the hulls. The fixture writes small mesh files, and its helpers spawn a
 * sim, give it a collider and refresh that collider, so that positions can be written as small
 * local numbers. Collide asks both sims of a pair and demands the same answer, and Touch compares
 * the contact with an expected point and normal. The tree is tested against plain searches of
 * every triangle, and the last test reads the recorded debug drawing.
 */
#include "engine/sim/collision/ColliderUtils.h"
#include "engine/sim/collision/HullCollider.h"
#include "engine/sim/collision/LineCollider.h"
#include "engine/utils/geometry/BoundingCylinder.h"
#include "engine/utils/geometry/Transform.h"
#include "engine/utils/maths/Random.h"
#include "tests/engine/sim/SimFixture.h"
#include "tools/writers/LWOWriter.h"

namespace {

// Both vectors are in the local frame of the fixture, and the normal points towards the first sim
// of the pair.
struct Contact {
    FcVector point;
    FcVector normal;
};

/// Everything is placed, and every contact is read, in a frame that is turned and far from the origin.
class ColliderTest : public SimFixture {
protected:
    ColliderTest() {
        // The sizes are half extents: the box reaches from -10 to 10 on each axis, and the wall is
        // only 0.2 thick. The shard is a single triangle in the plane y = 0.
        WriteFile("box.lwo", FWriteBoxLWO({10, 10, 10}));
        WriteFile("crate.lwo", FWriteBoxLWO({1, 1, 1}));
        WriteFile("wall.lwo", FWriteBoxLWO({200, 200, 0.1f}));
        const FcVector corners[] = {{-2, 0, -2}, {0, 0, 2}, {2, 0, -2}};
        WriteFile("shard.lwo", FWriteLWO(corners, {{0, 1, 2}}));
        // At a distance of 1e9 neighbouring single-precision numbers are 64 apart, so a collider
        // that put world positions into floats would lose the whole scene.
        m_frame.SetPosition({1e9, -1e9, 1e9});
        m_frame.SetOrientation(FcUnitQuaternion::FromEulerAngles(0.3f, 1.1f, -2));
    }

    TestSim& Sphere(const FcVector& position, float radius) {
        TestSim& sim = Spawn(m_frame.PointToWorld(position), 100, radius);
        sim.SetOrientation(m_frame.Orientation());
        // The collider is refreshed after the turn, so that it works with the final placing.
        sim.Collider()->Update();
        return sim;
    }
    TestSim& Line(const FcVector& position, float length) {
        // The sphere's radius is the absolute length, so it encloses the line whichever way it
        // runs. A negative length points the line towards negative z.
        return Reshape(Sphere(position, std::abs(length)), std::make_unique<FcLineCollider>(length));
    }
    // The default radius of 20 leaves room for the box, whose corners lie sqrt(300), about 17.3,
    // from its centre.
    TestSim& Hull(const FcVector& position, const FcString& name, float radius = 20) {
        TestSim& sim = Sphere(position, radius);
        return Reshape(sim, FiCollider::Create(&sim, "collision_hull:/" + name));
    }

    /// The normal points towards `a`, whichever of the two is asked.
    std::optional<Contact> Collide(const FiSim& a, const FiSim& b) const {
        FcDoubleVector point, mirror_point;
        FcVector normal, mirror_normal;
        const bool hit = a.IsCollidingWith(b, point, normal);
        EXPECT_EQ(b.IsCollidingWith(a, mirror_point, mirror_normal), hit);
        if (!hit)
            return std::nullopt;
        // The raw normal must be the same in both orders, not reversed; CollisionOrderedNormal
        // then turns it to suit the order of a and b.
        EXPECT_TRUE(IsNear(mirror_normal, normal, 1e-3f));
        return Contact{m_frame.PointToLocal(point),
                       m_frame.DirectionToLocal(FiSim::CollisionOrderedNormal(a, b, normal))};
    }

    testing::AssertionResult Touch(const FiSim& a, const FiSim& b, const Contact& expected) const {
        const std::optional<Contact> contact = Collide(a, b);
        if (!contact)
            return testing::AssertionFailure() << "no contact";
        const testing::AssertionResult at_point = IsNear(contact->point, expected.point, 1e-3f);
        // A wrong point is reported before the normal is looked at, so the failure message belongs
        // to the first mismatch.
        return at_point ? IsNear(contact->normal, expected.normal, 1e-3f) : at_point;
    }

    const FiSim& Frame() const { return m_frame; }

private:
    static TestSim& Reshape(TestSim& sim, std::unique_ptr<FiCollider> collider) {
        // The old collider is released before the new one is attached, and the new one has to be
        // refreshed before its first use.
        sim.DetachCollider().reset();
        sim.AttachCollider(std::move(collider));
        sim.Collider()->Update();
        return sim;
    }

    TestSim& m_frame = *new TestSim;
};

/// Separate triangles scattered through a cube.
FtBytes TriangleSoup(FcRandom& random, uint16_t count) {
    std::vector<FcVector> points;
    std::vector<std::vector<uint16_t>> polygons;
    // Every triangle has its own three points, so the index moves on by 3. It is 16 bits wide,
    // which limits count to 21845.
    for (uint16_t first = 0; first < 3 * count; first += 3) {
        const FcVector direction = random.UnitVector();
        const FcVector centre = direction * random.Float(0, 10);
        for (int corner = 0; corner < 3; ++corner)
            points.push_back(centre + random.UnitVector() * 2);
        polygons.push_back({first, uint16_t(first + 1), uint16_t(first + 2)});
    }
    return FWriteLWO(points, polygons);
}

}  // namespace

TEST_F(ColliderTest, SpheresMeetHalfwayThroughTheirOverlap) {
    TestSim& small = Sphere({0, 0, 0}, 1);
    // The small sphere reaches x = 1 and the large one begins at x = 0, so the middle of the
    // overlap is 0.5. Swapping the arguments, as in the next line, makes the normal point towards
    // the large one.
    EXPECT_TRUE(Touch(small, Sphere({3, 0, 0}, 3), {{0.5f, 0, 0}, {-1, 0, 0}}));
    EXPECT_TRUE(Touch(Sphere({0, 3, 0}, 3), small, {{0, 0.5f, 0}, {0, 1, 0}}));
    // The centres are sqrt(18), about 4.24, apart, just over the 4 that the radii add up to.
    EXPECT_FALSE(Collide(small, Sphere({3, 3, 0}, 3)));
}

TEST_F(ColliderTest, ALineMeetsASphereOnEitherSideOfItsStart) {
    // Sideways each axis counts alone: at (0.9, 0.9, 5) the centre is 1.27 from the line and still
    // hits, while 1.1 on one axis misses. The far end is stricter than the start: 0.9 aside and
    // 0.9 past the end misses, but the same offset before the start hits.
    const struct {
        float length;
        FcVector centre;
        bool hit;
    } cases[] = {
        {10, {0, 0, 5}, true},         {10, {0.9f, 0.9f, 5}, true},    {10, {1.1f, 0, 5}, false},
        {10, {0.9f, 0, -0.9f}, true},  {10, {0, 0, -1.1f}, false},     {10, {0, 0, 10.9f}, true},
        {10, {0.9f, 0, 10.9f}, false}, {10, {0.9f, 0.9f, 9.9f}, true}, {-10, {0, 0, -5}, true},
        {-10, {0, 0, 5}, false},       {-10, {0, 0, -10.9f}, true},    {-10, {0.9f, 0, -10.9f}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Collide(Line({}, c.length), Sphere(c.centre, 1)).has_value(), c.hit) << c.length << c.centre;

    // The contact lies one radius before the point nearest the centre, at z = 6 - 4 = 2. The
    // normal runs from the centre to it: (-3, 0, -4) / 5.
    EXPECT_TRUE(Touch(Line({}, 10), Sphere({3, 0, 6}, 4), {{0, 0, 2}, {-0.6f, 0, -0.8f}}));
    EXPECT_FALSE(Collide(Line({}, 10), Line({}, 10)));
}

TEST_F(ColliderTest, ALineHitsTheFirstFaceOfAHullFromOutside) {
    const TestSim& box = Hull({}, "box");
    const Contact entry{{2, 3, -10}, {0, 0, -1}};
    EXPECT_TRUE(Touch(Line({2, 3, -15}, 40), box, entry));
    // This line covers the same span as the one above, z = -15 to 25, and reports the same face
    // although it starts at the other end.
    EXPECT_TRUE(Touch(Line({2, 3, 25}, -40), box, entry));
    EXPECT_FALSE(Collide(Line({11, 3, -15}, 40), box));
    // It ends at z = -30, well short of the face at -10.
    EXPECT_FALSE(Collide(Line({0, 0, -50}, 20), box));

    TestSim& shard = Hull({}, "shard");
    // The angle serves twice: as the starting height, 1.57 above or below the triangle, and as the
    // turn that points the line at it. Both lines are long enough to cross, so the side they come
    // from decides.
    for (const float pitch : {kHalfPi, -kHalfPi}) {
        TestSim& line = Line({0, pitch, 0}, 5);
        line.SetOrientation(Frame().Orientation() * FcUnitQuaternion::FromEulerAngles(0, pitch, 0));
        EXPECT_EQ(Collide(line, shard).has_value(), pitch > 0) << "a triangle has one side";
    }
}

TEST_F(ColliderTest, ALineFindsItsCrossingInsideATriangleWithANearlyUprightEdge) {
    // The first edge leans by far less than a millimetre, yet enough to spoil a division by its sideways part.
    const FcVector corners[] = {{0, 0, 0}, {5e-8f, 10, 0}, {10, 0, 0}};
    WriteFile("sliver.lwo", FWriteLWO(corners, {{0, 1, 2}}));
    const TestSim& sliver = Hull({}, "sliver");
    // The triangle covers x + y < 10, and the largest sum here is 7.5, so all twelve lines must
    // hit.
    for (const float x : {0.6f, 0.9f, 2.5f, 4.f}) {
        for (const float y : {0.5f, 0.8f, 3.5f}) {
            EXPECT_TRUE(Collide(Line({x, y, -5}, 10), sliver)) << x << ", " << y;
        }
    }
}

TEST_F(ColliderTest, ASphereMustReachAHullsTrianglesButTouchesItsBoundingSphere) {
    const TestSim& box = Hull({}, "box");
    const float bounds = std::sqrt(300.f);
    // The sphere reaches in to x = 9, past the face at 10, so there is a hit. The point, however,
    // is halfway between 9 and the bounding sphere's 17.32, which gives about 13.16.
    EXPECT_TRUE(Touch(Sphere({11, 0, 0}, 2), box, {{(9 + bounds) / 2, 0, 0}, {1, 0, 0}}));
    // Reaching x = 11 is inside the bounding sphere but touches no triangle.
    EXPECT_FALSE(Collide(Sphere({13, 0, 0}, 2), box));
}

TEST_F(ColliderTest, ASimMayAcceptItsBoundingSphereAsTheCollision) {
    // The sphere below reaches x = 17, inside the bounds of 17.32 but far from the face at 10, so
    // the hit comes from this flag alone.
    struct ShieldedSim : TestSim {
        FcFlags OnCollider(FcFlags) const override { return kAcceptBoundingSphere; }
    } shielded;
    shielded.SetPosition(Frame().Position());
    shielded.AttachCollider(FiCollider::Create(&shielded, "collision_hull:/box"));
    EXPECT_TRUE(Collide(Sphere({19, 0, 0}, 2), shielded));
}

TEST_F(ColliderTest, HullsMeetOnTheFaceOfTheLargerOne) {
    const TestSim& box = Hull({}, "box");
    for (const char* name : {"crate", "shard"}) {
        SCOPED_TRACE(name);
        // The crate spans x = 9.5 to 11.5 here and so crosses the face at 10. Moved to 12.5 it
        // starts at 11.5 and misses.
        const std::optional<Contact> contact = Collide(Hull({10.5f, 5, -3}, name), box);
        ASSERT_TRUE(contact);
        // Across the face the point may lie anywhere within the small hull's reach, hence the
        // loose bound; along x it must be on the face itself.
        EXPECT_TRUE(IsNear(contact->point, {10, 5, -3}, 1.5f));
        EXPECT_NEAR(contact->point.x, 10, 1e-3);
        EXPECT_TRUE(IsNear(contact->normal, {1, 0, 0}, 1e-3f));
        EXPECT_FALSE(Collide(Hull({12.5f, 5, -3}, name), box));
    }
}

TEST_F(ColliderTest, AFastSphereOrHullDoesNotPassThroughAThinHull) {
    TestSim& wall = Hull({}, "wall", 300);
    // With no inertia on either body, the impact should show up only as a rebound in z at half the
    // speed: 500 comes back as -250.
    wall.SetMass(0);
    wall.SetMomentOfInertia(FcMatrix3x3() * 0);
    // The aims include the middle of the wall, which lies on the edge between the two triangles of
    // its face, and a spot 1 from its rim. The velocities run from slow to far more than the
    // wall's thickness per frame, in both directions and at a slant.
    const struct {
        FcVector aim, velocity;
    } cases[] = {
        {{50, 20, 0}, {0, 0, 500}},   {{50, 20, 0}, {0, 0, -500}}, {{0, 0, 0}, {0, 0, 500}},
        {{-70, 70, 0}, {0, 0, 25}},   {{10, -5, 0}, {0, 0, 2500}}, {{30, 30, 0}, {900, -400, 300}},
        {{199, 0, 0}, {0, 0, -1000}},
    };
    for (const auto& c : cases) {
        // The fractions change where the last step before the wall ends. A whole 3 puts the centre
        // exactly in the wall after three frames, while 3.99 stops it barely short.
        for (const float frames_away : {3.f, 3.01f, 3.5f, 3.99f}) {
            const FcVector start = c.aim - c.velocity * (frames_away * kFrameSeconds);
            for (const bool is_hull : {false, true}) {
                SCOPED_TRACE(testing::Message() << start << (is_hull ? " hull" : " sphere"));
                TestSim& shot = is_hull ? Hull(start, "crate", 2) : Sphere(start, 2);
                shot.SetMomentOfInertia(FcMatrix3x3() * 0);
                shot.SetVelocity(Frame().DirectionToWorld(c.velocity));
                Tick(8);
                EXPECT_NEAR(Frame().DirectionToLocal(shot.Velocity()).z, -c.velocity.z / 2, 0.1f);
                // The product is positive only while the shot is still on the side it came from.
                EXPECT_GT(Frame().PointToLocal(shot.Position()).z * start.z, 0);
                // Removed so that the next shot does not run into it.
                shot.Destroy();
            }
        }
    }
}

TEST_F(ColliderTest, ASweepLooksOneStepAheadAndTouchesAtTheNoseOfTheSmallerBody) {
    const TestSim& wall = Hull({}, "wall", 300);
    for (TestSim* shot : {&Sphere({50, 20, -110}, 2), &Hull({50, 20, -110}, "crate", 2)}) {
        // The shot moves 50 at a time. From -60 the next step ends at -10, short of the wall; from
        // -10 it would cross it, so the hit is reported there; at 40 the wall lies behind and no
        // longer counts.
        shot->SetPosition(Frame().PointToWorld({50, 20, -60}));
        EXPECT_FALSE(Collide(*shot, wall));
        shot->SetPosition(Frame().PointToWorld({50, 20, -10}));
        // The radius is read from the collider because it differs: 2 for the sphere, sqrt(3) for
        // the crate.
        EXPECT_TRUE(Touch(*shot, wall, {{50, 20, -10 + shot->Collider()->Radius()}, {0, 0, -1}}));
        shot->SetPosition(Frame().PointToWorld({50, 20, 40}));
        EXPECT_FALSE(Collide(*shot, wall));
    }
}

TEST_F(ColliderTest, AChildMovesAsFastAsItsRoot) {
    TestSim& root = Sphere({}, 100);
    const TestSim& child = SpawnChild(root);
    root.SetVelocity({50, 0, 0});
    Tick();

    FcVector step;
    // The step of 5 is small for a root of radius 100 but counts as fast for the child, which has
    // no velocity of its own set and must take the step from its root.
    EXPECT_FALSE(root.Collider()->FastMoving(step));
    EXPECT_TRUE(child.Collider()->FastMoving(step));
    EXPECT_TRUE(IsNear(step, {5, 0, 0}));
}

TEST_F(ColliderTest, AHullWithoutTrianglesIsASphereOfTheSimsRadius) {
    WriteFile("junk.lwo", "not an object");
    for (const char* name : {"missing", "junk", "bad*name"}) {
        TestSim& hull = Hull({}, name, 1);
        // Changed after the collider was made: the substitute sphere must follow the sim's present
        // radius of 5, not the 1 it started with.
        hull.SetRadius(5);
        // The hull reaches x = 5 and the sphere comes in to 4, so they meet at 4.5.
        EXPECT_TRUE(Touch(Sphere({6, 0, 0}, 2), hull, {{4.5f, 0, 0}, {1, 0, 0}})) << name;
        EXPECT_TRUE(Collide(Line({0, 0, -10}, 6), hull)) << name;
        EXPECT_TRUE(Collide(Hull({5, 0, 0}, "crate"), hull)) << name;
    }
}

TEST_F(ColliderTest, ACloneSharesTheMeshAndKeepsTheScale) {
    auto& hull = *FCast<FcHullCollider>(Hull({}, "crate").Collider());
    hull.SetScale(2);
    // Setting the scale replaces the old one. If it multiplied, the radius would be 4 * sqrt(3)
    // instead of 2 * sqrt(3).
    hull.SetScale(2);
    const auto clone = FClone(hull);
    EXPECT_FLOAT_EQ(clone->Radius(), 2 * std::sqrt(3.f));
    EXPECT_EQ(clone->Mesh(), hull.Mesh());
    // The copy belongs to no sim until it is attached, and neither does the sphere collider inside
    // it.
    EXPECT_FALSE(clone->Sim() || clone->SphereCollider().Sim());
}

TEST_F(ColliderTest, TrianglesWithOneCentreShareALeaf) {
    const FcVector points[] = {{-1, 0, -1}, {0, 0, 2}, {1, 0, -1}};
    // The four triangles use the same three corners, one of them in reverse, so no split by centre
    // can part them. The tree has to stop dividing and still return all four.
    WriteFile("stack.lwo", FWriteLWO(points, {{0, 1, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}}));
    const FcHullMesh* mesh = Resources().Load<FcHullMesh>("collision_hull:/stack");
    EXPECT_EQ(mesh->Search(FcBoundingSphere({}, 1)).Count(), 4);
}

TEST_F(ColliderTest, TheTreeFindsWhatASearchOfEveryTriangleFinds) {
    // The fixed seed gives the same triangles on every run.
    FcRandom random(5);
    WriteFile("a.lwo", TriangleSoup(random, 200));
    WriteFile("b.lwo", TriangleSoup(random, 60));
    const FcHullMesh& a = *Resources().Load<FcHullMesh>("collision_hull:/a");
    const FcHullMesh& b = *Resources().Load<FcHullMesh>("collision_hull:/b");

    // Collects the expected triangles by testing every bounding sphere in turn. The list must not
    // be empty, or an empty search result would pass; the order of the results does not matter.
    const auto expect_same_triangles = [&](const auto& shape) {
        std::vector<uint32_t> expected;
        for (uint32_t i = 0; i < a.TriangleCount(); ++i) {
            if (a.BoundingSpheres()[i].IsIntersecting(shape))
                expected.push_back(i);
        }
        EXPECT_FALSE(expected.empty());
        const FcArray<uint32_t>& found = a.Search(shape);
        EXPECT_THAT(std::vector(found.begin(), found.end()), testing::UnorderedElementsAreArray(expected));
    };
    expect_same_triangles(FcBoundingSphere({3, -2, 1}, 2));
    expect_same_triangles(FcBoundingCylinder(FcLine({-20, 1, 0}, {20, 3, 2}), 0));

    FcTransform transform;
    transform.SetRotation(Frame().OrientationMatrix());
    transform.SetTranslation({3, 0, 1});
    // The transform places b in the frame of a, and each pair holds the triangle of a first. The
    // result may contain pairs that do not cut, but every pair that does must be there exactly
    // once.
    const auto& pairs = a.Intersection(b, transform);
    int cutting = 0;
    for (uint32_t j = 0; j < b.TriangleCount(); ++j) {
        const FcTriangle moved = b.TriangleMesh().Triangle(j).Transformed(transform.Matrix());
        for (uint32_t i = 0; i < a.TriangleCount(); ++i) {
            if (moved.IsIntersecting(a.TriangleMesh().Triangle(i))) {
                ++cutting;
                EXPECT_EQ(std::ranges::count(pairs, FcSpacePartition::tPair{i, j}), 1);
            }
        }
    }
    EXPECT_GT(cutting, 10);
    // With 200 and 60 triangles there are 12000 possible pairs, so fewer than 2400 may be
    // returned. Listing every pair would pass the check above but fail here.
    EXPECT_LT(pairs.Count(), a.TriangleCount() * b.TriangleCount() / 5);
}

TEST_F(ColliderTest, TwoPlanesMeetInALine) {
    const FcPlane floor({0, 1, 0}, -2);
    FcLine line;
    // The floor is y = 2. Put into 0.6x + 0.8y = 4, that gives x = 4. The direction is the cross
    // product of the two normals and is not brought to unit length, hence -0.6.
    ASSERT_TRUE(FcColliderUtils::IsIntersecting(floor, FcPlane({0.6f, 0.8f, 0}, -4), line));
    EXPECT_TRUE(IsNear(line.Origin(), {4, 2, 0}));
    EXPECT_TRUE(IsNear(line.Segment(), {0, 0, -0.6f}));
    // Opposite normals still mean parallel planes, which share no line.
    EXPECT_FALSE(FcColliderUtils::IsIntersecting(floor, FcPlane({0, -1, 0}, 7), line));
}

TEST_F(ColliderTest, DebugDrawingShowsAHullOnlyInFrontOfTheCamera) {
    FiCollider& hull = *Hull({}, "box").Collider();
    Engine().SetPinholeCamera({}, FcVector::AxisZ(), FcVector::AxisY(), 0);
    // Drawing is relative to the focus and the camera looks along positive z. With the focus 100
    // beyond the hull, the hull lies at z = -100, behind the camera; the second focus puts it at
    // 100, in front.
    world->SetGraphicsFocus(Frame().Position() + FcDoubleVector(0, 0, 100));
    hull.DebugRender();
    EXPECT_TRUE(Draws().empty());

    world->SetGraphicsFocus(Frame().Position() - FcDoubleVector(0, 0, 100));
    hull.DebugRender();
    ASSERT_EQ(Draws().size(), 4) << "two circles, the triangles and their normals";
    // A box has 12 triangles: three vertices each for the faces, then two each for the lines that
    // show the normals.
    EXPECT_EQ(Draws()[2].vertices.size(), 12 * 3);
    EXPECT_EQ(Draws()[2].state.world.Translation(), FcVector(0, 0, 100));
    EXPECT_EQ(Draws()[3].vertices.size(), 12 * 2);
}
