#include <filesystem>

#include <gtest/gtest.h>

#include "engine/utils/object/Registry.h"
#include "game/presentation/hud/core/ElementBases.h"
#include "game/presentation/hud/core/HUDFunctions.h"
#include "game/presentation/hud/elements/ListPages.h"
#include "game/presentation/hud/menu/ScrollingMenus.h"
#include "tests/game/support/MenuFixture.h"
#include "tests/support/FakeInputDevice.h"
#include "tests/support/Files.h"
#include "tests/support/Scripts.h"

namespace {

using eCommand = iiHUDMenuNode::eCommand;
constexpr uint32_t kUp = eCommand::MC_Up, kDown = eCommand::MC_Down, kLeft = eCommand::MC_Left,
                   kRight = eCommand::MC_Right, kSelect = eCommand::MC_Select, kCancel = eCommand::MC_Cancel;

class MenuTest : public MenuFixture {
protected:
    /// Opens the menu and gives the current node each command in turn.
    void Walk(std::initializer_list<uint32_t> commands) {
        hud->OpenMenu();
        for (const uint32_t command : commands)
            hud->MenuCommand(command);
    }
};

TEST_F(MenuTest, DirectionsStepThroughTheMainTreeAndBack) {
    struct sCase {
        std::initializer_list<uint32_t> commands;
        const char* current;
    };
    const sCase cases[] = {
        {{}, "hud_menu_menu"},
        {{kLeft}, "hud_menu_nav"},
        {{kLeft, kRight}, "hud_menu_menu"},
        {{kRight}, "hud_menu_wep"},
        {{kDown, kLeft}, "hud_menu_doc"},
        {{kDown, kLeft, kUp}, "hud_menu_log"},
        {{kDown, kLeft, kUp, kCancel}, "hud_menu_doc"},
        {{kDown, kLeft, kLeft}, "hud_menu_objectives"},
        {{kDown, kLeft, kDown}, "hud_menu_score"},
        {{kDown, kDown}, "hud_menu_cmd"},
        {{kDown, kDown, kUp, kUp}, "hud_menu_menu"},
        {{kSelect}, "(closed)"},
        {{kDown, kCancel}, "(closed)"},
    };
    for (const sCase& test : cases) {
        Walk(test.commands);
        EXPECT_EQ(Current(), test.current) << test.current;
        hud->CloseMenu();
    }
}

TEST_F(MenuTest, AnEmptySlotRefusesTheStepAndStaysPut) {
    // No engineering page was made, so the root has nothing above it.
    Walk({});
    Cues();
    hud->MenuCommand(kUp);
    EXPECT_EQ(Current(), "hud_menu_menu");
    EXPECT_EQ(Cues(), std::vector<std::string>{"invalid"});
    hud->MenuCommand(kLeft);
    EXPECT_EQ(Cues(), std::vector<std::string>{"valid"});
}

TEST_F(MenuTest, ATappedDirectionOpensTheMenuAndAHeldOneRepeats) {
    Tap(icHUD::CMD_MenuLeft);
    EXPECT_TRUE(hud->IsMenuOpen());
    EXPECT_EQ(Current(), "hud_menu_menu");

    // Once open, a press only marks the direction held; the step comes with the repeats and the release.
    Input(icHUD::CMD_MenuDown, FcInputMapper::PRESSED);
    EXPECT_TRUE(hud->IsCommandHeld());
    EXPECT_EQ(hud->HeldCommand(), uint32_t(icHUD::CMD_MenuDown));
    EXPECT_EQ(Current(), "hud_menu_menu");
    Input(icHUD::CMD_MenuDown, FcInputMapper::REPEAT);
    EXPECT_EQ(Current(), "hud_menu_cmd");
    Input(icHUD::CMD_MenuDown, FcInputMapper::RELEASED);
    EXPECT_FALSE(hud->IsCommandHeld());
    EXPECT_EQ(Current(), "hud_menu_cmd");

    // Select and cancel do not open a closed menu.
    hud->CloseMenu();
    Tap(icHUD::CMD_MenuSelect);
    Tap(icHUD::CMD_MenuCancel);
    EXPECT_FALSE(hud->IsMenuOpen());
}

TEST_F(MenuTest, APageCommandTogglesItsPageAndReturnsWhereTheMenuWas) {
    Input(icHUD::CMD_Log, FcInputMapper::PRESSED);
    EXPECT_EQ(Current(), "hud_menu_log");
    EXPECT_NE(FCast<icHUDLog>(hud->Page()), nullptr);
    Input(icHUD::CMD_Log, FcInputMapper::PRESSED);
    EXPECT_FALSE(hud->IsMenuOpen());
    EXPECT_EQ(hud->Page(), nullptr);

    Walk({kLeft});
    Input(icHUD::CMD_Objectives, FcInputMapper::PRESSED);
    EXPECT_EQ(Current(), "hud_menu_objectives");
    Input(icHUD::CMD_Objectives, FcInputMapper::PRESSED);
    EXPECT_EQ(Current(), "hud_menu_nav");

    // There is no star map page, and a disabled page is not opened.
    Input(icHUD::CMD_Starmap, FcInputMapper::PRESSED);
    EXPECT_EQ(Current(), "hud_menu_nav");
    hud->SetMenuNodeEnabled("hud_menu_log", false);
    Input(icHUD::CMD_Log, FcInputMapper::PRESSED);
    EXPECT_EQ(Current(), "hud_menu_nav");
}

TEST_F(MenuTest, APageKeyPressedOnThePageItReturnedToClosesIt) {
    // Objectives, then the statistics over them and back: the objectives' key now closes them, where going back
    // again would have brought the statistics up once more.
    Input(icHUD::CMD_Objectives, FcInputMapper::PRESSED);
    Input(icHUD::CMD_Statistics, FcInputMapper::PRESSED);
    EXPECT_TRUE(hud->IsScoreSheetShown());
    Input(icHUD::CMD_Statistics, FcInputMapper::PRESSED);
    EXPECT_EQ(Current(), "hud_menu_objectives");
    Input(icHUD::CMD_Objectives, FcInputMapper::PRESSED);
    EXPECT_FALSE(hud->IsMenuOpen());

    // The same way back by a page's own cancel.
    Input(icHUD::CMD_Log, FcInputMapper::PRESSED);
    Input(icHUD::CMD_Statistics, FcInputMapper::PRESSED);
    hud->MenuCommand(kCancel);
    EXPECT_EQ(Current(), "hud_menu_log");
    Input(icHUD::CMD_Log, FcInputMapper::PRESSED);
    EXPECT_FALSE(hud->IsMenuOpen());

    // A score sheet that came up by itself over the flight closes with the statistics key, and leaves no menu.
    IHUDChangeToScoreSheet();
    EXPECT_TRUE(hud->IsScoreSheetShown());
    Input(icHUD::CMD_Statistics, FcInputMapper::PRESSED);
    EXPECT_FALSE(hud->IsMenuOpen());
    EXPECT_TRUE(hud->Effects());
}

TEST_F(MenuTest, TheAutopilotMenuScrollsItsModesAndEngagesTheChosenOne) {
    const icShip& leader = SpawnShip("ini:/ships/fighter", {0, 0, 1000});
    Pass({Sensed(leader.ID(), 1000)});
    list->TargetNextContact();
    Walk({kLeft, kLeft});
    ASSERT_EQ(Current(), "hud_menu_autopilot");
    auto& menu = static_cast<icHUDAutopilotMenu&>(*hud->CurrentNode());
    EXPECT_EQ(menu.Child(kLeft)->CaptionKey(), "hud_menu_autopilot_approach");
    EXPECT_EQ(menu.Child(kUp), nullptr);
    EXPECT_EQ(menu.Child(kDown)->CaptionKey(), "hud_menu_next");
    Cues();
    for (int i = 0; i < 4; ++i)
        hud->MenuCommand(kDown);
    EXPECT_EQ(Cues(), (std::vector<std::string>{"valid", "valid", "valid", "invalid"}));
    EXPECT_EQ(menu.Choice(), 3u);
    EXPECT_EQ(menu.Child(kLeft)->CaptionKey(), "hud_menu_autopilot_dock");
    EXPECT_EQ(menu.Child(kUp)->CaptionKey(), "hud_menu_prev");
    EXPECT_EQ(menu.Child(kDown), nullptr);

    // Re-entering starts at the first mode; choosing it engages it and closes the menu.
    hud->MenuCommand(kRight);
    hud->MenuCommand(kLeft);
    EXPECT_EQ(menu.Choice(), 0u);
    hud->MenuCommand(kDown);
    hud->MenuCommand(kLeft);
    EXPECT_EQ(pilot->Autopilot(), icPlayerPilot::AP_Formate);
    EXPECT_FALSE(hud->IsMenuOpen());

    // While engaged only disengaging and the way back are offered.
    Walk({kLeft, kLeft});
    EXPECT_EQ(menu.Child(kUp), nullptr);
    EXPECT_EQ(menu.Child(kDown), nullptr);
    EXPECT_EQ(menu.Child(kLeft)->CaptionKey(), "hud_menu_autopilot_disengage");
    EXPECT_EQ(menu.Child(kRight)->CaptionKey(), "hud_menu_nav");
    hud->MenuCommand(kLeft);
    EXPECT_FALSE(pilot->AutopilotEngaged());
}

TEST_F(MenuTest, TheMenuOffersNoOrdersToCraftThatThisGameLacks) {
    // No wingmen, T-fighters or Tovik fly here: below the commands there is nothing to step to.
    Walk({kDown, kDown});
    EXPECT_EQ(Current(), "hud_menu_cmd");
    EXPECT_EQ(hud->CurrentNode()->Child(kDown), nullptr);
}

TEST_F(MenuTest, AScriptActionCallsItsFunctionByNameAndClosesTheMenu) {
    ScopedScripts scripts;
    int calls = 0;
    scripts.action = [&](FcArgs&, FcScriptTask&) { ++calls; };
    const FcPtr<iiHUDMenuNode> order(new icHUDScriptAction("hud_menu_wingmen_report", "Probe.Act"));
    Walk({kDown, kDown});
    order->Activate();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(hud->IsMenuOpen());
    // A function that no package has is the script engine's to report; the menu closes all the same.
    const FcPtr<iiHUDMenuNode> missing(new icHUDScriptAction("hud_menu_call_tovik", "nowhere.Nothing"));
    Walk({});
    missing->Activate();
    EXPECT_FALSE(hud->IsMenuOpen());
}

TEST_F(MenuTest, TogglesShowThePilotsStateAndFlipIt) {
    Walk({kRight});
    DrawFrame();
    EXPECT_EQ(hud->CurrentNode()->Child(kUp)->CaptionKey(), "hud_menu_zoom_in");
    const bool assisted = pilot->AimAssist();
    hud->MenuCommand(kDown);
    EXPECT_NE(pilot->AimAssist(), assisted);
    EXPECT_FALSE(hud->IsMenuOpen());

    // The remote link's caption follows the link, however it was made.
    icShip& drone = SpawnShip("ini:/ships/fighter", {0, 0, 1000});
    drone.SetRemoteProtocols(true);
    Walk({kDown});
    iiHUDMenuNode* link = hud->CurrentNode()->Child(kRight);
    DrawFrame();
    EXPECT_EQ(link->CaptionKey(), "hud_menu_remote_link");
    ASSERT_TRUE(pilot->RemoteLink(&drone));
    link->Refresh();
    EXPECT_EQ(link->CaptionKey(), "hud_menu_cancel_link");
    link->Activate();
    EXPECT_FALSE(pilot->IsRemotePiloting());
}

TEST_F(MenuTest, TheRemoteLinkReachesForTheTargetAsItIsWhenOrdered) {
    icShip* drone = &SpawnShip("ini:/ships/fighter", {0, 0, 1000});
    drone->SetRemoteProtocols(true);
    const auto target_drone = [&] {
        Pass({Sensed(drone->ID(), 1000)});
        list->TargetSim(drone->ID());
        hud->UpdateContacts(*list, own);
        ASSERT_NE(hud->Target(), nullptr);
    };
    target_drone();
    Walk({kDown});
    hud->CurrentNode()->Child(kRight)->Activate();
    EXPECT_TRUE(pilot->IsRemotePiloting());
    pilot->SeverRemoteLink();

    // The drone goes between the HUD's last update and the order: there is nothing left to link to.
    drone = &SpawnShip("ini:/ships/fighter", {0, 0, 1000});
    drone->SetRemoteProtocols(true);
    target_drone();
    const uint32_t id = drone->ID();
    drone->Destroy();
    Tick();
    ASSERT_EQ(FcRegistry::Instance().FindInstance(id), nullptr);
    Walk({kDown});
    hud->CurrentNode()->Child(kRight)->Activate();
    EXPECT_FALSE(pilot->IsRemotePiloting());
}

TEST_F(MenuTest, DisablingANodeClosesItsSlotInTheTreesThatHoldIt) {
    hud->SetMenuNodeEnabled("hud_menu_doc", false);
    Walk({kDown});
    Cues();
    hud->MenuCommand(kLeft);
    EXPECT_EQ(Current(), "hud_menu_cmd");
    EXPECT_EQ(Cues(), std::vector<std::string>{"invalid"});

    // The remote tree has a navigation level of its own but shares the pages.
    hud->SetMenuNodeEnabled("hud_menu_nav", false);
    hud->SetMenuNodeEnabled("hud_menu_log", false);
    EXPECT_FALSE(hud->MainRoot()->FindNode("hud_menu_nav", nullptr)->IsEnabled());
    EXPECT_TRUE(hud->RemoteRoot()->FindNode("hud_menu_nav", nullptr)->IsEnabled());
    EXPECT_FALSE(hud->RemoteRoot()->FindNode("hud_menu_log", nullptr)->IsEnabled());
    EXPECT_EQ(hud->RemoteRoot()->FindNode("hud_menu_log", nullptr), hud->MainRoot()->FindNode("hud_menu_log", nullptr));
    // A key that names no node changes nothing.
    IHUDSetMenuNodeEnabled("no_such_node", false);
}

TEST_F(MenuTest, TheMenuClosesAfterWaitingAtItsRootUnlessLocked) {
    Walk({});
    for (int frame = 0; frame < 29; ++frame)
        DrawFrame(1);
    EXPECT_TRUE(hud->IsMenuOpen());
    DrawFrame(1.5f);
    EXPECT_FALSE(hud->IsMenuOpen());

    // Away from the root it waits; locked, it waits at the root too and takes no commands.
    Walk({kLeft});
    DrawFrame(60);
    EXPECT_EQ(Current(), "hud_menu_nav");
    hud->MenuCommand(kRight);
    IHUDLockMenu(true);
    DrawFrame(60);
    hud->MenuCommand(kLeft);
    EXPECT_EQ(Current(), "hud_menu_menu");
    IHUDLockMenu(false);
    hud->MenuCommand(kLeft);
    EXPECT_EQ(Current(), "hud_menu_nav");
}

TEST_F(MenuTest, ARemoteLinkSwapsTheTreeAndClosesTheMainOne) {
    icShip& drone = SpawnShip("ini:/ships/fighter", {0, 0, 1000});
    drone.SetRemoteProtocols(true);
    Walk({kDown});
    ASSERT_TRUE(pilot->RemoteLink(&drone));
    EXPECT_EQ(hud->MenuRoot(), hud->RemoteRoot());
    DrawFrame();
    EXPECT_FALSE(hud->IsMenuOpen());
    Walk({kDown, kLeft});
    EXPECT_EQ(Current(), "hud_menu_log");
    EXPECT_EQ(hud->RemoteRoot()->FindNode("hud_menu_doc", nullptr), nullptr);
}

/// A page that counts how often it is opened and left.
class CountingPage : public iiHUDMenuElement {
    ZELK_CLASS(CountingPage, iiHUDMenuElement)

public:
    void Draw() override {}
    void OnActivate() override { ++activated; }
    void OnDeactivate() override { ++left; }
    void OnCommand(uint32_t command) override {
        if (command == kCancel)
            GoBack();
    }
    int activated = 0;
    int left = 0;
};
ZELK_REGISTER(CountingPage);

TEST_F(MenuTest, EveryWayOfClosingLeavesTheCurrentPageOnce) {
    auto page = std::make_unique<CountingPage>();
    CountingPage& counted = *page;
    hud->AddElement(std::move(page));
    const FcPtr<icHUDPageNode> node(new icHUDPageNode(counted));
    icShip& drone = SpawnShip("ini:/ships/fighter", {0, 0, 1000});
    drone.SetRemoteProtocols(true);

    struct sCase {
        const char* how;
        std::function<void()> close;
    };
    const sCase cases[] = {
        {"close", [&] { hud->CloseMenu(); }},
        {"no node", [&] { hud->SetCurrentNode(nullptr); }},
        {"another root",
         [&] {
             ASSERT_TRUE(pilot->RemoteLink(&drone));
             DrawFrame();
             pilot->SeverRemoteLink();
         }},
    };
    for (const sCase& test : cases) {
        counted.left = 0;
        hud->CloseMenu();
        node->Activate();
        ASSERT_EQ(hud->Page(), &counted) << test.how;
        test.close();
        EXPECT_FALSE(hud->IsMenuOpen()) << test.how;
        EXPECT_EQ(counted.left, 1) << test.how;
    }
}

TEST_F(MenuTest, TheScoreSheetTurnsTheEffectsBackOnHoweverItIsLeft) {
    IHUDChangeToScoreSheet();
    EXPECT_TRUE(hud->IsScoreSheetShown());
    EXPECT_FALSE(hud->Effects());
    EXPECT_EQ(IHUDMenuFocusName(), "hud_menu_score_table");
    hud->CloseMenu();
    EXPECT_TRUE(hud->Effects());
    EXPECT_EQ(IHUDMenuFocusName(), "");
    hud->OpenMenu();
    EXPECT_EQ(IHUDMenuFocusName(), "hud_menu_menu");
}

TEST_F(MenuTest, TheTreesAreFreedWithTheirRootsAndOutliveNoPage) {
    const FcPtr<iiHUDMenuNode> root = hud->MainRoot();
    const FcPtr<iiHUDMenuNode> log_node = root->FindNode("hud_menu_log", nullptr);
    iiHUDMenuNode* nav = root->Child(kLeft);
    // Only the root holds its children; their way back holds nothing.
    EXPECT_EQ(nav->ReferenceCount(), 1u);
    EXPECT_EQ(nav->Child(kRight), root.Get());
    Walk({kDown, kLeft, kUp});
    ASSERT_EQ(hud->CurrentNode(), log_node.Get());

    hud.reset();
    EXPECT_EQ(root->ReferenceCount(), 1u);
    // The page went with the HUD and let go of its node, which now refuses commands without harm.
    auto& page_node = static_cast<icHUDPageNode&>(*log_node);
    EXPECT_EQ(page_node.Element(), nullptr);
    page_node.Command(kUp);
    page_node.Leave();
}

/// A page that takes the mouse, and keeps where it was clicked.
class PointerPage : public iiHUDMenuElement {
    ZELK_CLASS(PointerPage, iiHUDMenuElement)

public:
    PointerPage() : iiHUDMenuElement("hud_menu_map", false, true) {}
    void Draw() override {}
    void OnActivate() override { PrepareActivate(); }
    void OnDeactivate() override {}
    void OnCommand(uint32_t /*command*/) override {}
    void OnPrimaryClick(int32_t x, int32_t y) override { clicks.push_back({x, y}); }
    void OnSecondaryClick(int32_t x, int32_t y) override { clicks.push_back({-x, -y}); }
    std::vector<std::pair<int32_t, int32_t>> clicks;
};
ZELK_REGISTER(PointerPage);

TEST_F(MenuTest, APageThatTakesTheMouseIsClickedWhereThePointerIs) {
    ScopedDevice<FakeInputDevice> input;
    auto owned = std::make_unique<PointerPage>();
    PointerPage& page = *owned;
    hud->AddElement(std::move(owned));
    const FcPtr<icHUDPageNode> node(new icHUDPageNode(page));
    DrawFrame();
    node->Activate();
    // The pointer stays hidden at the centre until the mouse moves.
    DrawFrame();
    EXPECT_FALSE(hud->IsPointerActive());
    EXPECT_EQ(hud->PointerX(), 320);
    EXPECT_EQ(hud->PointerY(), 240);

    input->MoveMouseTo(100, 120);
    input->Update();
    DrawFrame();
    EXPECT_TRUE(hud->IsPointerActive());
    input->Press(kMouseButton1);
    input->Update();
    DrawFrame();
    DrawFrame();  // held down: still one click
    input->Release(kMouseButton1);
    input->Press(kMouseButton2);
    input->Update();
    DrawFrame();
    EXPECT_EQ(page.clicks, (std::vector<std::pair<int32_t, int32_t>>{{100, 120}, {-100, -120}}));
}

TEST_F(MenuTest, BothShippedSchemesBindTheHUDsCommands) {
    constexpr const char* kCommands[] = {"HUD.MenuUp",     "HUD.MenuDown",    "HUD.MenuLeft",   "HUD.MenuRight",
                                         "HUD.MenuSelect", "HUD.MenuCancel",  "HUD.Objectives", "HUD.Log",
                                         "HUD.Starmap",    "HUD.Engineering", "HUD.Statistics"};
    for (const char* scheme : {"default.ini", "keyboard_only.ini"}) {
        FcInputMapper::Destroy();
        std::filesystem::copy_file(BesideProgram(std::string("../content/configs/") + scheme), scheme,
                                   std::filesystem::copy_options::overwrite_existing);
        FcInputMapper::Instance().LoadScheme(scheme);
        for (const char* command : kCommands)
            EXPECT_TRUE(FcInputMapper::Instance().Register(1, command, 0, FcInputMapper::PRESSED))
                << scheme << " " << command;
    }
}

TEST_F(MenuTest, WithoutAHUDTheFunctionsDoNothing) {
    hud.reset();
    IHUDLockMenu(true);
    IHUDChangeToScoreSheet();
    IHUDSetMenuNodeEnabled("hud_menu_doc", false);
    IHUDGiveEditBoxControl("hello");
    EXPECT_EQ(IHUDMenuFocusName(), "");
}

}  // namespace
