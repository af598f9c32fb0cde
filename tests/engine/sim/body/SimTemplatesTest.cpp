/*
 * Checks how sims and subsims are built from ini templates, copied from cached prototypes, and
 * carried through archives. The fixture writes a small set of templates and one scene, and the
 * tests create sims from them by request string, before or after the caches exist, and compare the
 * results. Errors are read from the last debug error and the trace, and leftovers are found
 * through object IDs, worldless sims and instance counts. IDs are taken before anything is
 * deleted, because pointers to sims, subsims and prototypes do not survive it.
 */
#include "engine/graphics/scene/SceneNode.h"
#include "engine/sim/body/Errors.h"
#include "engine/sim/body/TemplateReader.h"
#include "engine/sim/collision/Collider.h"
#include "engine/sim/collision/SphereCollider.h"
#include "engine/utils/archive/BitArchive.h"
#include "tests/engine/sim/SimFixture.h"
#include "tests/support/TraceCapture.h"

namespace {

// The tests below count on these two poses: dock stands at (0, 0, 20) with a quarter turn,
// hardpoint at (3, 0, 0) without one. The scene serves both as avatar and as setup scene.
constexpr const char* kSetupScene = R"(LWSC
1
FramesPerSecond 30
AddNullObject dock
ObjectMotion (unnamed)
9
1
0 0 20 90 0 0 1 1 1
0 0 0 0 0
EndBehavior 1
AddNullObject hardpoint
ObjectMotion (unnamed)
9
1
3 0 0 0 0 0 1 1 1
0 0 0 0 0
EndBehavior 1
)";

constexpr const char* kAvatar = "[Avatar]\nname = lws:/setup\n";

/// An archive that can hold objects, which need a class map ahead of them.
class ObjectArchive : public FcBitArchive {
public:
    using FcBitArchive::FcBitArchive, FcArchive::LoadClassMap, FcArchive::StoreClassMap;
};

class SimTemplatesTest : public SimFixture {
protected:
    /// Stores the world in an archive and loads it again in its place.
    void ReloadWorld() {
        // The class map is complete only after the objects, and is read before them.
        FcWorld* original = world.get();
        ObjectArchive out(FcArchive::eMode::Store);
        out << original;
        const uint32_t object_bytes = out.ByteCount();
        out.StoreClassMap();
        std::vector<uint8_t> bytes(out.Bytes(), out.Bytes() + out.ByteCount());
        // Turns objects-then-map into map-then-objects. The cut falls on a whole byte, so the map
        // has to begin on one.
        std::ranges::rotate(bytes, bytes.begin() + object_bytes);

        ObjectArchive in(FcArchive::eMode::Load);
        in.SetBits(bytes.data(), bytes.size() * 8);
        in.LoadClassMap();
        FcWorld* loaded = nullptr;
        in << loaded;
        world.reset(loaded);
    }

    // A ship starts with mass 50, which heavy doubles to 100, and its pod adds 10, making 110. The
    // pod of radius 2 at distance 20 stretches the bounds to 22. Entries that name a missing
    // template are skipped, whereas the absent template[2] ends the list of children, so the pod
    // at index 3 is never made.
    SimTemplatesTest() {
        WriteFile("setup.lws", kSetupScene);
        WriteFile("gun.ini", std::string("[Class]\nname = FcSubsim\n") + kAvatar);
        WriteFile("heavy.ini", "[Modifiers]\nmass = *2\n");
        TestSim::WriteTemplate("pod", 10, 2);
        TestSim::WriteTemplate("ship", 50, 5, FcString(kAvatar) + R"([Modifiers]
template[0] = ini:/missing
template[1] = ini:/heavy
[SetupScene]
name = lws:/setup
[Children]
template[0] = ini:/missing
template[1] = ini:/pod
null[1] = dock
template[3] = ini:/pod
[Subsims]
template[0] = ini:/gun
null[0] = hardpoint
)");
    }

    // Sims and subsims have separate caches, and a cached ship relies on both. Until this is
    // called, a template is built anew for each request.
    static void CreateCaches() {
        FiSim::CreateCache();
        FcSubsim::CreateCache();
    }
};

}  // namespace

