#include <gtest/gtest.h>

#include "engine/resources/manager/ResourceManager.h"
#include "game/presentation/hud/pages/Starmap.h"
#include "game/world/cluster/CapsuleSpaceSystem.h"
#include "tests/game/presentation/hud/pages/PagesFixture.h"
#include "tests/game/support/Legibility.h"

namespace {

using Map = icHUDStarmap;
constexpr uint32_t kUp = iiHUDMenuNode::MC_Up, kDown = iiHUDMenuNode::MC_Down, kLeft = iiHUDMenuNode::MC_Left,
                   kRight = iiHUDMenuNode::MC_Right, kSelect = iiHUDMenuNode::MC_Select,
                   kCancel = iiHUDMenuNode::MC_Cancel;

class StarmapTest : public PagesFixture {
protected:
    Map& map = Page<Map>();

    std::string LevelNames() const {
        std::string names;
        for (const icGeography* body : map.Level())
            names += std::string(body->Name()) + ";";
        return names;
    }
    std::string Selected() const { return map.SelectedBody() ? std::string(map.SelectedBody()->Name()) : "-"; }
    std::string Level() const { return map.LevelBody() ? std::string(map.LevelBody()->Name()) : "-"; }
    void Draw(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            clock.RunFrames(1, kFrame);
            map.DrawPage();
        }
    }
    /// Draws until the zoom has settled, at most a minute of frames.
    void Settle() {
        for (int i = 0; i < 600 && (map.View() == Map::MV_ZoomingIn || map.View() == Map::MV_ZoomingOut ||
                                    map.Extent() != map.TargetExtent());
             ++i)
            Draw();
    }
    bool IsShown() const { return hud->CurrentNode() == map.Node(); }
    /// The captions that label the page node's up, down, left, right and select, "-" for none.
    std::string Entries() const {
        std::string captions;
        for (uint32_t slot = kUp; slot <= kSelect; ++slot) {
            const iiHUDMenuNode* entry = map.Node()->Child(slot);
            captions += (slot == kUp ? "" : " ") + (entry ? std::string(entry->CaptionKey()) : std::string("-"));
        }
        return captions;
    }
    /// Where a mark of the last drawn frame lies, in pixels from the screen's top left.
    std::array<float, 2> MarkOf(const char* name) const {
        for (const Map::sMark& mark : map.Marks())
            if (mark.body->Name() == name)
                return {mark.x + 320, mark.y + 240};
        ADD_FAILURE() << name << " has no mark";
        return {0, 0};
    }
};

TEST_F(StarmapTest, OpensOnTheLevelOfTheNearestBodyWithItSelected) {
    Open<Map>();
    EXPECT_TRUE(IsShown());
    EXPECT_EQ(map.View(), Map::MV_System);
    // Nearest to Planet One, whose parent is the root: the root's level, ordered by distance from the sun.
    EXPECT_EQ(Level(), "Home Sun");
    EXPECT_EQ(LevelNames(), "Planet One;Home to away;Planet Two;");
    EXPECT_EQ(Selected(), "Planet One");
    EXPECT_EQ(map.Extent(), map.TargetExtent());
    EXPECT_EQ(Entries(), "hud_map_zoom_in hud_map_zoom_out hud_menu_prev hud_menu_next hud_map_select");

    // Nearest to the moon: the planet's level, the planet first and the moon selected.
    own->SetPosition({kMoon + 1000, 0, 0});
    hud->CloseMenu();
    Open<Map>();
    EXPECT_EQ(LevelNames(), "Planet One;Moon A;");
    EXPECT_EQ(Selected(), "Moon A");
    EXPECT_EQ(map.Node()->CaptionKey(), "");
    hud->CloseMenu();
    EXPECT_EQ(map.Node()->CaptionKey(), Map::kPageName);
}

