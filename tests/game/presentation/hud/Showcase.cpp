// Draws the HUD's toolkit, widgets and world lines on the real graphics device at two screen sizes, so that a
// person can look at them: hud_showcase FOLDER writes FOLDER/hud_<width>x<height>.png. Run it under a display, or
// xvfb-run.

#include <cstdio>
#include <memory>
#include <string>

#include "engine/graphics/nodes/LightNode.h"
#include "engine/graphics/nodes/ModelNode.h"
#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/graphics/scene/SceneGraph.h"
#include "engine/resources/manager/ResourceManager.h"
#include "engine/resources/text/LocalisedText.h"
#include "engine/sim/world/World.h"
#include "engine/utils/maths/Random.h"
#include "engine/utils/native/System.h"
#include "game/career/Log.h"
#include "game/pilots/contacts/PlayerContactList.h"
#include "game/presentation/hud/core/ElementBases.h"
#include "game/presentation/hud/core/HUD.h"
#include "game/presentation/hud/elements/ListPages.h"
#include "game/presentation/hud/elements/ReferenceGrid.h"
#include "game/presentation/hud/menu/MenuNode.h"
#include "game/presentation/hud/toolkit/AnimatedText.h"
#include "game/presentation/hud/toolkit/HUDElement.h"
#include "game/sims/ship/Ship.h"
#include "game/world/system/LagrangePoint.h"
#include "tests/game/support/Png.h"
#include "tests/game/support/SensedContact.h"
#include "tests/plugins/vidcore7/Screen.h"
#include "tests/support/Files.h"
#include "tests/support/SteppedClock.h"
#include "tests/support/TestSim.h"