TEST_F(SimTemplatesTest, ATemplateGivesTheSameSimCachedAndUncached) {
    const auto direct = FiSim::Create("ini:/ship");
    CreateCaches();
    const auto cloned = FiSim::Create("ini:/ship");

    for (const FiSim* ship : {direct.get(), cloned.get()}) {
        ASSERT_TRUE(ship && ship->Avatar());
        EXPECT_EQ(ship->TemplateName(), "ini:/ship");
        EXPECT_EQ(ship->Mass(), 110);
        // Compared with the uncached ship instead of a number, since what matters is that cloning
        // changes nothing.
        EXPECT_EQ(ship->MomentOfInertia(), direct->MomentOfInertia());
        EXPECT_EQ(ship->BoundsRadius(), 22);
        // A clone's collider must point to the clone; one that still pointed to the prototype
        // would report hits for the wrong sim.
        EXPECT_EQ(ship->Collider()->Sim(), ship);

        ASSERT_EQ(ship->ChildCount(), 1) << "a bad child is left out, and a gap ends the list";
        EXPECT_TRUE(IsAt(ship->Children()[0]->Position(), {0, 0, 20}));
        EXPECT_TRUE(IsNear(ship->Children()[0]->Orientation(), QuarterTurn()));

        ASSERT_EQ(ship->SubsimArray().Count(), 1);
        const FcSubsim& gun = *ship->SubsimArray()[0];
        EXPECT_EQ(gun.Sim(), ship);
        EXPECT_EQ(gun.Position(), FcVector(3, 0, 0));
        ASSERT_TRUE(gun.Avatar());
        // The gun's avatar has to sit at the mount as well, not only the gun itself.
        EXPECT_EQ(gun.Avatar()->Position(), FcVector(3, 0, 0));
    }
}

TEST_F(SimTemplatesTest, ABadTemplateGivesItsErrorAndLeavesNothingBehind) {
    // Writes a template that has nothing but a class name and returns its request string. The
    // files come into being while the table below is built.
    const auto named = [](const FcString& file, const char* class_name) {
        WriteFile(std::string(file.View()) + ".ini", std::string("[Class]\nname = ") + class_name);
        return "ini:/" + file;
    };
    // In the last case the first child is sound and already built when the null of the second
    // cannot be found, so the failure has to clean up a half-finished family.
    const std::pair<FcString, uint32_t> cases[] = {
        {"ini:/missing", SimError::kSimTemplateNotFound},
        {named("nameless", ""), SimError::kNotASimClass},
        {named("group", "FcGroup"), SimError::kNotASimClass},
        {named("abstract", "FiSim"), SimError::kSimNotCreated},
        {TestSim::WriteTemplate("no_scene", 1, 1, "[SetupScene]\nname = lws:/missing"), SimError::kSimNotLoaded},
        {TestSim::WriteTemplate("no_avatar", 1, 1, "[Avatar]\nname = lws:/missing"), SimError::kSimNotLoaded},
        {TestSim::WriteTemplate("no_null", 1, 1,
                                "[Children]\ntemplate[] = ini:/ship\ntemplate[] = ini:/ship\nnull[1] = x"),
         SimError::kSimNotLoaded},
    };
    for (const auto& [request, error] : cases) {
        SCOPED_TRACE(request.CString());
        const TraceCapture trace(kTraceWarning);
        EXPECT_EQ(FiSim::Create(request), nullptr);
        EXPECT_EQ(FDebugLastError(), error);
        // A result of true would mean that the failed creation had left a sim outside any world.
        EXPECT_FALSE(FcWorld::DeleteWorldlessSims());
        EXPECT_NE(trace.Text().find(request.CString()), std::string::npos) << "the log names it";
    }

    EXPECT_EQ(FcSubsim::Create("ini:/missing"), nullptr);
    EXPECT_EQ(FDebugLastError(), SimError::kSubsimTemplateNotFound);
    // The pod's template exists but names a sim class, which gives an error of its own.
    EXPECT_EQ(FcSubsim::Create("ini:/pod"), nullptr);
    EXPECT_EQ(FDebugLastError(), SimError::kNotASubsimClass);
}