TEST_F(StarmapTest, RefusesWithItsCueWhereThereIsNothingToShow) {
    struct sCase {
        const char* name;
        std::function<void()> arrange;
    };
    const std::vector<sCase> cases{
        {"a system without bodies",
         [&] {
             icSolarSystem* empty = cluster.FindSystem("map:/geog/test/empty");
             own->DetachPilot();
             own = &SpawnIn(*empty, {});
             own->AttachPilot(pilot.get());
         }},
        {"capsule space",
         [&] {
             own->DetachPilot();
             own = &SpawnIn(*cluster.CapsuleSpaceSystem(), {});
             own->AttachPilot(pilot.get());
         }},
        {"no ship", [&] { own->DetachPilot(); }},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        Cues();
        Open<Map>();
        EXPECT_EQ(Cues().front(), "invalid");
        EXPECT_FALSE(IsShown());
        EXPECT_EQ(map.SelectedBody(), nullptr);
        // Whatever reaches the page afterwards finds no selection and breaks nothing.
        for (uint32_t command : {kUp, kDown, kLeft, kRight, kSelect, kCancel})
            map.OnCommand(command);
        map.OnPrimaryClick(320, 240);
        Draw();
        hud->CloseMenu();
    }
}

TEST_F(StarmapTest, IndicesOutsideTheTableAndLoopingParentsIndexNothing) {
    // Two bodies each other's parent, and one whose parent lies beyond the table.
    auto add = [&](const char* name, int16_t index, int16_t parent) -> icGeography& {
        auto* body = new icGeography;
        body->SetName(name);
        body->SetGeographyIndexDirect(uint16_t(index));
        body->SetGeographyParentIndex(uint16_t(parent));
        home_system->AddSim(body);
        return *body;
    };
    icGeography& a = add("Loop A", 5, 6);
    add("Loop B", 6, 5);
    icGeography& stray = add("Stray", 7, 900);
    a.SetPosition({5e6, 0, 5e6});
    stray.SetPosition({0, 0, -1.5e7});
    add("Unindexed", -1, 0);
    Open<Map>();
    ASSERT_EQ(map.Bodies().Count(), 8u);  // -1 is no index, not 65535
    for (uint32_t index : {8u, 900u, 0xFFFFFFFFu, 0xFFFFu})
        EXPECT_EQ(map.BodyAtIndex(index), nullptr) << index;
    EXPECT_FALSE(map.IsAncestor(&a, map.BodyAtIndex(0)));
    EXPECT_FALSE(map.IsAncestor(&stray, map.BodyAtIndex(0)));
    EXPECT_TRUE(map.IsAncestor(Body("Moon A"), map.BodyAtIndex(0)));
    // A click on the stray body goes to the root's level rather than to a parent that is not there.
    Draw();
    const std::array<float, 2> p = MarkOf("Stray");
    map.OnPrimaryClick(int32_t(p[0]), int32_t(p[1]));
    EXPECT_EQ(Level(), "Home Sun");
}

TEST_F(StarmapTest, CommandsWalkTheLevelsAndWrapAtBothEnds) {
    Open<Map>();
    Cues();
    map.OnCommand(kLeft);  // from the first to the last
    EXPECT_EQ(Selected(), "Planet Two");
    map.OnCommand(kRight);
    EXPECT_EQ(Selected(), "Planet One");
    map.OnCommand(kUp);  // into the planet
    EXPECT_EQ(Level(), "Planet One");
    EXPECT_EQ(Selected(), "Planet One");
    map.OnCommand(kUp);  // entry 0 below the root is the level body: no way further in
    map.OnCommand(kRight);
    EXPECT_EQ(Selected(), "Moon A");
    map.OnCommand(kUp);  // the moon has no children
    EXPECT_EQ(Cues(), (std::vector<std::string>{"valid", "valid", "valid", "invalid", "valid", "invalid"}));
    Draw();
    map.OnCommand(kDown);
    EXPECT_EQ(Level(), "Home Sun");
    EXPECT_EQ(Selected(), "Planet One");
    // The zoom is still moving: down at the root goes to the root's own parent rather than out of the system.
    ASSERT_NE(map.Extent(), map.TargetExtent());
    map.OnCommand(kDown);
    EXPECT_EQ(map.View(), Map::MV_System);
    EXPECT_EQ(Level(), "Home Sun");
    Settle();
    map.OnCommand(kDown);
    EXPECT_EQ(map.View(), Map::MV_ZoomingOut);
    Settle();
    EXPECT_EQ(map.View(), Map::MV_Cluster);
}

