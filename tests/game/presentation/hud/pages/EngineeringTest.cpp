#include <algorithm>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "game/presentation/hud/pages/Engineering.h"
#include "game/sims/systems/Capacitor.h"
#include "game/sims/systems/Reactor.h"
#include "tests/game/presentation/hud/pages/PagesFixture.h"
#include "tests/game/support/Legibility.h"

namespace {

using Eng = icHUDEngineering;
constexpr uint32_t kUp = iiHUDMenuNode::MC_Up, kDown = iiHUDMenuNode::MC_Down, kLeft = iiHUDMenuNode::MC_Left,
                   kRight = iiHUDMenuNode::MC_Right, kSelect = iiHUDMenuNode::MC_Select;
constexpr float kThird = 1.0f / 3;

class EngineeringTest : public PagesFixture {
protected:
    ~EngineeringTest() override { iiShipSystem::SetTRIPosition(kThird, kThird, kThird); }

    Eng& page = Page<Eng>();

    void CursorTo(uint32_t item) {
        while (page.Cursor() != item)
            page.OnCommand(kDown);
    }
    static std::array<float, 3> Shares() {
        return {iiShipSystem::m_tri_position[0], iiShipSystem::m_tri_position[1], iiShipSystem::m_tri_position[2]};
    }
    void Draw(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            clock.RunFrames(1, kFrame);
            page.DrawPage();
        }
    }
    std::string SelectedName() const {
        return page.SelectedSystem() ? std::string(page.SelectedSystem()->Name()) : "-";
    }
    /// A system of the class from a template with those property lines, mounted on the player's ship.
    iiShipSystem& Mount(const char* class_name, const std::string& properties) {
        WriteFile("systems/extra.ini", System(class_name, properties));
        std::unique_ptr<FcSubsim> subsim = FcSubsim::Create("ini:/systems/extra");
        auto* system = FCast<iiShipSystem>(subsim.get());
        EXPECT_NE(system, nullptr);
        own->AddSubsim(subsim.release());
        return *system;
    }
};

TEST_F(EngineeringTest, HoldingShiftsOneShareAgainstTheOtherTwo) {
    struct sCase {
        uint32_t item;
        uint32_t command;
        std::array<float, 3> from;
        std::array<float, 3> to;  ///< After one second.
    };
    const sCase cases[]{
        {Eng::IT_Propulsion, kRight, {kThird, kThird, kThird}, {kThird + 0.35f, kThird - 0.175f, kThird - 0.175f}},
        // Lowering gives half of each step to each of the others, down to nothing.
        {Eng::IT_Propulsion, kLeft, {0.5f, 0.25f, 0.25f}, {0.15f, 0.425f, 0.425f}},
        {Eng::IT_Propulsion, kLeft, {kThird, kThird, kThird}, {0, 0.5f, 0.5f}},
        // The first share has nothing to give: the whole step comes from the third.
        {Eng::IT_Weapons, kRight, {0, 0.5f, 0.5f}, {0, 0.85f, 0.15f}},
        {Eng::IT_Weapons, kRight, {0.5f, 0, 0.5f}, {0.325f, 0.35f, 0.325f}},
        // At the top, holding on changes nothing; with nothing left to take, neither does raising.
        {Eng::IT_Defence, kRight, {0, 0, 1}, {0, 0, 1}},
        {Eng::IT_Defence, kLeft, {0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}},
        // Other items do not move the shares.
        {Eng::IT_Reset, kRight, {0.2f, 0.3f, 0.5f}, {0.2f, 0.3f, 0.5f}},
    };
    Open<Eng>();
    for (const sCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "item " << c.item << " command " << c.command);
        iiShipSystem::SetTRIPosition(c.from[0], c.from[1], c.from[2]);
        CursorTo(c.item);
        for (int i = 0; i < 10; ++i)
            page.ApplyHeld(c.command, 0.1f);
        const std::array<float, 3> shares = Shares();
        for (uint32_t s = 0; s < 3; ++s)
            EXPECT_NEAR(shares[s], c.to[s], 1e-5f) << s;
        EXPECT_NEAR(shares[0] + shares[1] + shares[2], 1, 1e-5f);
    }
}