TEST_F(SimTemplatesTest, ATemplateThatContainsItselfLeavesThatChildOut) {
    // The capital letter shows that the check for recursion ignores case. Outer leaves itself out
    // and keeps inner, and inner leaves out outer, which is still being built: one child, with
    // none of its own.
    TestSim::WriteTemplate("outer", 1, 1, "[Children]\ntemplate[] = ini:/Outer\ntemplate[] = ini:/inner");
    TestSim::WriteTemplate("inner", 1, 1, "[Children]\ntemplate[] = ini:/outer");
    const auto direct = FiSim::Create("ini:/outer");
    CreateCaches();
    const auto cloned = FiSim::Create("ini:/outer");

    for (const FiSim* sim : {direct.get(), cloned.get()}) {
        ASSERT_EQ(sim->ChildCount(), 1);
        EXPECT_EQ(sim->Children()[0]->ChildCount(), 0);
    }
}

TEST_F(SimTemplatesTest, PrototypesAreSharedAndLiveExactlyAsLongAsTheCache) {
    // Without a cache there is nowhere to keep a prototype, so nothing is returned.
    EXPECT_EQ(FiSim::Preload("ini:/ship"), nullptr);
    CreateCaches();
    const FiSim* prototype = FiSim::Preload("ini:/ship");
    ASSERT_TRUE(prototype);
    // Case and the direction of the slash do not matter: both spellings must lead to the same
    // object, or the cache would hold it twice.
    EXPECT_EQ(FiSim::Prototype("INI:\\Ship"), prototype);
    EXPECT_FALSE(FcWorld::DeleteWorldlessSims());

    // The child's ID shows whether the whole prototype went with the cache, children included, and
    // not just its root.
    const uint32_t child_id = prototype->Children()[0]->ID();
    FiSim::DestroyCache();
    EXPECT_FALSE(FObjectExists(child_id));
    EXPECT_EQ(FiSim::Prototype("ini:/ship"), nullptr);
}

TEST_F(SimTemplatesTest, PrototypesBuiltWithoutAvatarsAreRebuiltOnceAvatarsLoad) {
    CreateCaches();
    {
        // Within this scope ships are built without avatars, and so is the prototype in the cache.
        // Once the session is gone, the next request must not simply copy that bare prototype.
        const FakeSession session(FakeSession::kServer);
        const auto ship = FiSim::Create("ini:/ship");
        EXPECT_TRUE(ship->IsSimFlagSet({FiSim::kAvatarPending, FiSim::kAlwaysInteresting}));
        EXPECT_FALSE(ship->Avatar() || ship->SubsimArray()[0]->Avatar());
    }
    const auto ship = FiSim::Create("ini:/ship");
    ASSERT_TRUE(ship->Avatar() && ship->SubsimArray()[0]->Avatar());

    // The reload must delete the avatar it replaces; a new one alone would not show that.
    const uint32_t old_avatar = ship->Avatar()->ID();
    ship->ReloadAvatar();
    EXPECT_TRUE(ship->Avatar());
    EXPECT_FALSE(FObjectExists(old_avatar));
}

TEST_F(SimTemplatesTest, APrototypeHeldAcrossItsRebuildStaysValidUntilTheCacheGoes) {
    CreateCaches();
    // Switching the loading off and on again makes the second request rebuild each prototype. The
    // first ones have to stay alive, since callers may hold plain pointers to them.
    FiSim::SetAvatarLoading(false);
    const FiSim* early = FiSim::Prototype("ini:/ship");
    const FcSubsim* early_gun = FcSubsim::Prototype("ini:/gun");
    FiSim::SetAvatarLoading(true);
    const FiSim* late = FiSim::Prototype("ini:/ship");
    const FcSubsim* late_gun = FcSubsim::Prototype("ini:/gun");
    ASSERT_TRUE(early && late && early_gun && late_gun);
    EXPECT_NE(late, early);
    EXPECT_NE(late_gun, early_gun);
    EXPECT_TRUE(late->Avatar() && late_gun->Avatar());
    EXPECT_FALSE(FcWorld::DeleteWorldlessSims()) << "a replaced prototype is still a prototype";

    // Whoever kept the first one, as a gun keeps its round, goes on copying it.
    EXPECT_EQ(FClone(*early)->Mass(), 110);
    // The early gun was built without an avatar, and its clones stay without one: the rebuild
    // makes a new object and does not alter the old.
    EXPECT_EQ(FClone(*early_gun)->Avatar(), nullptr);

    const uint32_t early_child = early->Children()[0]->ID();
    // Replaced prototypes belong to the cache too and must go with it, which the early ship's
    // child proves.
    FiSim::DestroyCache();
    EXPECT_FALSE(FObjectExists(early_child));
}

