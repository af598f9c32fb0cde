#include <gtest/gtest.h>

#include "engine/sim/world/World.h"
#include "engine/utils/diagnostics/Trace.h"
#include "game/sims/base/ThrusterSim.h"
#include "game/sims/objects/CargoPod.h"
#include "game/sims/systems/DockPort.h"
#include "game/world/system/FieldSphere.h"
#include "game/world/system/PlanetsAvatar.h"
#include "game/world/system/SimField.h"
#include "game/world/system/Station.h"
#include "tests/game/support/Bodies.h"
#include "tests/support/Graphics.h"
#include "tests/support/SteppedClock.h"

namespace {

constexpr std::chrono::milliseconds kFrame{100};

/// The active home system on the recording device, with the planets pass and the debris field, and a yard station of
/// the debris scene at its centre: a model, a spewer on its base port, and a cargo pod that docks by a port of its
/// own.
class StationApproachTest : public BodiesTest {
protected:
    StationApproachTest() {
        WriteFile("scenes/yard.lws", "LWSC\n1\n\nAddNullObject <node class=FcSceneNode>\n");
        // Stations take their models from their templates' prototypes.
        FiSim::CreateCache();
        const auto port = [](int flags) {
            return "[Class]\nname = icDockPort\n[Properties]\nhit_points = 100\ntype_flags = " + std::to_string(flags) +
                   "\n";
        };
        WriteFile("subsims/dockports/base_port.ini", port(icStation::kSpewerBaseFlag));
        WriteFile("subsims/dockports/refuel_port.ini", port(1));
        WriteFile("subsims/dockports/spewer_cargo_port_only.ini", port(2));
        WriteFile("subsims/dockports/pod_port.ini", port(2));
        WriteFile("stations/yard.ini",
                  "[Class]\nname = icStation\n[Properties]\nhit_points = 50000\nradius = 45\n"
                  "type = T_Station\n[Avatar]\nname = lws:/scenes/yard\n"
                  "[Subsims]\ntemplate[0] = ini:/subsims/dockports/base_port\n");
        WriteFile("pods/pod.ini",
                  "[Class]\nname = icCargoPod\n[Properties]\nhit_points = 50\nwidth = 2\nheight = 2\n"
                  "length = 2\n[Subsims]\ntemplate[0] = ini:/subsims/dockports/pod_port\n");
        WriteFile("sims/wreck.ini",
                  "[Class]\nname = icFieldSim\n[Properties]\nwidth = 5.78\nheight = 5.78\n"
                  "length = 5.78\nhit_points = 10\nmax_hit_points = 10\n");
        WriteFile("fields/debris.ini",
                  "[Properties]\nsim_templates[] = ini:/sims/wreck\ncount = 12\n"
                  "min_radius = 4\nmax_radius = 8\nmax_speed = 12\n");
        debris_field = std::make_unique<icDebrisField>();
        clock.StartTimers(kFrame);

        // As a system file is loaded: the model is brought in with the prototype, but the station is made bare,
        // with the ports its record adds.
        FiSim::Preload("ini:/stations/yard");
        FiSim::SetAvatarLoading(false);
        std::unique_ptr<FiSim> sim = FiSim::Create("ini:/stations/yard");
        station = FCast<icStation>(sim.get());
        EXPECT_NE(station, nullptr);
        sim.release();
        cRecord record;
        record.Byte(icStation::kSceneOffset, icStation::kDebrisScene);
        station->SetScene(icStation::kDebrisScene);
        station->SetGeographyIndexDirect(0);
        station->Load(record, nullptr);
        FiSim::SetAvatarLoading(true);
        system.AddSim(station);
        system.SetAsActiveWorld();
        system.OnBecomeActive();
        system.Start();
    }
    ~StationApproachTest() override {
        system.OnBecomeInactive();
        debris_field.reset();
        FcWorld::m_p_active_world = nullptr;
        FiSim::DestroyCache();
    }

    /// The camera and the player this far from the station, for a frame that is ticked and drawn.
    void FrameAt(double distance) {
        system.SetPlayerFocus({0, 0, -distance});
        system.SetGraphicsFocus({0, 0, -distance});
        clock.RunFrames(1, kFrame);
        // The fields tick before the world, as the client ticks them.
        debris_field->Tick();
        system.Tick();
        system.Render(nullptr);
    }