TEST_F(EngineeringTest, HeldDirectionOfTheMenuShiftsTheShareAsTheFramesGo) {
    Open<Eng>();
    CursorTo(Eng::IT_Propulsion);
    hud->OnMessage(FcPtr<FmBase>(new FmInputButton(icHUD::CMD_MenuRight, FcInputMapper::PRESSED)));
    ASSERT_TRUE(hud->IsCommandHeld());
    Draw(5);
    EXPECT_NEAR(Shares()[0], kThird + 5 * 0.035f, 1e-4f);
    hud->LockMenu(true);
    Draw(5);
    EXPECT_NEAR(Shares()[0], kThird + 5 * 0.035f, 1e-4f);
}

TEST_F(EngineeringTest, ResetMakesTheSharesEqualAndTheGaugesGlideThere) {
    iiShipSystem::SetTRIPosition(1, 0, 0);
    Open<Eng>();
    EXPECT_EQ(page.Cursor(), Eng::IT_Reactor);  // every opening starts on the reactor
    EXPECT_EQ(page.GaugeValues()[0], 1);
    CursorTo(Eng::IT_Reset);
    page.OnCommand(kSelect);
    EXPECT_EQ(Shares(), (std::array<float, 3>{kThird, kThird, kThird}));
    page.UpdateReadouts(1);
    // 0.15 of the total distance of 4/3 a second, each share by its part of that.
    EXPECT_NEAR(page.GaugeValues()[0], 1 - 0.15f / 2, 1e-5f);
    EXPECT_NEAR(page.GaugeValues()[1], 0.15f / 4, 1e-5f);
    EXPECT_NEAR(page.MarkerValues()[0], 1 - 0.8f / 2, 1e-5f);
    page.UpdateReadouts(10);
    EXPECT_EQ(page.GaugeValues(), page.Shares());
}

TEST_F(EngineeringTest, CursorWrapsAndTheSelectorStepsThroughTheSystems) {
    Open<Eng>();
    page.OnCommand(kDown);
    EXPECT_EQ(page.Cursor(), Eng::IT_Systems);
    page.OnCommand(kUp);
    EXPECT_EQ(page.Cursor(), Eng::IT_Reactor);
    page.OnCommand(kDown);
    ASSERT_EQ(page.SystemCount(), 9u);
    EXPECT_EQ(page.SelectedSystem(), own->SubsimArray()[0]);
    page.OnCommand(kLeft);
    EXPECT_EQ(page.SelectedSystem(), own->SubsimArray()[8]);
    page.OnCommand(kRight);
    page.OnCommand(kRight);
    EXPECT_EQ(page.SelectedSystem(), own->SubsimArray()[1]);
    // The panel fades out over a few frames before it shows the new system.
    EXPECT_NE(page.ShownSystem(), page.SelectedSystem());
    Draw(4);
    EXPECT_EQ(page.ShownSystem(), page.SelectedSystem());
    Draw(4);
    EXPECT_EQ(page.DetailFade(), 1);
}

TEST_F(EngineeringTest, SelectSwitchesOnlyASwitchableSystem) {
    Open<Eng>();
    page.OnCommand(kDown);
    auto* reactor = FCast<iiShipSystem>(own->SubsimArray()[0]);
    ASSERT_TRUE(reactor->IsSwitchable());
    page.OnCommand(kSelect);
    EXPECT_FALSE(reactor->IsOn());
    page.OnCommand(kSelect);
    EXPECT_TRUE(reactor->IsOn());
    page.OnCommand(kRight);
    auto* drive = FCast<iiShipSystem>(own->SubsimArray()[1]);
    ASSERT_FALSE(drive->IsSwitchable());
    page.OnCommand(kSelect);
    EXPECT_TRUE(drive->IsOn());
}