namespace {

using H = iiHUDElement;

/// Every sprite of the sheet in rows, each over its number.
void DrawSprites(float left, float top) {
    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    constexpr int kAcross = 15;
    constexpr float kCell = 38;
    // Sprite 90 is left out because DrawReticle draws it from another texture. Numbers start at 1,
    // hence the sprite - 1 below: sprite 17 falls in column 16 % 15 = 1 and row 16 / 15 = 1, so
    // its centre is 57 pixels right of left and 57 below top.
    for (uint32_t sprite = 1; sprite < 90; ++sprite) {
        const float x = left + float((sprite - 1) % kAcross) * kCell + kCell / 2;
        const float y = top + float((sprite - 1) / kAcross) * kCell + kCell / 2;
        // The state is set again for every sprite, so that a batch does not depend on what the
        // previous label's DrawText left behind.
        engine.SetColour(H::kGreen);
        engine.SetBlend(FcGraphicsEngine::B_AlphaPlusOne);
        engine.SetTexture(H::m_textures[H::TX_Sprites]);
        engine.SetAlpha(1);
        engine.Begin(FcGraphicsEngine::PT_Triangles);
        const H::sSprite& s = H::m_sprites[sprite];
        // The hot spot is added back so that the picture, and not its hot spot, is centred in the
        // cell. A sprite 20 wide with hot_x 4 is placed at x - 6.
        H::AddSprite(x - s.width / 2 + s.hot_x, y - s.height / 2 + s.hot_y, sprite);
        engine.End();
        // The label waits for End(), which keeps its text out of the sprite's open batch of
        // triangles.
        H::DrawText(0, H::S_Dim, x, y + 13, FcString::Formatted("%u", sprite), H::H_Centre);
    }
}

// Shows text in sizes 0 to 2 and in the dim, normal and bright styles. The colour comes from the
// engine, so each SetColour holds for the rows after it until the next one. The last row starts 96
// pixels below top, which fits the 130 that DrawFrame leaves above the bottom edge.
void DrawTexts(float left, float top) {
    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    engine.SetColour(H::kGreen);
    H::DrawText(0, H::S_Dim, left, top, "SMALL DIM 0123456789");
    H::DrawText(0, H::S_Normal, left, top + 12, "SMALL NORMAL ABCDEFGHIJ");
    H::DrawText(0, H::S_Bright, left, top + 24, "SMALL BRIGHT " + H::FormatDistance(12345));
    H::DrawText(1, H::S_Normal, left, top + 40, "MEDIUM NORMAL Range 4.5k");
    H::DrawText(1, H::S_Bright, left, top + 56, "MEDIUM BRIGHT CAUTION");
    engine.SetColour(H::kOrange);
    H::DrawText(2, H::S_Normal, left, top + 74, "LARGE 1234 m/s");
    engine.SetColour(H::kAmber);
    // The text starts at left but its window runs from left + 20 to left + 120, so the first 20
    // pixels are cut as well as whatever passes the right limit.
    H::DrawClippedText(0, H::S_Normal, left, top + 96, left + 20, left + 120, "CLIPPED TEXT ON BOTH SIDES");
}

// Lays out one of each widget at fixed offsets from the top left corner of the block. The lowest
// anchor is the second gauge at top + 226, and DrawFrame passes height - 260, so a widget added
// further down has only 34 pixels left.
void DrawWidgets(float left, float top) {
    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    engine.SetColour(H::kGreen);
    H::DrawTextPanel(left + 16, top + 10, "TARGET LOCKED", 54, H::kRed, H::PM_Right, true);
    H::DrawTab(left + 120, top + 40, "NAV", 47, H::kGreen, H::H_Centre, false);
    H::DrawFrame(left + 16, top + 60, 160, 60, true);
    H::DrawText(1, H::S_Normal, left + 22, top + 66, "FRAMED");
    // The colour is taken from the same fraction as the bar's fill, so the two numbers must be
    // changed together.
    engine.SetColour(H::StatusColour(0.6f));
    H::DrawSegmentBar(left + 16, top + 140, 120, 0.6f, 1, false);
    engine.SetColour(H::StatusColour(0.2f));
    H::DrawSegmentBar(left + 16, top + 156, 120, 0.2f, 2, true);
    engine.SetColour(H::kGreen);
    H::DrawVerticalSegmentBar(left + 190, top + 60, 80, 0.7f);
    H::sGauge gauge;
    gauge.x = left + 16;
    gauge.y = top + 190;
    gauge.length = 180;
    gauge.style = 3;
    gauge.capped = true;
    gauge.icon = 59;
    gauge.colour = H::kOrange;
    H::DrawGauge(gauge, 0.75f, H::MK_Both, 0.5f);
    // The same gauge is reused: x, length and the capped end carry over from the first, and only
    // what is set here differs. Its level of 0.3 lies under the alarm level of 0.5.
    gauge.y += 36;
    gauge.style = 1;
    gauge.icon = 0;
    gauge.alarm_level = 0.5f;
    gauge.colour = H::kGreen;
    H::DrawGauge(gauge, 0.3f, H::MK_Upper, 0.8f);
    H::DrawFourArrows(left + 240, top + 120, 0.3f, 24, true);
    engine.SetColour(H::kLightBlue);
    engine.SetTexture(H::m_textures[H::TX_Sprites]);
    engine.SetBlend(FcGraphicsEngine::B_AlphaPlusOne);
    engine.Begin(FcGraphicsEngine::PT_Triangles);
    // Both sprites go into one batch, which works because they share the sprite texture set above.
    H::AddIconSprite(left + 240, top + 190, 59, H::D_Backdrop | H::D_Ring);
    H::AddMirroredSprite(left + 300, top + 190, 1);
    engine.End();
}

void DrawReticle(float x, float y) {
    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    engine.SetColour(H::kGreen);
    engine.SetBlend(FcGraphicsEngine::B_AlphaPlusOne);
    engine.SetTexture(H::m_textures[H::TX_Reticle]);
    engine.SetAlpha(1);
    engine.Begin(FcGraphicsEngine::PT_Triangles);
    H::AddSprite(x, y, 90);
    engine.End();
}

/// A corner panel with nothing in it but its frame.
class ShowcasePanel : public iiHUDBlockElement {
    ZELK_CLASS(ShowcasePanel, iiHUDBlockElement)

public:
    explicit ShowcasePanel(eCorner corner = C_TopLeft, float width = 16, float height = 16)
        : iiHUDBlockElement(corner) {
        SetSize(width, height);
    }
    void Draw() override {
        DrawPanel();
        EndPanel();
    }
};

ZELK_REGISTER(ShowcasePanel);

/// One panel in each corner, placed as the HUD stacks them.
void DrawPanels(float width, float height) {
    using B = iiHUDBlockElement;
    for (const B::eCorner corner : {B::C_TopLeft, B::C_TopRight, B::C_BottomLeft, B::C_BottomRight}) {
        ShowcasePanel panel(corner, 150, 70);
        const bool right = corner == B::C_TopRight || corner == B::C_BottomRight;
        const bool bottom = corner == B::C_BottomLeft || corner == B::C_BottomRight;
        // The position is that of the panel's top left corner, so the right and bottom panels
        // subtract their own size as well as the margins. At 640x480 a 150x70 panel in the bottom
        // right corner goes to (476, 396).
        panel.SetPosition(right ? width - 6 - 8 - panel.Width() : 6, bottom ? height - 6 - 8 - panel.Height() : 6);
        panel.Draw();
    }
}

// Draws the grid first through a perspective camera, then the flat toolkit in pixels over it. The
// depth test is off, so the order of the calls alone decides what lies on top. The grid is the
// caller's and is kept from frame to frame, and the 0.04 seconds it is given must match the 40 ms
// by which main steps the clock.
void DrawFrame(int32_t width, int32_t height, const FiSim& ship, icHUDReferenceGrid& grid) {
    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    engine.BeginFrame();
    engine.SetPinholeCamera({0, 0, 0}, {0, 0, 1}, {0, 1, 0}, 1.2f);
    engine.SetClipPlanes(1, 1e7f);
    engine.SetZTest(FcGraphicsEngine::ZT_None);
    engine.SetZWrite(false);
    engine.SetCull(FcGraphicsEngine::C_None);
    grid.DrawFor(ship, 0.04f);
    engine.SetPixelCamera();
    // The toolkit is told the screen's size before it draws, since calls such as DrawLCDEdges take
    // no size of their own.
    H::SetScreenSize(float(width), float(height));
    DrawReticle(float(width) / 2, float(height) / 2);
    DrawSprites(10, 10);
    DrawTexts(10, float(height) - 130);
    DrawWidgets(float(width) - 340, float(height) - 260);
    DrawPanels(float(width), float(height));
    engine.SetColour(H::kGreen * 0.9f);
    // The scan lines and edges come last so that they cover everything drawn before them.
    H::DrawScanLines(0, 0, float(width), float(height), 0.12f);
    H::DrawLCDEdges();
    engine.EndFrame();
}

/// A fight: the player's ship among three others that fly past fast, one of them the target, seen through the
/// HUD with its brackets, contrails, grid and messages.
class Fight {
public:
    // Builds the scene in order: the active world, the ships, the light and scene graph, the
    // waypoint, and last the HUD. The player is kept out of m_ships, so its avatar never enters
    // the graph and does not block the camera placed behind it.
    Fight() {
        m_world.SetAsActiveWorld();
        m_world.SetRenderingRange(100000);
        m_player = AddShip({0, 0, 0}, {}, {0, 0, 120});
        m_ships.push_back(
            AddShip({-70, 10, 160}, FcUnitQuaternion::FromAxisAngle(FcVector::AxisY(), 0.5f), {18, 2, 150}));
        m_ships.push_back(
            AddShip({60, -20, 260}, FcUnitQuaternion::FromAxisAngle(FcVector::AxisY(), -0.4f), {-12, 4, 140}));
        m_ships.push_back(
            AddShip({-20, 40, 900}, FcUnitQuaternion::FromAxisAngle(FcVector::AxisY(), 3.0f), {5, -2, 60}));
        m_player->SetMaxHitPoints(1000);
        m_player->SetHitPoints(640);
        m_contacts.SetShip(m_player);
        auto sun = std::make_unique<FcLightNode>();
        sun->SetType(FcRenderTypes::LT_Directional);
        sun->SetOrientation(FcMatrix3x3(FcUnitQuaternion::FromEulerAngles(0.6f, 0.5f, 0)));
        FcEnvelope bright;
        bright.AddKeyframe(0, 1, false);
        sun->SetIntensity(bright);
        m_root.Adopt(std::move(sun));
        // The root is a member of this class and not a heap object, so the graph must not delete
        // it.
        m_root.SetAutoDelete(false);
        m_graph.Add(&m_root);
        for (icShip* ship : m_ships)
            m_graph.Add(ship->Avatar());
        auto point = std::make_unique<icLagrangePointWaypoint>();
        // The pointer is taken before release() empties the unique_ptr, because Sense and the call
        // below still need the waypoint.
        m_point = point.get();
        m_world.AddSim(point.release());
        m_point->SetPosition({900, -350, 9000});
        // The names are set through a static call, before the HUD is constructed. ShowLog depends
        // on icHUDLog being among them.
        icHUD::SetElementNames({"icHUDBrackets", "icHUDContrails", "icHUDLagrangeIcon", "icHUDWaypointIcon",
                                "icHUDReferenceGrid", "icHUDMessage", "icHUDLog"});
        m_hud = std::make_unique<icHUD>();
    }

