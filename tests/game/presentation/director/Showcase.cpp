// Renders the world through each of the director's cameras on the real graphics device, one picture apiece, so that
// a person can look at them: director_showcase FOLDER writes FOLDER/<camera>.png. Run it under a display, or
// xvfb-run.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/nodes/LightNode.h"
#include "engine/graphics/nodes/ModelNode.h"
#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/graphics/scene/SceneGraph.h"
#include "engine/resources/manager/ResourceManager.h"
#include "engine/sim/world/World.h"
#include "engine/utils/maths/Random.h"
#include "engine/utils/native/System.h"
#include "game/pilots/contacts/PlayerContactList.h"
#include "game/presentation/director/Director.h"
#include "game/presentation/director/cameras/Camera.h"
#include "game/sims/objects/Waypoints.h"
#include "game/sims/ship/Ship.h"
#include "tests/game/support/Png.h"
#include "tests/game/support/YokePilot.h"
#include "tests/plugins/vidcore7/Screen.h"
#include "tests/support/Files.h"
#include "tests/support/SteppedClock.h"

namespace {

constexpr int32_t kWidth = 640;
constexpr int32_t kHeight = 480;
constexpr auto kFrame = std::chrono::milliseconds(40);
constexpr float kFrameSeconds = 0.04f;

/// A world with the player's ship, a second ship that the player targets and a station behind it, filmed by a
/// director. The ships fly on without a world tick, so that only the cameras move them in the picture.
class Stage {
public:
    Stage() {
        m_world.SetAsActiveWorld();
        m_world.SetRenderingRange(100000);
        m_player = AddShip("model:/scenes/interceptor/interceptor", {0, 0, 0}, {}, {0, 0, 60});
        m_target = AddShip("model:/scenes/interceptor/interceptor", {60, 20, 420},
                           FcUnitQuaternion::FromAxisAngle(FcVector::AxisY(), 2.4f), {-20, 0, 15});
        m_station = AddShip("model:/scenes/anchorage/anchorage", {-300, -80, 1400},
                            FcUnitQuaternion::FromAxisAngle(FcVector::AxisY(), 0.7f), {});
        m_target->SetSimFlag(icDirector::kTargetViewSimFlag);
        // The player steers a little to the left.
        m_pilot->yoke.angular.yaw = 0.6f;
        m_player->AttachPilot(m_pilot);
        iiSim::SetPlayerPilot(m_pilot);

        auto sun = std::make_unique<FcLightNode>();
        sun->SetType(FcRenderTypes::LT_Directional);
        sun->SetOrientation(FcMatrix3x3(FcUnitQuaternion::FromEulerAngles(0.6f, 0.5f, 0)));
        FcEnvelope bright;
        bright.AddKeyframe(0, 1, false);
        sun->SetIntensity(bright);
        m_root.Adopt(std::move(sun));
        m_root.SetAutoDelete(false);
        m_graph.Add(&m_root);
        for (icShip* ship : m_ships)
            m_graph.Add(ship->Avatar());
        m_clock.StartTimers(kFrame);
        FcGraphicsEngine::Instance().SetClipPlanes(0.5f, 200000);

        // The player targets the second ship.
        icContact sensed;
        sensed.sim = m_target->ID();
        sensed.range = 400;
        sensed.flags = icContact::CraftOrStation;
        m_contacts.PreProcess();
        m_contacts.Process(sensed);
        m_contacts.PostProcess();
        m_contacts.TargetNextContact();

        m_director = std::make_unique<icDirector>();
        m_director->FadeIn(0, FcColour::Black());
    }
    ~Stage() {
        if (m_dolly)
            m_world.RemoveSim(m_dolly.get());
        m_director.reset();
        iiSim::SetPlayerPilot(nullptr);
        m_player->DetachPilot();
        for (icShip* ship : m_ships) {
            m_world.RemoveSim(ship);
            delete ship;
        }
        FcWorld::m_p_active_world = nullptr;
    }

    icDirector& Director() { return *m_director; }
    /// A dolly standing off the player's ship, which it looks at.
    icDolly& Dolly(const FcDoubleVector& position) {
        m_dolly = std::make_unique<icDolly>();
        m_world.AddSim(m_dolly.get());
        m_dolly->SetPosition(position);
        return *m_dolly;
    }
    icShip& Player() { return *m_player; }
    icShip& Target() { return *m_target; }