TEST_F(StarmapTest, OpenedByTheGameItStartsOnTheOwnSystemEveryTime) {
    // As the PDA opens it: first with no menu open, and then while the map is open still, left on another system.
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        hud->OpenPage(map);
        ASSERT_TRUE(IsShown());
        EXPECT_EQ(map.View(), Map::MV_System);
        EXPECT_EQ(map.ViewedSystem(), home_system);
        EXPECT_EQ(Level(), "Home Sun");
        EXPECT_EQ(Selected(), "Planet One");
        EXPECT_EQ(Entries(), "hud_map_zoom_in hud_map_zoom_out hud_menu_prev hud_menu_next hud_map_select");

        map.OnCommand(kDown);
        Settle();
        ASSERT_EQ(map.View(), Map::MV_Cluster);
        map.OnCommand(kRight);
        map.OnCommand(kUp);
        Settle();
        ASSERT_EQ(map.ViewedSystem(), away_system);
    }
}

TEST_F(StarmapTest, ItsPageCommandClosesTheMapWhileItsCaptionIsBlank) {
    const auto press = [&] {
        hud->OnMessage(FcPtr<FmBase>(new FmInputButton(icHUD::CMD_Starmap, FcInputMapper::PRESSED)));
    };
    press();
    ASSERT_TRUE(IsShown());
    EXPECT_TRUE(map.Node()->CaptionKey().IsEmpty());
    press();
    EXPECT_FALSE(hud->IsMenuOpen());
    EXPECT_EQ(map.Node()->CaptionKey(), "hud_menu_map");
    press();
    EXPECT_TRUE(IsShown());
    // While the pilot's input goes to comms, so do the HUD's keys.
    pilot->DisableInput(true);
    press();
    EXPECT_TRUE(IsShown());
    pilot->DisableInput(false);
    press();
    EXPECT_FALSE(hud->IsMenuOpen());
}

TEST_F(StarmapTest, SelectSetsTheNavigationTargetAndClosesTheMenu) {
    Open<Map>();
    map.OnCommand(kRight);
    Cues();
    map.OnCommand(kSelect);
    EXPECT_EQ(Cues(), std::vector<std::string>{"target"});
    EXPECT_FALSE(hud->IsMenuOpen());
    EXPECT_EQ(list->UserNavTarget(), Body("Home to away")->ID());
}

TEST_F(StarmapTest, AKnownPointOfTheOwnSystemChoosesItsDestination) {
    Open<Map>();
    map.OnCommand(kRight);
    ASSERT_EQ(Selected(), "Home to away");
    auto* gate = FCast<icLagrangePointWaypoint>(Body("Home to away"));
    ASSERT_TRUE(map.IsJumpPoint());
    EXPECT_EQ(Entries(), "hud_map_jump_destination hud_map_zoom_out hud_menu_prev hud_menu_next hud_map_select");
    map.OnCommand(kUp);
    EXPECT_EQ(map.View(), Map::MV_JumpDestination);
    EXPECT_EQ(Entries(), "- hud_menu_cancel hud_menu_prev hud_menu_next -");
    ASSERT_GE(map.Destinations().Count(), 1u);
    // A destination that is not known is left out of the list, but its place in the point's own list is kept.
    const uint32_t count = gate->Destinations().Count();
    map.OnCommand(kLeft);
    const Map::sDestination chosen = map.Destinations()[map.Destination()];
    EXPECT_EQ(gate->Destinations()[chosen.index], chosen.destination);
    map.OnCommand(kSelect);
    EXPECT_FALSE(hud->IsMenuOpen());
    EXPECT_EQ(gate->Destinations().Count(), count);
    EXPECT_EQ(list->UserNavTarget(), gate->ID());

    // Once none of its destinations is known, the point is no jump point: up is refused.
    for (icLagrangePointWaypoint* destination : gate->Destinations())
        save.SetKnown(*FCast<icSolarSystem>(destination->World()), *destination, false);
    Open<Map>();
    map.OnCommand(kRight);
    EXPECT_FALSE(map.IsJumpPoint());
    Cues();
    map.OnCommand(kUp);
    EXPECT_EQ(Cues(), std::vector<std::string>{"invalid"});
    EXPECT_EQ(map.View(), Map::MV_System);
}