TEST_F(EngineeringTest, DetailRowsFollowTheSystemAndNeverReadNaN) {
    // A reactor without a pod is switchable but shows no status; a store with no capacity reads as empty.
    iiShipSystem& store = Mount("icCapacitor", "capacity = 0\n");
    iiShipSystem& broken = Mount("icCapacitor", "capacity = 50\n");
    broken.SetHitPoints(0);
    Open<Eng>();
    page.UpdateReadouts(0.1f);
    EXPECT_EQ(page.HullFraction(), 1);
    own->SetMaxHitPoints(0);  // a hull without a maximum reads as whole, not as NaN
    page.UpdateReadouts(0.1f);
    EXPECT_EQ(page.HullFraction(), 1);
    EXPECT_TRUE(page.HasRow(Eng::RW_Health));
    EXPECT_FALSE(page.HasRow(Eng::RW_Status));
    page.OnCommand(kDown);
    while (page.SelectedSystem() != &store)
        page.OnCommand(kLeft);
    Draw(8);
    ASSERT_EQ(page.ShownSystem(), &store);
    EXPECT_TRUE(page.HasRow(Eng::RW_Charge));
    EXPECT_EQ(page.ChargeFraction(), 0);
    EXPECT_EQ(page.HealthFraction(), 1);
    page.OnCommand(kRight);
    Draw(8);
    ASSERT_EQ(page.ShownSystem(), &broken);
    EXPECT_EQ(page.HealthFraction(), 0);
    // A system whose maximum is 0 reads as whole.
    store.SetHitPoints(0);
    WriteFile("systems/zero.ini", "[Class]\nname = icCapacitor\n[Properties]\ncapacity = 5\n");
    std::unique_ptr<FcSubsim> zero = FcSubsim::Create("ini:/systems/zero");
    ASSERT_EQ(FCast<iiShipSystem>(zero.get())->MaxHitPoints(), 0);
    FcSubsim* kept = zero.get();
    own->AddSubsim(zero.release());
    Open<Eng>();
    page.OnCommand(kDown);
    page.OnCommand(kLeft);
    ASSERT_EQ(page.SelectedSystem(), kept);
    Draw(8);
    EXPECT_EQ(page.HealthFraction(), 1);
}

TEST_F(EngineeringTest, WithoutReactorOrSystemsRowsAreEmptyAndInputIsIgnored) {
    struct sCase {
        const char* name;
        const char* request;
    };
    for (const sCase& c : {sCase{"bare hull", "ini:/ships/bare"}, sCase{"no ship", nullptr}}) {
        SCOPED_TRACE(c.name);
        own->DetachPilot();
        if (c.request) {
            own = &SpawnIn(*home_system, {}, c.request);
            own->AttachPilot(pilot.get());
        }
        iiShipSystem::SetTRIPosition(kThird, kThird, kThird);
        Open<Eng>();
        Draw();
        EXPECT_EQ(page.SystemCount(), 0u);
        EXPECT_EQ(page.RowCount(), 0u);
        EXPECT_EQ(page.RequestedLevel(), 0);
        EXPECT_EQ(page.PresentOutput(), Eng::kNoReactorOutput);
        // Item 5 has no reactor to move, and item 0 no system to step through or switch.
        page.ApplyHeld(kRight, 1);
        page.OnCommand(kDown);
        for (uint32_t command : {kLeft, kRight, kSelect})
            page.OnCommand(command);
        EXPECT_EQ(page.SelectedSystem(), nullptr);
        Draw();
        hud->CloseMenu();
    }
}

