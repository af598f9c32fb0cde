// Draws the HUD's three big pages on the real graphics device at two screen sizes, so that a person can look at
// them: pages_showcase FOLDER writes FOLDER/<page>_<width>x<height>.png for the star map's system and cluster
// views, the engineering page and the target display, the last also with a line on comms. Run it under a display,
// or xvfb-run.

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/frame/input/InputMapper.h"
#include "engine/graphics/nodes/LightNode.h"
#include "engine/graphics/nodes/ModelNode.h"
#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/graphics/scene/SceneGraph.h"
#include "engine/resources/manager/ResourceManager.h"
#include "engine/resources/text/LocalisedText.h"
#include "engine/utils/maths/Random.h"
#include "engine/utils/native/System.h"
#include "game/career/Comms.h"
#include "game/career/Log.h"
#include "game/career/SaveGame.h"
#include "game/pilots/contacts/PlayerContactList.h"
#include "game/pilots/player/PlayerPilot.h"
#include "game/presentation/director/Director.h"
#include "game/presentation/hud/core/ElementBases.h"
#include "game/presentation/hud/core/HUD.h"
#include "game/presentation/hud/menu/MenuNode.h"
#include "game/presentation/hud/pages/Engineering.h"
#include "game/presentation/hud/pages/Starmap.h"
#include "game/presentation/hud/pages/TargetDisplay.h"
#include "game/sims/ship/Ship.h"
#include "game/sims/systems/ShipSystem.h"
#include "game/world/cluster/Cluster.h"
#include "game/world/factions/Factions.h"
#include "game/world/system/Geography.h"
#include "game/world/system/SolarSystem.h"
#include "tests/game/support/Png.h"
#include "tests/game/support/SensedContact.h"
#include "tests/plugins/vidcore7/Screen.h"
#include "tests/support/Files.h"
#include "tests/support/SteppedClock.h"

namespace {

// 25 frames a second, so a run of 30 frames covers 1.2 seconds and one of 60 covers 2.4.
constexpr std::chrono::milliseconds kFrame{40};

// Builds a fighter in code instead of from a template, so the model, the size and the hit points
// are all set by hand. With 700 of 1000 hit points the hull stands at 70 percent, which keeps a
// damage readout from showing a full bar. The ship is handed to the system, and callers keep a
// plain pointer that they do not delete.
icShip* AddShip(icSolarSystem& system, const FcDoubleVector& position, const FcUnitQuaternion& orientation) {
    auto* ship = new icShip;
    auto avatar = std::make_unique<FcSceneNode>();
    auto hull = std::make_unique<FcModelNode>();
    hull->LoadModel("model:/scenes/interceptor/interceptor");
    avatar->Adopt(std::move(hull));
    ship->AttachAvatar(std::move(avatar));
    ship->SetRadius(12);
    ship->SetWidth(14);
    ship->SetHeight(5);
    ship->SetLength(18);
    ship->SetMaxHitPoints(1000);
    ship->SetHitPoints(700);
    ship->SetOrientation(orientation);
    ship->SetType(iiSim::T_Fighter);
    ship->SetName("Ravel");
    system.AddSim(ship);
    ship->SetPosition(position);
    return ship;
}

/// The content's cluster with the player's fighter beside the first body of its first system, another fighter ahead
/// of it, and the HUD with its pages.
class Scene {
public:
    // The order matters: the cluster supplies the system, the system takes the player's ship, the
    // contact list needs that ship, and the HUD is built last over all of them.
    Scene() {
        if (!m_cluster.Load("farreach"))
            std::fputs("The cluster did not load\n", stderr);
        m_home = m_cluster.FindSystem("map:/geog/farreach/voroviriz");
        m_cluster.SetActiveSystem(m_home);
        const icGeography* beside = m_home->GeographyAtIndex(1);
        // Falls back to the system's origin when it has no body at index 1. The offset keeps the
        // ship 2e6 away from the body's centre.
        const FcDoubleVector start = (beside ? beside->Position() : FcDoubleVector()) + FcDoubleVector(2e6, 0, 0);
        std::unique_ptr<FiSim> fighter = FiSim::Create("ini:/ships/fighter");
        m_player = FCast<icShip>(fighter.get());
        m_home->PlaceSim(fighter.release(), start);
        m_player->SetName("Kestrel");
        m_player->AttachPilot(m_pilot.get());
        m_contacts.SetShip(m_player);
        // About 401 from the player, nearly all of it along z, the way the camera looks. The turn
        // of 2.4 radians, some 137 degrees about the upright axis, shows the model at an angle.
        m_other = AddShip(*m_home, m_player->Position() + FcDoubleVector(30, 10, 400),
                          FcUnitQuaternion::FromAxisAngle(FcVector::AxisY(), 2.4f));
        auto sun = std::make_unique<FcLightNode>();
        sun->SetType(FcRenderTypes::LT_Directional);
        sun->SetOrientation(FcMatrix3x3(FcUnitQuaternion::FromEulerAngles(0.6f, 0.5f, 0)));
        FcEnvelope bright;
        bright.AddKeyframe(0, 1, false);
        sun->SetIntensity(bright);
        m_root.Adopt(std::move(sun));
        // The root is a member of this class and not a heap object, so nothing may delete it when
        // the graph lets go of it.
        m_root.SetAutoDelete(false);
        m_graph.Add(&m_root);
        m_other->SetSimFlag(FiSim::kInteresting);
        m_graph.Add(m_other->Avatar());
        // The names are static state that the HUD's pages come from, so they are set before it is
        // built, and the destructor empties them.
        icHUD::SetElementNames({"icHUDStarmap", "icHUDEngineering", "icHUDTargetMFD", "icHUDMenuReticle"});
        m_hud = std::make_unique<icHUD>();
        // The shares add up to 1 and differ from one another, so the engineering page's three
        // gauges can be told apart in the picture.
        iiShipSystem::SetTRIPosition(0.5f, 0.3f, 0.2f);
    }
    ~Scene() {
        // The HUD goes while the ship and pilot are still there, and the ship drops the pilot
        // before the pilot is destroyed.
        m_hud.reset();
        icHUD::SetElementNames({});
        m_player->DetachPilot();
        m_pilot.reset();
        iiSim::SetPlayerPilot(nullptr);
        FcInputMapper::Destroy();
    }