TEST_F(StarmapTest, LabelsOfBodiesThatMeetOnTheMapDoNotCoverEachOther) {
    Body("Planet Two")->SetPosition(Body("Home to away")->Position());
    Open<Map>();
    for (int step = 0; step < 3 && Selected() != "Home to away"; ++step)
        map.OnCommand(kRight);
    ASSERT_TRUE(map.IsJumpPoint());
    map.OnCommand(kUp);
    ASSERT_EQ(map.View(), Map::MV_JumpDestination);
    Draw();
    const auto mark_of = [&](const char* name) {
        for (const Map::sMark& mark : map.Marks())
            if (mark.body->Name() == name)
                return mark;
        ADD_FAILURE() << name << " has no mark";
        return Map::sMark{};
    };
    const Map::sMark point = mark_of("Home to away");
    const Map::sMark planet = mark_of("Planet Two");
    ASSERT_EQ(point.x, planet.x);
    ASSERT_EQ(point.y, planet.y);
    // The chosen point's label stays under its icon; the other gives way below it.
    EXPECT_FLOAT_EQ(point.label_y, point.y + 16);
    float width = 0, height = 0;
    iiHUDElement::MeasureText(iiHUDElement::F_Small, "Home to away", width, height);
    ASSERT_GT(height, 0.0f);
    EXPECT_GE(planet.label_y, point.label_y + height);
}

TEST_F(StarmapTest, TheAutopilotsRouteThroughTheChosenPointIsPlannedOnTheMap) {
    Open<Map>();
    map.OnCommand(kRight);
    ASSERT_EQ(Selected(), "Home to away");
    map.OnCommand(kUp);
    map.OnCommand(kSelect);
    auto* gate = FCast<icLagrangePointWaypoint>(Body("Home to away"));
    ASSERT_NE(gate->Destination(), nullptr);
    Open<Map>();
    Draw();
    EXPECT_TRUE(map.PlannedRoute().IsEmpty()) << "no autopilot, no route";

    // Choosing the point made it the target too; the autopilot flies on through it.
    ASSERT_NE(list->Target(), nullptr);
    ASSERT_EQ(list->Target()->sim, gate->ID());
    pilot->SetAutopilot(icPlayerPilot::AP_Approach);
    ASSERT_TRUE(pilot->AutopilotEngaged());
    Draw();
    const FcCompactArray<iiSim*>& route = map.PlannedRoute();
    ASSERT_EQ(route.Count(), 3u);
    EXPECT_EQ(route[0], gate);
    EXPECT_EQ(route[1], gate->Destination());
    EXPECT_EQ(route[2], gate->Destination());
    EXPECT_TRUE(map.IsOnPlannedRoute(*gate));
    EXPECT_FALSE(map.IsOnPlannedRoute(*Body("Planet Two")));
    pilot->SetAutopilot(icPlayerPilot::AP_Off);
    Draw();
    EXPECT_TRUE(map.PlannedRoute().IsEmpty());
}

TEST_F(StarmapTest, ClusterViewLinksSystemsAndZoomsBackIn) {
    Open<Map>();
    map.OnCommand(kDown);  // settled at the root: out to the cluster
    Settle();
    ASSERT_EQ(map.View(), Map::MV_Cluster);
    // Capsule space is never shown; home and away are linked, the empty system is not.
    ASSERT_EQ(map.Systems().Count(), 3u);
    EXPECT_EQ(map.Systems()[0], home_system);
    ASSERT_EQ(map.Links().Count(), 1u);
    EXPECT_EQ(map.Links()[0].to, away_system->ClusterMapCoords());
    EXPECT_EQ(map.SystemSprites()[0], Map::kSystemSprite);
    EXPECT_EQ(map.SelectedSystem(), 0u);
    map.OnCommand(kLeft);
    EXPECT_EQ(map.SelectedSystem(), 2u);
    map.OnCommand(kRight);
    map.OnCommand(kRight);
    ASSERT_EQ(map.SelectedSystem(), 1u);
    Cues();
    map.OnCommand(kDown);
    EXPECT_EQ(Cues(), std::vector<std::string>{"invalid"});
    map.OnCommand(kUp);
    EXPECT_EQ(map.View(), Map::MV_ZoomingIn);
    EXPECT_EQ(map.ViewedSystem(), away_system);
    Settle();
    EXPECT_EQ(map.View(), Map::MV_System);
    EXPECT_EQ(Level(), "Away Sun");
    EXPECT_EQ(LevelNames(), "Away to home;");
    // A level of one entry offers no previous and next.
    EXPECT_EQ(Entries(), "- hud_map_zoom_out - - hud_map_select");
    // Another system's point is no jump point, even with known destinations.
    EXPECT_FALSE(map.IsJumpPoint());
}