TEST_F(SimTemplatesTest, SetSubsimReplacesAppendsOrChangesNothing) {
    const auto ship = FiSim::Create("ini:/ship");
    const uint32_t old_gun = ship->SubsimArray()[0]->ID();

    // Neither failure may touch the present gun: the template is missing, or index 2 would leave a
    // gap after the single subsim at index 0.
    EXPECT_FALSE(ship->SetSubsim(0, "ini:/missing", ""));
    EXPECT_FALSE(ship->SetSubsim(2, "ini:/gun", ""));
    EXPECT_TRUE(FObjectExists(old_gun));

    // An index below the count replaces, one equal to the count appends. An unknown null is no
    // failure; the subsim is attached all the same.
    EXPECT_TRUE(ship->SetSubsim(0, "ini:/gun", "dock"));
    EXPECT_TRUE(ship->SetSubsim(1, "ini:/gun", "no such null"));
    EXPECT_FALSE(FObjectExists(old_gun));
    ASSERT_EQ(ship->SubsimArray().Count(), 2);
    EXPECT_TRUE(IsAt(ship->SubsimArray()[0]->WorldPosition(), {0, 0, 20}));
    EXPECT_TRUE(ship->IsSubsim(ship->SubsimArray()[0]) && ship->IsSubsim(ship->SubsimArray()[1]));
}

TEST_F(SimTemplatesTest, SetSubsimReplacesTheRightOneOnASimThatReordersThem) {
    struct ShufflingSim : TestSim {
        // Reversing turns [a, b] into [b, a], so an index taken before this call may name the
        // wrong subsim after it. The one to remove has to be known by identity.
        void OnDetachSubsim(FcSubsim&) override { std::ranges::reverse(SubsimArray()); }
    } ship;
    ship.AddSubsim(new FcSubsim);
    ship.AddSubsim(new FcSubsim);
    const uint32_t replaced = ship.SubsimArray()[0]->ID();
    const uint32_t kept = ship.SubsimArray()[1]->ID();

    EXPECT_TRUE(ship.SetSubsim(0, "ini:/gun", ""));
    EXPECT_FALSE(FObjectExists(replaced));
    // The kept subsim moves to the front and the new one goes behind it, so index 0 does not hold
    // the replacement here.
    EXPECT_EQ(ship.SubsimArray()[0]->ID(), kept);
    EXPECT_EQ(ship.SubsimArray()[1]->TemplateName(), "ini:/gun");
}

TEST_F(SimTemplatesTest, ASubsimDrawsItsAxesAtItsMount) {
    const auto ship = FiSim::Create("ini:/ship");
    ship->SetPosition({0, 7, 0});
    ship->SetOrientation(QuarterTurn());
    ship->UpdateAvatar();
    ship->SubsimArray()[0]->DebugRender();

    ASSERT_EQ(Draws().size(), 3);
    // The quarter turn takes z to x and x to -z. The mount (3, 0, 0) thus lands at (0, 7, -3), and
    // a unit step along the gun's own z ends at (1, 7, -3).
    EXPECT_TRUE(IsNear(FcVector::AxisZ() * Draws()[2].state.world, {1, 7, -3}));
    EXPECT_EQ(Draws()[2].vertices.back().z, 5 / 4.f);
}

TEST_F(SimTemplatesTest, AWorldSurvivesAnArchive) {
    TestSim& sim = Spawn({1e9, 2, 3}, 50, 4);
    sim.SetOrientation(QuarterTurn());
    sim.SetVelocity({1, 0, 0});
    sim.SetSimFlag(FiSim::kNeverStatic);
    sim.AddSubsim(new FcSubsim);
    sim.SubsimArray()[0]->SetPosition({0, 0, 1});

    ReloadWorld();
    ASSERT_EQ(world->SimCount(), 1);

    world->Start();
    Tick();
    const FiSim& copy = *world->Sims().Current();
    EXPECT_TRUE(copy.IsSimFlagSet(FiSim::kNeverStatic));
    EXPECT_TRUE(copy.CanCollide());
    EXPECT_EQ(copy.Collider()->Radius(), 4);
    EXPECT_EQ(copy.Collider()->Sim(), &copy);
    // The mount's z offset of 1 points along x after the quarter turn, and one tick of 0.1 seconds
    // at speed 1 adds the rest of the 1.1.
    EXPECT_TRUE(IsAt(copy.SubsimArray()[0]->WorldPosition(), {1e9 + 1.1, 2, 3}));
}

