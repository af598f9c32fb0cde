// Renders each of the game's effects on the real graphics device, one picture apiece, so that a person can look at
// them: effects_showcase FOLDER writes FOLDER/<effect>.png. Run it under a display, or xvfb-run.

#include <array>
#include <cstdio>
#include <fstream>
#include <functional>
#include <vector>

#include "engine/graphics/nodes/LightNode.h"
#include "engine/graphics/nodes/ModelNode.h"
#include "engine/graphics/scene/SceneGraph.h"
#include "engine/resources/manager/ResourceManager.h"
#include "engine/sim/world/World.h"
#include "engine/utils/maths/Random.h"
#include "engine/utils/native/System.h"
#include "game/world/effects/CapsuleEntryBlankAvatar.h"
#include "game/world/effects/CapsuleSpaceAvatar.h"
#include "game/world/effects/CloudAvatar.h"
#include "game/world/effects/CockpitAvatar.h"
#include "game/world/effects/ElectricEffectAvatar.h"
#include "game/world/effects/FlameConeAvatar.h"
#include "game/world/effects/VisualEffects.h"
#include "tests/game/support/Png.h"
#include "tests/plugins/vidcore7/Screen.h"
#include "tests/support/Files.h"
#include "tests/support/SteppedClock.h"
#include "tests/support/TestSim.h"

namespace {

constexpr int32_t kWidth = 640;
constexpr int32_t kHeight = 480;
// 25 frames a second. A show's frame count times 0.04 is the age in seconds of the effect in its
// picture.
constexpr auto kFrame = std::chrono::milliseconds(40);

/// A world with a ship in it, its avatar the sample interceptor, seen from a camera at the graphics focus.
class Stage {
public:
    // The world is made active and given its focus before the ship joins it. Ship, light and
    // camera are then set up once, so that a show has only its effect to add. The ship is 45 units
    // ahead of the camera, turned partly away from it.
    Stage() {
        m_world.SetAsActiveWorld();
        m_world.SetGraphicsFocus({});
        m_world.AddSim(&m_ship);
        auto avatar = std::make_unique<FcSceneNode>();
        auto hull = std::make_unique<FcModelNode>();
        hull->LoadModel("model:/scenes/interceptor/interceptor");
        avatar->Adopt(std::move(hull));
        m_ship.AttachAvatar(std::move(avatar));
        PlaceShip({0, 0, 45}, FcUnitQuaternion::FromAxisAngle(FcVector::AxisY(), 2.2f));

        auto sun = std::make_unique<FcLightNode>();
        sun->SetType(FcRenderTypes::LT_Directional);
        sun->SetOrientation(FcMatrix3x3(FcUnitQuaternion::FromEulerAngles(0.6f, 0.5f, 0)));
        FcEnvelope bright;
        bright.AddKeyframe(0, 1, false);
        sun->SetIntensity(bright);
        m_root.Adopt(std::move(sun));
        // The root is a member of the stage and must not be deleted by the graph.
        m_root.SetAutoDelete(false);
        m_graph.Add(&m_root);
        m_graph.Add(m_ship.Avatar());
        m_clock.StartTimers(kFrame);
        FcGraphicsEngine::Instance().SetPinholeCamera({}, FcVector::AxisZ(), FcVector::AxisY(), 1);
        FcGraphicsEngine::Instance().SetClipPlanes(0.5f, 200000);
    }
    // The ship is destroyed before the world and so leaves it first. Clearing the static pointer
    // keeps it from outliving this stage's world.
    ~Stage() {
        m_world.RemoveSim(&m_ship);
        FcWorld::m_p_active_world = nullptr;
    }

    TestSim& Ship() { return m_ship; }
    FcSceneNode& Root() { return m_root; }
    FcWorld& World() { return m_world; }
    FcSceneGraph& Graph() { return m_graph; }

    // The sim and its avatar each have a place of their own. Both are set together, so that the
    // effect and the hull in the picture agree.
    void PlaceShip(const FcDoubleVector& position, const FcUnitQuaternion& orientation) {
        m_ship.SetPosition(position);
        m_ship.SetOrientation(orientation);
        m_ship.Avatar()->SetTransform(FcVector(position), orientation);
    }