TEST_F(StarmapTest, ClicksSelectThenTargetAndMissWithinTwelvePixels) {
    Open<Map>();
    Draw();
    const std::array<float, 2> two = MarkOf("Planet Two");
    Cues();
    map.OnPrimaryClick(int32_t(two[0]) + 12, int32_t(two[1]));  // exactly 12 pixels off
    map.OnPrimaryClick(int32_t(two[0]) + 11, int32_t(two[1]));
    EXPECT_EQ(Selected(), "Planet Two");
    Draw();
    map.OnPrimaryClick(int32_t(MarkOf("Planet Two")[0]), int32_t(MarkOf("Planet Two")[1]));
    EXPECT_EQ(Cues(), (std::vector<std::string>{"invalid", "valid", "target"}));
    EXPECT_FALSE(hud->IsMenuOpen());
}

TEST_F(StarmapTest, BodiesAtOneDistanceAreListedRoundTheCircle) {
    // Four moons of Planet Two at one distance, added in an order that is not their bearing's.
    const double r = 1e6;
    const std::array<std::pair<const char*, FcDoubleVector>, 4> moons{{
        {"North", {0, 0, kPlanetTwo + r}},
        {"East", {r, 0, kPlanetTwo}},
        {"South", {0, 0, kPlanetTwo - r}},
        {"West", {-r + 5, 0, kPlanetTwo}},
    }};
    int16_t index = 5;
    for (const auto& [name, position] : moons) {
        auto* moon = new icGeography;
        moon->SetName(name);
        moon->SetGeographyIndexDirect(uint16_t(index++));
        moon->SetGeographyParentIndex(3);
        home_system->AddSim(moon);
        moon->SetPosition(position);
    }
    own->SetPosition({0, 0, kPlanetTwo + r + 10});
    Open<Map>();
    EXPECT_EQ(Level(), "Planet Two");
    // Nearest first is the level body; then by bearing from the planet, largest last.
    EXPECT_EQ(LevelNames(), "Planet Two;South;East;North;West;");
    EXPECT_EQ(Selected(), "North");
}

TEST_F(StarmapTest, ItsPrintStaysLegibleOverABrightView) {
    for (const char* name : {"fonts/ocrb_8pt.zrf", "fonts/ocrb_10pt.zrf", "fonts/ocrb_18pt.zrf"})
        WriteFile(name, TestFont().Bytes());
    iiHUDElement::ReleaseResources();
    FcResourceManager::Instance().PurgeUnreferencedResources();
    iiHUDElement::LoadResources();
    Open<Map>();
    Settle();
    Device().Clear();
    map.DrawPage();
    // The first line of print below the title bar: the system's name.
    const auto& draws = Draws();
    const auto line = std::find_if(draws.begin(), draws.end(), [](const RecordingDevice::sDraw& draw) {
        return draw.state.texture.View().find("font") != std::string_view::npos && !draw.vertices.empty() &&
               draw.vertices.front().y > iiHUDMenuElement::kTitleBottom;
    });
    ASSERT_NE(line, draws.end());
    ASSERT_GE(line->vertices.size(), 6u);
    const std::vector<RecordingDevice::sDraw> before(draws.begin(), line + 1);
    const auto& glyph = line->vertices;
    const float x = (glyph[0].x + glyph[2].x) / 2, y = (glyph[0].y + glyph[1].y) / 2;
    // A station or a planet close by, in white light.
    const sRGB white{1, 1, 1};
    EXPECT_GE(Contrast(Composite(before, white, x, y, true), Composite(before, white, x, y, false)), 4.5f);
}

}  // namespace