TEST_F(SimTemplatesTest, OnlyASimWithAColliderCanCollideThroughCopiesAndArchives) {
    TestSim& ball = Spawn({}, 50, 4);
    auto& bare = *new TestSim;
    world->PlaceSim(&bare, {100, 0, 0});
    EXPECT_TRUE(ball.CanCollide());
    EXPECT_FALSE(bare.CanCollide());
    EXPECT_TRUE(FClone(ball)->CanCollide());
    EXPECT_FALSE(FClone(bare)->CanCollide());

    // The collider moves from one sim to the other, and the ability to collide moves with it.
    bare.AttachCollider(ball.DetachCollider());
    EXPECT_FALSE(ball.CanCollide());
    EXPECT_TRUE(bare.CanCollide());
    // The flag overrules a collider that is present. It is archived too, so this sim cannot
    // collide after the reload either.
    bare.SetSimFlag(FiSim::kNoCollision);
    EXPECT_FALSE(bare.CanCollide());

    // Flags that claim a collider which the archive does not hold are not believed.
    ball.SetSimFlag(FiSim::kHasCollider);
    ReloadWorld();
    ASSERT_EQ(world->SimCount(), 2);
    for (const FiSim* sim : world->Sims())
        EXPECT_FALSE(sim->CanCollide()) << sim->Position();
}

TEST_F(SimTemplatesTest, ASimLoadedTwiceKeepsOnlyTheSecondCollider) {
    // The registry still reaches a lost collider, so the sanitizers would not see it go missing: count them.
    const auto colliders = [] {
        FcRegistry::Instance().FinishInstanceRegistration();
        int count = 0;
        for (auto it = FcSphereCollider::StaticClass()->InstanceIterator(); !it.IsDone(); it.Next())
            ++count;
        return count;
    };
    // Counted before the pod exists, so that colliders held elsewhere do not matter.
    const int before = colliders();
    FcTemplateReader reader("ini:/pod");
    const std::unique_ptr<FiSim> pod = reader.Instantiate<FiSim>({});
    ASSERT_TRUE(pod);
    for (int load = 0; load < 2; ++load) {
        ASSERT_TRUE(pod->Load(reader.File()));
        ASSERT_TRUE(pod->Collider());
        EXPECT_EQ(pod->Collider()->Sim(), pod.get());
        EXPECT_EQ(pod->Collider()->Radius(), 2);
        EXPECT_TRUE(pod->CanCollide());
        // The count stays at one more after the second load as well, so that load must have
        // deleted the collider of the first.
        EXPECT_EQ(colliders(), before + 1);
    }
}

TEST_F(SimTemplatesTest, AnAbsurdCountFailsTheArchive) {
    // This sim is kept out of the world, whose own list has to be empty for the first case.
    TestSim& sim = *new TestSim(1, 1);
    // Each list's count is followed by that many bits of other fields.
    const struct {
        FcObject* object;
        // Has to match what Serialise writes after the count. A field added there shifts the cut,
        // and the absurd number would land in the wrong place.
        uint32_t bits_after_count;
        std::function<bool()> is_empty;
    } cases[] = {
        {world.get(), 0, [&] { return world->SimCount() == 0; }},
        {&sim, 4 * 32, [&] { return sim.SubsimArray().IsEmpty(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.object->ClassName());
        FcBitArchive whole(FcArchive::eMode::Store);
        c.object->Serialise(whole);
        // Null references need no classes, so the map ahead of them is empty.
        ObjectArchive out(FcArchive::eMode::Store);
        out.StoreClassMap();
        // Copies everything ahead of the count and puts the huge one in its place. This works only
        // while the lists are empty, since entries would follow the count. The archive then ends,
        // so a loader that believed the number would look for over four billion entries that are
        // not there.
        out.StoreBits(whole.Bytes(), whole.BitCount() - c.bits_after_count - 32);
        uint32_t count = 0xFFFFFFF0;
        out << count;

        ObjectArchive in(FcArchive::eMode::Load);
        in.SetBits(out.Bytes(), out.BitCount());
        in.LoadClassMap();
        c.object->Serialise(in);
        EXPECT_TRUE(in.HasFailed());
        EXPECT_TRUE(c.is_empty());
    }
}