TEST_F(EngineeringTest, SystemsAreLookedUpEachFrameAndWhatIsGoneIsSkipped) {
    Open<Eng>();
    page.OnCommand(kDown);
    page.OnCommand(kRight);
    FcSubsim* drive = own->SubsimArray()[1];
    ASSERT_EQ(page.SelectedSystem(), drive);
    own->RemoveSubsim(drive);
    delete drive;
    EXPECT_EQ(page.SelectedSystem(), nullptr);
    Draw(8);
    EXPECT_EQ(page.RowCount(), 0u);
    page.OnCommand(kLeft);
    EXPECT_EQ(page.SelectedSystem(), own->SubsimArray()[0]);
    page.OnCommand(kRight);  // past the gone drive to the thrusters
    EXPECT_EQ(page.SelectedSystem(), own->SubsimArray()[1]);

    // The ship dies and the player flies another: its systems are listed at the next opening.
    own->DetachPilot();
    own->Kill();
    Draw();
    own = &SpawnIn(*home_system, {});
    own->AttachPilot(pilot.get());
    hud->CloseMenu();
    Open<Eng>();
    page.OnCommand(kDown);
    EXPECT_EQ(page.SelectedSystem(), own->SubsimArray()[0]);
    Draw();
}

TEST_F(EngineeringTest, ReactorLevelMovesWithTheHeldDirectionWithinItsRange) {
    Open<Eng>();
    icReactor* reactor = own->Reactor();
    ASSERT_NE(reactor, nullptr);
    page.ApplyHeld(kLeft, 1);
    EXPECT_NEAR(reactor->RampTarget(), 0.65f, 1e-6f);
    page.ApplyHeld(kLeft, 10);
    EXPECT_EQ(reactor->RampTarget(), 0);
    page.ApplyHeld(kRight, 10);
    EXPECT_EQ(reactor->RampTarget(), 1);
}

TEST_F(EngineeringTest, TextStaysLegibleOverAnyTintBehindThePage) {
    // The HUD's fonts, so that the page's text is drawn.
    for (const char* name : {"fonts/ocrb_8pt.zrf", "fonts/ocrb_10pt.zrf", "fonts/ocrb_18pt.zrf"})
        WriteFile(name, TestFont().Bytes());
    iiHUDElement::ReleaseResources();
    FcResourceManager::Instance().PurgeUnreferencedResources();
    iiHUDElement::LoadResources();
    Open<Eng>();
    Draw(60);  // faded in
    Device().Clear();
    page.DrawPage();
    // The ship's title is the first text below the title bar, and the dimmest on the page.
    const auto& draws = Draws();
    const auto title = std::find_if(draws.begin(), draws.end(), [](const RecordingDevice::sDraw& draw) {
        return draw.state.texture.View().find("font") != std::string_view::npos && !draw.vertices.empty() &&
               draw.vertices.front().y > iiHUDMenuElement::kTitleBottom;
    });
    ASSERT_NE(title, draws.end());
    ASSERT_GE(title->vertices.size(), 6u);
    const std::vector<RecordingDevice::sDraw> before(draws.begin(), title + 1);
    // The centre of the first letter.
    const auto& glyph = title->vertices;
    const float x = (glyph[0].x + glyph[2].x) / 2, y = (glyph[0].y + glyph[1].y) / 2;
    // Behind the page: white light, the red of a damage flash, an orange fire, the page's own green.
    const sRGB tints[]{{1, 1, 1}, {1, 0.07f, 0}, {1, 0.592f, 0}, {0.5f, 1, 0}};
    for (const sRGB& tint : tints) {
        SCOPED_TRACE(testing::Message() << "behind " << tint.r << " " << tint.g << " " << tint.b);
        const sRGB ink = Composite(before, tint, x, y, true);
        const sRGB backing = Composite(before, tint, x, y, false);
        EXPECT_GE(Contrast(ink, backing), 4.5f);
    }
}

TEST_F(EngineeringTest, ReactorReadoutSurvivesALevelOrOutputThatIsNotFinite) {
    Open<Eng>();
    icReactor* reactor = own->Reactor();
    ASSERT_NE(reactor, nullptr);
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    reactor->SetRampTarget(kNaN);
    Draw(3);
    EXPECT_EQ(page.RequestedLevel(), 0);
    reactor->SetRampTarget(0.5f);
    Draw(3);
    EXPECT_EQ(page.RequestedLevel(), 0.5f);
}

}  // namespace