    /// Opens the event log's page in place of the flight's elements.
    void ShowLog() {
        // When the element is not found or is not a menu element, nothing is opened. Activating
        // draws nothing by itself, so Frames must run afterwards for the page to reach the screen.
        if (auto* log = FCast<iiHUDMenuElement>(m_hud->FindElement(icHUDLog::StaticClassID())))
            log->Node()->Activate();
    }

    // Plays and draws `count` frames of 40 ms. Each one moves the ships, senses them, places the
    // avatars and then draws the scene with the HUD over it. Called with 90, it logs wing reports
    // 0 to 4 at frames 0, 20, 40, 60 and 80 and the hull breach at frame 60. A count below 30 logs
    // no breach, and the numbering of the reports starts again with each call.
    void Frames(int count, SteppedClock& clock) {
        FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
        for (int i = 0; i < count; ++i) {
            clock.RunFrames(1, std::chrono::milliseconds(40));
            // Ships are moved by hand, as the world is not ticked here. The first one flies 30
            // units a second faster along z than the player, so over 90 frames its lead grows from
            // 160 to 268.
            for (icShip* ship : m_ships)
                ship->SetPosition(ship->Position() + FcDoubleVector(ship->Velocity() * 0.04f));
            m_player->SetPosition(m_player->Position() + FcDoubleVector(m_player->Velocity() * 0.04f));
            // The focus follows the player's new position and must be set before the avatars are
            // placed relative to it.
            m_world.SetGraphicsFocus(m_player->Position());
            Sense();
            // The target is chosen after Sense, when the ship is already in the contact list.
            if (i == 0)
                m_contacts.TargetSim(m_ships[0]->ID());
            if (i == count - 30)
                m_log.LogEvent(icLog::E_WeaponDamage, "Hull breach", 0);
            if (i % 20 == 0)
                m_log.LogEvent(icLog::E_ScriptEvent, FcString::Formatted("Wing report %d", i / 20));
            const FcDoubleVector& focus = m_world.GraphicsFocus();
            // The focus is subtracted in double precision before the result is narrowed to
            // FcVector, so the scene stays near the origin however far the player has flown.
            for (icShip* ship : m_ships)
                ship->Avatar()->SetTransform(FcVector(ship->Position() - focus), ship->Orientation());
            engine.BeginFrame();
            engine.SetPinholeCamera({0, 3, -12}, {0, 0, 200}, {0, 1, 0}, 1.1f);
            engine.SetClipPlanes(0.5f, 200000);
            m_graph.Render();
            // The same camera is set again after the scene is rendered, so that the HUD's brackets
            // and other world lines line up with the ships. Change both calls together.
            engine.SetPinholeCamera({0, 3, -12}, {0, 0, 200}, {0, 1, 0}, 1.1f);
            m_hud->Update();
            m_hud->Draw();
            engine.EndFrame();
        }
    }

private:
    // Rebuilds the contacts for this frame; each Process call must fall between PreProcess and
    // PostProcess. The third ship gets a different feeling from the others, so m_ships must hold
    // at least three.
    void Sense() {
        m_contacts.PreProcess();
        for (const icShip* ship : m_ships) {
            icContact contact = SensedContact(*ship, *m_player);
            contact.feeling = ship == m_ships[2] ? 3 : 0;
            m_contacts.Process(contact);
        }
        m_contacts.Process(SensedContact(*m_point, *m_player, icContact::Navigation));
        m_contacts.PostProcess();
    }