    template <typename T>
    T& Page() {
        return *static_cast<T*>(m_hud->FindElement(T::StaticClassID()));
    }
    /// The other fighter says something on comms.
    void Say(const FcString& text) {
        // Without a comms object the line is silently dropped, so main creates one before the
        // scene.
        icComms* comms = icComms::Instance();
        if (!comms)
            return;
        icConversation* chat = comms->CreateConversation(0, false);
        chat->Begin();
        chat->Say(m_other->ID(), m_other->Name(), text, false);
    }
    void Open(iiHUDMenuElement& page) {
        m_hud->OpenMenu();
        if (page.Node())
            page.Node()->Activate();
    }
    void Close() { m_hud->CloseMenu(); }

    // Runs whole frames by hand, in an order that counts: time moves on, the contacts are sensed,
    // the director ticks, and then the world is drawn with the HUD over it. The clock is stepped
    // by a fixed amount, so the animation does not depend on how fast the machine draws.
    void Frames(int count, SteppedClock& clock) {
        FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
        for (int i = 0; i < count; ++i) {
            clock.RunFrames(1, kFrame);
            m_home->SetGraphicsFocus(m_player->Position());
            Sense();
            // Targeting comes after the first Sense, when the contact list has been given the
            // other fighter. It is repeated at the start of every call.
            if (i == 0)
                m_contacts.TargetSim(m_other->ID());
            m_director.Tick();
            const FcDoubleVector& focus = m_home->GraphicsFocus();
            // The focus is subtracted in double precision before narrowing to float. Near 2e7 a
            // float moves in steps of 2, which would make the model jump, while the difference
            // here is as small as (30, 10, 400).
            m_other->Avatar()->SetTransform(FcVector(m_other->Position() - focus), m_other->Orientation());
            engine.BeginFrame();
            engine.SetPinholeCamera({0, 3, -12}, {0, 0, 200}, {0, 1, 0}, 1.1f);
            engine.SetClipPlanes(0.5f, 200000);
            m_graph.Render();
            // Set again so that the HUD starts from this same camera, whatever rendering the graph
            // has done to it.
            engine.SetPinholeCamera({0, 3, -12}, {0, 0, 200}, {0, 1, 0}, 1.1f);
            m_hud->Update();
            m_hud->Draw();
            engine.EndFrame();
        }
    }

private:
    // One complete sensing pass: the contact is handed over between PreProcess and PostProcess,
    // and the other fighter is the one contact in it.
    void Sense() {
        m_contacts.PreProcess();
        m_contacts.Process(SensedContact(*m_other, *m_player));
        m_contacts.PostProcess();
    }