    // Steps the clock and draws, count times. The callback gets the frame's index from 0 and runs
    // before the clock moves, so what it changes is already in that frame. The last frame drawn is
    // the one that ends up in the picture.
    void Frames(int count, const std::function<void(int)>& before = {}) {
        for (int i = 0; i < count; ++i) {
            if (before)
                before(i);
            m_clock.RunFrames(1, kFrame);
            FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
            engine.BeginFrame();
            m_graph.Render();
            engine.EndFrame();
        }
    }

private:
    FcWorld m_world;
    TestSim m_ship{100, 10};
    FcSceneNode m_root;
    FcSceneGraph m_graph;
    SteppedClock m_clock;
};

using FtShow = std::function<void(Stage&)>;

FiSceneNode& AddTemplate(FiSceneNode& parent, const char* request, const FcVector& position) {
    auto node = FiSceneNode::Create(request);
    if (!node)
        std::fprintf(stderr, "no node from %s\n", request);
    // The position is set while the node is still held here. Afterwards the parent owns it, and
    // the returned reference is good for as long as the parent keeps it.
    node->SetPosition(position);
    return *parent.Adopt(std::move(node));
}

}  // namespace

// Collects the shows first and runs them afterwards, each on a fresh stage. Returns 1 for a wrong
// number of arguments or if the device does not start, and 0 once all pictures have been gone
// through.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: effects_showcase FOLDER\n", stderr);
        return 1;
    }
    const std::string folder = argv[1];
    FnSystem::StartUp();
    // The content is looked up relative to the program, so the working directory does not matter.
    // This comes before the device and the effects are started.
    FcResourceManager::m_search_paths = {FcString(BesideProgram("../content").c_str())};
    ScopedScreen screen("vidcore7.fcGraphicsDeviceD3D", kWidth, kHeight, ScopedScreen::Kind::OffScreen);
    if (!screen.IsRunning()) {
        std::fputs("The graphics device did not start\n", stderr);
        return 1;
    }
    // A fixed seed starts the random numbers at the same point in each run, so that pictures can
    // be compared.
    FnRandom::SetSeed(5);
    icVisualEffects::Create();

    std::vector<std::pair<std::string, FtShow>> shows;
    for (uint32_t kind = 0; kind < icVisualEffects::EffectCount; ++kind) {
        std::string name = icVisualEffects::EffectNames[kind];
        // Drops everything up to the slash, four more characters and then the last one:
        // "sfx/abcdName_" would leave "Name". The number put in front keeps the file names apart
        // even if two kinds share a name.
        name = name.substr(name.find('/') + 5);
        name.pop_back();
        // The kind is captured by value, because the show runs long after this loop has ended.
        shows.emplace_back("kind" + std::to_string(kind) + "_" + name, [kind](Stage& stage) {
            icVisualEffects::Instance()->CreateEffect(icVisualEffects::eEffect(kind), stage.Ship(), {2, 1, 4}, {}, 1);
            // Plasma fire gets 0.8 seconds to build up, the others 0.24.
            stage.Frames(kind == icVisualEffects::PlasmaFire ? 20 : 6);
        });
    }
    shows.emplace_back("kind0_far_low_detail", [](Stage& stage) {
        // 1500 units away instead of 45, so that the distant version of the explosion is chosen.
        stage.PlaceShip({0, 0, 1500}, FcUnitQuaternion::FromAxisAngle(FcVector::AxisY(), 2.2f));
        icVisualEffects::Instance()->CreateEffect(icVisualEffects::LargeExplosion, stage.Ship(), {}, {}, 1);
        stage.Frames(6);
    });
    shows.emplace_back("disruptor", [](Stage& stage) {
        auto effect = FCast<icElectricEffectAvatar>(FcObject::Create("ini:/sfx/disruptor/node"));
        // The fit reads the hull under the ship's avatar, so it comes before the effect itself is
        // placed there. The ship's radius of 10 is below the size of 25, so the effect is not
        // stretched.
        effect->FitToSim(stage.Ship(), 25);
        effect->SetTime(5);
        effect->AddLight();
        stage.Ship().Avatar()->Adopt(std::move(effect));
        stage.Frames(10);
    });
    shows.emplace_back("infection", [](Stage& stage) {
        auto effect = FCast<icElectricEffectAvatar>(FcObject::Create("ini:/sfx/infection/node"));
        effect->FitToSim(stage.Ship(), 15);
        effect->SetTime(0);
        // This effect is shown without a light of its own, unlike the disruptor above.
        effect->RemoveLight();
        stage.Ship().Avatar()->Adopt(std::move(effect));
        stage.Frames(15);
    });
    // The ship flies along its nose into the blank: early, when the blank glows brightest, and late, when the plane
    // has cut most of the ship away.
    for (const auto& [name, progress] : {std::pair{"capsule_entry", 0.45}, {"capsule_entry_late", 0.8}}) {
        shows.emplace_back(name, [progress](Stage& stage) {
            const FcUnitQuaternion heading = FcUnitQuaternion::FromAxisAngle(FcVector::AxisY(), 0.9f);
            const FcDoubleVector start{-10, -2, 60};
            stage.PlaceShip(start, heading);
            // The graph holds the avatar, which the effect is to take over.
            stage.Graph().End();
            // Ending the graph let go of the root as well, and with it the sun, so the root is
            // added again.
            stage.Graph().Add(&stage.Root());
            auto effect = icCapsuleEffectNode::WrapSim(stage.Ship());
            // The ship takes ownership of the effect in the next statement, so a plain pointer is
            // kept for adding it to the graph and moving it.
            FiSceneNode* wrapped = effect.get();
            stage.Ship().AttachAvatar(std::move(effect));
            stage.Graph().Add(wrapped);
            // The third row of the orientation is the ship's z axis, the direction in which it
            // points.
            const FcDoubleVector nose(stage.Ship().OrientationMatrix().Row(2));
            constexpr int kFrames = 10;
            stage.Frames(kFrames, [&](int frame) {
                // The square root makes the square of the distance grow evenly. For 0.45 the ship
                // starts 4.2 units along and ends at 20 * sqrt(0.45), about 13.4; for 0.8 it ends
                // at about 17.9.
                const double along = std::sqrt(progress * double(frame + 1) / kFrames) * 20;
                const FcDoubleVector place = start + nose * along;
                // Sim and avatar are moved together again, this time through the wrapper that has
                // taken the avatar's place.
                stage.Ship().SetPosition(place);
                wrapped->SetPosition(FcVector(place));
            });
        });
    }
    shows.emplace_back("capsule_tunnel", [](Stage& stage) {
        // Scaled to nothing, the hull disappears from the picture while the ship stays on the
        // stage. Other shows without a ship do the same.
        stage.Ship().Avatar()->SetScale({0, 0, 0});
        auto& tunnel = *stage.Root().Adopt(std::make_unique<icCapsuleSpaceAvatar>());
        // Half a turn about y, so that the tunnel faces the other way along z.
        tunnel.SetOrientation(FcMatrix3x3(FcUnitQuaternion::FromAxisAngle(FcVector::AxisY(), kPi)));
        stage.Frames(8);
    });
    shows.emplace_back("trails", [](Stage& stage) {
        auto& missile = AddTemplate(stage.Root(), "ini:/sfx/avatars/missile_trail", {-12, -4, 50});
        auto& rocket = AddTemplate(stage.Root(), "ini:/sfx/avatars/rocket_trail", {-12, 6, 50});
        stage.Ship().Avatar()->SetScale({0, 0, 0});
        stage.Frames(40, [&](int frame) {
            // The factor is the frame time in seconds. The last frame has t = 1.56, which puts the
            // missile at x = 20.3 and z = 34.4. The first frame already replaces the positions
            // given above.
            const float t = float(frame) * 0.04f;
            missile.SetPosition({-14 + 22 * t, -4 + 6 * std::sin(4 * t), 50 - 10 * t});
            rocket.SetPosition({-14 + 20 * t, 6 + 3 * std::cos(5 * t), 45});
        });
    });
    shows.emplace_back("beam_flame_shockwave", [](Stage& stage) {
        auto& beam = AddTemplate(stage.Root(), "ini:/sfx/avatars/beam", {-20, 8, 60});
        beam.SetOrientation(FcMatrix3x3(FcUnitQuaternion::FromAxisAngle(FcVector::AxisY(), 1.9f)));
        // The beam is stretched 40 times along its own z and stays about one unit across.
        beam.SetScale({0.8f, 1, 40});
        auto& flame = AddTemplate(stage.Root(), "ini:/sfx/avatars/flame", {-12, -12, 50});
        flame.SetOrientation(FcMatrix3x3(FcUnitQuaternion::FromAxisAngle(FcVector::AxisY(), -1.2f)));
        flame.SetScale({1.2f, 1.2f, 6});
        flame.AddChannel("thrust", 0.9f);
        auto& wave = AddTemplate(stage.Root(), "ini:/sfx/avatars/shockwave", {14, -8, 70});
        wave.SetScale({12, 12, 12});
        stage.Frames(8);
    });
    shows.emplace_back("lda_aggressor_sign_waypoint", [](Stage& stage) {
        auto& lda = AddTemplate(stage.Root(), "ini:/sfx/parts/lda_cone", {-16, 6, 50});
        lda.SetOrientation(FcMatrix3x3(FcUnitQuaternion::FromAxisAngle(FcVector::AxisX(), -1.2f)));
        lda.SetScale({0.3f, 0.3f, 0.3f});
        auto& aggressor = AddTemplate(stage.Root(), "ini:/sfx/avatars/aggressor", {16, 8, 50});
        aggressor.SetOrientation(FcMatrix3x3(FcUnitQuaternion::FromAxisAngle(FcVector::AxisX(), 1.9f)));
        aggressor.SetScale({5, 5, 5});
        auto& sign = AddTemplate(stage.Root(), "ini:/sfx/avatars/sign", {-15, -14, 45});
        sign.SetScale({8, 8, 8});
        // The waypoint box is made from a class name alone instead of a template file.
        auto box = FiSceneNode::Create(FcObject::FtValueMap{{"class", FcString("icWaypointAvatar")}});
        box->SetPosition({15, -12, 45});
        box->SetScale({3, 3, 3});
        stage.Root().Adopt(std::move(box));
        stage.Frames(12);
    });
    shows.emplace_back("swarm", [](Stage& stage) {
        auto& swarm = AddTemplate(stage.Root(), "ini:/sfx/avatars/swarm", {0, 0, 40});
        swarm.SetScale({4, 4, 4});
        stage.Ship().Avatar()->SetScale({0, 0, 0});
        // 3.2 seconds, since the swarm starts empty and grows at its birth rate.
        stage.Frames(80);
    });
    shows.emplace_back("teleport_flakes", [](Stage& stage) {
        // Flakes of 3 units, which shrink to a pixel at the shell.
        AddTemplate(stage.Root(), "ini:/sfx/avatars/teleport", {}).SetScale({40, 40, 40});
        FcDoubleVector focus;
        // Flakes are born as the viewer moves, so the focus travels on in each frame, 120 units
        // along z in all. The camera itself stays at the origin.
        stage.Frames(30, [&](int) {
            focus += FcDoubleVector(0.6, 0.2, 4);
            stage.World().SetGraphicsFocus(focus);
        });
    });
    shows.emplace_back("movie", [](Stage& stage) {
        auto& movie = AddTemplate(stage.Root(), "ini:/sfx/avatars/movie", {-10, 4, 40});
        movie.SetScale({10, 10, 10});
        stage.Frames(7);
    });
    shows.emplace_back("nebula_cloud", [](Stage& stage) {
        auto& cloud = *stage.Root().Adopt(std::make_unique<icCloudAvatar>());
        // A size of 600 puts the layers 150 apart. Ten frames of 30 units cover 300, two spacings,
        // so layers are recycled on the way.
        cloud.SetParameters(600, "texture:/images/sfx/fireball", {0.5f, 0.25f, 0.6f});
        cloud.SetOpacity(0.8f);
        FcDoubleVector focus;
        stage.Frames(10, [&](int) {
            focus += FcDoubleVector(0, 0, 30);
            stage.World().SetGraphicsFocus(focus);
        });
    });
    shows.emplace_back("cockpit", [](Stage& stage) {
        // The viewer function captures nothing and so reads the ship from this static. It is set
        // the first time the show runs, and each show runs once.
        static TestSim* ship = &stage.Ship();
        // The ship is put at the camera's own place, as the view is from inside it.
        stage.PlaceShip({0, 0, 0}, {});
        stage.Ship().Avatar()->SetScale({0, 0, 0});
        icCockpitAvatar::SetViewer([](const FcSubsim*&) -> const FiSim* { return ship; });
        stage.Root().Adopt(std::make_unique<icCockpitAvatar>());
        stage.Frames(2);
        // The viewer would go on returning this stage's ship after the stage is gone, so it is
        // taken back before the show ends.
        icCockpitAvatar::SetViewer(nullptr);
    });

    for (const auto& [name, show] : shows) {
        {
            // The inner braces end the stage before the next one makes its own world active.
            Stage stage;
            show(stage);
            ScopedScreen::Finish();
            WritePng(folder + "/" + name + ".png", screen.Pixels(), kWidth, kHeight);
            // The effects are deleted while the stage's world, graph and clock still exist. The
            // picture has been written by then.
            stage.Root().DeleteAllChildren();
        }
        std::printf("%s\n", name.c_str());
    }
    // Destroyed while the screen is still up, since that goes when main returns.
    icVisualEffects::Destroy();
    return 0;
}