    // Creates a ship with its model as a child of its avatar and adds it to the world. The caller
    // must store the pointer, and must add the avatar to the graph if the ship is to be seen.
    icShip* AddShip(const FcDoubleVector& position, const FcUnitQuaternion& orientation, const FcVector& velocity) {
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
        ship->SetOrientation(orientation);
        ship->SetVelocity(velocity);
        ship->SetType(iiSim::T_Fighter);
        m_world.AddSim(ship);
        ship->SetPosition(position);
        return ship;
    }

    // Members are destroyed in reverse order, so the HUD goes first, the graph goes before the
    // root it refers to, and the world goes last. Keep this order when adding fields.
    FcWorld m_world;
    icShip* m_player = nullptr;
    std::vector<icShip*> m_ships;
    icLagrangePointWaypoint* m_point = nullptr;
    icPlayerContactList m_contacts;
    icLog m_log;
    FcSceneNode m_root;
    FcSceneGraph m_graph;
    std::unique_ptr<icHUD> m_hud;
};

}  // namespace

// Writes three pictures for each screen size: the toolkit, the fight, and the fight with its log
// page open. It returns 1 for a wrong number of arguments or when the device does not start.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: hud_showcase FOLDER\n", stderr);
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
        // Seeding inside the loop starts both sizes from the same random sequence.
        FnRandom::SetSeed(5);
        SteppedClock clock;
        clock.StartTimers(std::chrono::milliseconds(40));
        FcLocalisedText::Instance().Add("csv:/text/hud");
        H::LoadResources();
        {
            // The folder is declared first and so outlives the ship created from the template. The
            // ship itself is never moved; only its velocity is set for the grid.
            ScratchFolder scratch;
            std::unique_ptr<FiSim> ship = FiSim::Create(TestSim::WriteTemplate("ball"));
            ship->SetVelocity({60, 40, 700});
            icHUDReferenceGrid grid;
            for (int frame = 0; frame < 3; ++frame) {
                clock.RunFrames(1, std::chrono::milliseconds(40));
                DrawFrame(width, height, *ship, grid);
            }
        }
        // Finish() comes before every read of Pixels(), so that the picture holds the last frame
        // drawn.
        ScopedScreen::Finish();
        const std::string size = std::to_string(width) + "x" + std::to_string(height);
        WritePng(folder + "/hud_" + size + ".png", screen.Pixels(), width, height);
        // The toolkit's resources are loaded and released around its own picture, before the fight
        // creates its HUD.
        H::ReleaseResources();
        {
            Fight fight;
            fight.Frames(90, clock);
            ScopedScreen::Finish();
            WritePng(folder + "/fight_" + size + ".png", screen.Pixels(), width, height);
            fight.ShowLog();
            // The same fight goes on for another 1.6 seconds with the log open. The pixels belong
            // to the screen, so they can still be read once the fight is gone.
            fight.Frames(40, clock);
        }
        ScopedScreen::Finish();
        WritePng(folder + "/fight_log_" + size + ".png", screen.Pixels(), width, height);
        std::printf("%s\n", size.c_str());
    }
    return 0;
}