    icSaveGame m_save;
    icFactions m_factions;
    icCluster m_cluster;
    icSolarSystem* m_home = nullptr;
    icPlayerContactList m_contacts;
    std::unique_ptr<icPlayerPilot> m_pilot = std::make_unique<icPlayerPilot>();
    icShip* m_player = nullptr;
    icShip* m_other = nullptr;
    icLog m_log;
    // Declared before the graph, so it is destroyed after the graph that refers to it.
    FcSceneNode m_root;
    FcSceneGraph m_graph;
    icDirector m_director;
    std::unique_ptr<icHUD> m_hud;
};

void Shot(const std::string& path, const ScopedScreen& screen, int32_t width, int32_t height) {
    // Drawing must be finished before the pixels are read back.
    ScopedScreen::Finish();
    WritePng(path, screen.Pixels(), width, height);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: pages_showcase FOLDER\n", stderr);
        return 1;
    }
    const std::string folder = argv[1];
    FnSystem::StartUp();
    FcResourceManager::m_search_paths = {FcString(BesideProgram("../content").c_str())};
    for (const auto& [width, height] : {std::pair{640, 480}, {1280, 1024}}) {
        ScopedScreen screen("vidcore7.fcGraphicsDeviceD3D", width, height, ScopedScreen::Kind::OffScreen);
        if (!screen.IsRunning()) {
            std::fputs("The graphics device did not start\n", stderr);
            return 1;
        }
        // Seeded anew for each size, so both start from the same random sequence.
        FnRandom::SetSeed(5);
        SteppedClock clock;
        clock.StartTimers(kFrame);
        FcLocalisedText::Instance().Add("csv:/text/hud");
        FcLocalisedText::Instance().Add("csv:/text/hud_addendum");
        const std::string size = std::to_string(width) + "x" + std::to_string(height);
        ScratchFolder scratch;
        // These templates must be in place before the scene is built, since its constructor
        // creates the player's fighter from them. The fighter mounts four systems, which the
        // engineering page can then list.
        WriteFile("systems/reactor.ini",
                  "[Class]\nname = icReactor\n[Properties]\nname = Reactor\nhit_points = 100\noutput_power = 500\n");
        WriteFile("systems/drive.ini",
                  "[Class]\nname = icDrive\n[Properties]\nname = Drive\nhit_points = 100\npower = 50\n");
        WriteFile("systems/sensor.ini",
                  "[Class]\nname = icSensor\n[Properties]\nname = Sensor\nhit_points = 100\nrange = 20000\n");
        WriteFile(
            "systems/eps.ini",
            "[Class]\nname = icEPS\n[Properties]\nname = EPS\nhit_points = 100\ncapacity = 100\noutput_power = 10\n");
        WriteFile(
            "ships/fighter.ini",
            "[Class]\nname = icShip\n[Properties]\nhit_points = 1000\nwidth = 10\nheight = 5\nlength = 20\n"
            "type = T_Fighter\ntype_name = hud_type_fighter\n[Subsims]\ntemplate[0] = ini:/systems/reactor\n"
            "template[1] = ini:/systems/drive\ntemplate[2] = ini:/systems/sensor\ntemplate[3] = ini:/systems/eps\n");
        icComms comms;
        // Declared last and so destroyed first, while the comms, the clock and the screen still
        // exist.
        Scene scene;
        scene.Frames(30, clock);
        Shot(folder + "/target_" + size + ".png", screen, width, height);
        scene.Say("Cover me, I am going in on the station. Watch the raiders coming round the far side of it.");
        scene.Frames(60, clock);  // the title typed out
        Shot(folder + "/comms_" + size + ".png", screen, width, height);
        // Ends the conversation so that its line is not left over the pages that follow, with two
        // frames for the HUD to catch up.
        comms.Abort(false);
        scene.Frames(2, clock);

        icHUDStarmap& map = scene.Page<icHUDStarmap>();
        scene.Open(map);
        scene.Frames(40, clock);
        Shot(folder + "/map_system_" + size + ".png", screen, width, height);
        // Moves the open map from the system view to the cluster view, and the frames after it
        // give the change 2.4 seconds to settle.
        map.OnCommand(iiHUDMenuNode::MC_Down);
        scene.Frames(60, clock);
        Shot(folder + "/map_cluster_" + size + ".png", screen, width, height);
        // Closed so that the next page is opened from a fresh menu.
        scene.Close();

        scene.Open(scene.Page<icHUDEngineering>());
        scene.Frames(40, clock);
        Shot(folder + "/engineering_" + size + ".png", screen, width, height);
        scene.Close();
        // Reached once the five pictures of this size have been handed to the writer.
        std::printf("%s\n", size.c_str());
    }
    return 0;
}