    ScopedGraphics graphics;
    SteppedClock clock;
    icPlanetsAvatar pass;
    std::unique_ptr<icDebrisField> debris_field;
    icStation* station = nullptr;
};

TEST_F(StationApproachTest, FromFarOffTheStationComesIntoTheFarPassThenIntoViewWithItsDebrisAndSpewsAPod) {
    ASSERT_TRUE(station->HasSpewer());
    const uint32_t id = station->ID();

    // Beyond the interesting range there is nothing to see yet.
    FrameAt(500e3);
    EXPECT_EQ(station->Avatar(), nullptr);
    EXPECT_EQ(station->FieldSphere(), nullptr);
    EXPECT_EQ(pass.NodeCount(), 0u);

    // Within it but beyond the rendering range the model is drawn by the far pass, and the debris lies round it.
    FrameAt(300e3);
    FrameAt(300e3);
    ASSERT_NE(station->Avatar(), nullptr);
    EXPECT_EQ(pass.NodeCount(), 1u);
    const icFieldSphere* debris = station->FieldSphere();
    ASSERT_NE(debris, nullptr);
    EXPECT_EQ(debris->Position(), station->Position());
    // The wreckage lies only round a player inside the sphere.
    EXPECT_FALSE(debris->WasInside());
    EXPECT_EQ(debris_field->ActiveSims().Count(), 0u);

    // Near, the full model is drawn by the world and leaves the far pass.
    FrameAt(1e3);
    FrameAt(1e3);
    EXPECT_EQ(pass.NodeCount(), 0u);
    EXPECT_FALSE(station->IsSimFlagSet(FiSim::kOutOfRange));
    EXPECT_FALSE(station->IsSimFlagSet(FiSim::kNoCollision));
    EXPECT_TRUE(station->FieldSphere()->WasInside());
    EXPECT_EQ(debris_field->ActivationCount(), 1u);
    ASSERT_EQ(debris_field->ActiveSims().Count(), 12u);
    for (const FiSim* wreck : debris_field->ActiveSims()) {
        EXPECT_EQ(wreck->World(), &system);
        EXPECT_LE(FDistance(wreck->Position(), FcDoubleVector(0, 0, -1e3)), 100 * 8 * iiSimField::kKeepRange);
    }

    // A pod goes out along the spine and docks at the mouth of a cargo port, marked as on the spewer (so that
    // nothing strikes it inside the station) until it docks.
    std::unique_ptr<FiSim> made = FiSim::Create("ini:/pods/pod");
    auto* pod = FCast<icCargoPod>(made.get());
    ASSERT_NE(pod, nullptr);
    made.release();
    ASSERT_TRUE(station->Spew(pod));
    EXPECT_TRUE(pod->OnSpewer());
    FrameAt(1e3);
    ASSERT_EQ(pod->World(), &system);
    EXPECT_TRUE(pod->OnSpewer());
    EXPECT_FALSE(pod->CanCollide());
    const FcDoubleVector deep = pod->Position();
    for (int frame = 0; frame < 120 && !pod->IsDocked(); ++frame)
        FrameAt(1e3);
    EXPECT_TRUE(pod->IsDocked());
    EXPECT_TRUE(pod->IsDockedTo(station, true));
    EXPECT_FALSE(pod->OnSpewer());
    EXPECT_GT(FDistance(pod->Position(), deep), 100);
    EXPECT_TRUE(FObjectExists(id));

    // A pod that docks at the mouth of an idle cargo port is taken in along the spine, marked as on the spewer
    // again, and goes when it reaches the far end.
    const uint32_t pod_id = pod->ID();
    station->OnDock(pod);
    EXPECT_FALSE(pod->IsDocked());
    EXPECT_TRUE(pod->OnSpewer());
    for (int frame = 0; frame < 120 && FObjectExists(pod_id); ++frame)
        FrameAt(1e3);
    EXPECT_FALSE(FObjectExists(pod_id));
    EXPECT_TRUE(station->IsSpewerSlotFree());
}

}  // namespace