    /// Runs frames of play, then draws the last one as the client would, through `camera` when one is given in
    /// place of the current camera.
    void Frames(int count, icDirector::eCamera camera = icDirector::CAM_NONE) {
        FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
        for (int i = 0; i < count; ++i) {
            m_clock.RunFrames(1, kFrame);
            for (icShip* ship : m_ships) {
                ship->SetPosition(ship->Position() + FcDoubleVector(ship->Velocity() * kFrameSeconds));
                if (ship == m_player)
                    ship->SetOrientation(FcUnitQuaternion::FromAxisAngle(FcVector::AxisY(), -0.01f) *
                                         ship->Orientation());
            }
            m_director->Tick();
            if (camera != icDirector::CAM_NONE)
                m_director->Apply(camera);
            // The avatars are placed around the camera's eye; the one the camera sits in is hidden.
            const FcDoubleVector& focus = m_world.GraphicsFocus();
            const bool hide = m_director->CameraFlags().IsSet(icDirector::CF_HIDE_FOCUS);
            for (icShip* ship : m_ships) {
                ship->Avatar()->SetTransform(FcVector(ship->Position() - focus), ship->Orientation());
                const bool hidden = hide && ship->ID() == m_director->Focus() && camera == icDirector::CAM_NONE;
                ship->Avatar()->SetScale(hidden ? FcVector() : FcVector(1, 1, 1));
            }
            engine.BeginFrame();
            m_graph.Render();
            m_director->RenderOverlay();
            engine.EndFrame();
        }
    }

private:
    icShip* AddShip(const char* model, const FcDoubleVector& position, const FcUnitQuaternion& orientation,
                    const FcVector& velocity) {
        auto* ship = new icShip;
        auto avatar = std::make_unique<FcSceneNode>();
        auto hull = std::make_unique<FcModelNode>();
        hull->LoadModel(model);
        avatar->Adopt(std::move(hull));
        ship->AttachAvatar(std::move(avatar));
        ship->SetRadius(12);
        ship->SetOrientation(orientation);
        ship->SetVelocity(velocity);
        m_world.AddSim(ship);
        ship->SetPosition(position);
        m_ships.push_back(ship);
        return ship;
    }

    FcWorld m_world;
    std::vector<icShip*> m_ships;
    icShip* m_player = nullptr;
    icShip* m_target = nullptr;
    icShip* m_station = nullptr;
    YokePilot* m_pilot = new YokePilot;
    icPlayerContactList m_contacts;
    FcSceneNode m_root;
    FcSceneGraph m_graph;
    SteppedClock m_clock;
    std::unique_ptr<icDirector> m_director;
    std::unique_ptr<icDolly> m_dolly;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: director_showcase FOLDER\n", stderr);
        return 1;
    }
    const std::string folder = argv[1];
    FnSystem::StartUp();
    FcResourceManager::m_search_paths = {FcString(BesideProgram("../content").c_str())};
    ScopedScreen screen("vidcore7.fcGraphicsDeviceD3D", kWidth, kHeight, ScopedScreen::Kind::OffScreen);
    if (!screen.IsRunning()) {
        std::fputs("The graphics device did not start\n", stderr);
        return 1;
    }
    FnRandom::SetSeed(5);

    using D = icDirector;
    const auto save = [&](const std::string& name) {
        ScopedScreen::Finish();
        WritePng(folder + "/" + name + ".png", screen.Pixels(), kWidth, kHeight);
        std::printf("%s\n", name.c_str());
    };
    for (int32_t camera = D::CAM_INTERNAL_COCKPIT; camera < D::CAM_COUNT; ++camera) {
        if (camera == D::CAM_DOLLY || camera == D::CAM_ORBIT)
            continue;  // The dolly needs a dolly sim (below), the speaker's view a conversation.
        Stage stage;
        stage.Frames(2);
        const bool display = camera == D::CAM_WIDE_ANGLE_ORBIT;
        if (!display)
            stage.Director().ChangeCamera(D::eCamera(camera));
        if (!display && stage.Director().Camera() != camera) {
            std::printf("camera %d cannot shoot\n", camera);
            continue;
        }
        stage.Frames(40, display ? D::eCamera(camera) : D::CAM_NONE);
        save(std::to_string(camera) + "_" + D::m_camera_keys[camera]);
    }

    // A dolly off the player's starboard quarter carries the camera, which looks at the ship.
    {
        Stage stage;
        stage.Frames(4);
        stage.Director().SetSecondaryFocus(&stage.Dolly({40, 12, -60}));
        stage.Director().ChangeCamera(D::CAM_DOLLY);
        stage.Frames(20);
        save(std::to_string(D::CAM_DOLLY) + "_" + D::m_camera_keys[D::CAM_DOLLY]);
    }

    // A docking of the player's ship: the director takes over, with its bars, and shakes the view.
    {
        Stage stage;
        stage.Frames(2);
        stage.Director().Cue(D::EV_DOCK, stage.Player(), &stage.Target());
        stage.Director().ShakeCamera(1, 2, {}, 1000);
        stage.Frames(40);
        save("cue_dock_" + std::to_string(stage.Director().Camera()));
    }
    return 0;
}
