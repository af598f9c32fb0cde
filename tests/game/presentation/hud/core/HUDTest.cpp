/*
 * Runs icHUD with small test elements that write what they do into one shared log, then compares
 * the log with the expected order, positions and dimming. Sounds are checked on a fake device, and
 * hit zones and readouts on the HUD itself. MakeHUD stores the element names before it constructs
 * the HUD, and DrawFrame empties the log before it draws, so the log then holds that frame alone.
 * The names, the log and the graphics engine's alpha outlive a single HUD, which is why the
 * fixture resets the first two. The last test needs no HUD and checks panel sizes alone.
 */
#include <cstring>

#include <gtest/gtest.h>

#include "engine/graphics/renderer/GraphicsEngine.h"
#include "game/presentation/hud/core/ElementBases.h"
#include "game/presentation/hud/core/HUD.h"
#include "tests/game/support/ShipFixture.h"
#include "tests/support/FakeSoundDevice.h"

namespace {

/// What the test elements did, in order.
std::vector<std::string>& Log() {
    // Built on first use and shared by all the test elements, so entries last from test to test
    // until someone clears them.
    static std::vector<std::string> log;
    return log;
}

class TestUnderlay : public iiHUDUnderlayElement {
    ZELK_CLASS(TestUnderlay, iiHUDUnderlayElement)

public:
    // Has a wording of its own so that Drawn("update") can pick it out from the drawing entries.
    void Update() override { Log().push_back("update underlay"); }
    void Draw() override { Log().push_back("underlay"); }
};

class TestOverlay : public iiHUDOverlayElement {
    ZELK_CLASS(TestOverlay, iiHUDOverlayElement)

public:
    // With this mask the overlay is drawn in the remote link view as well as in the ordinary one.
    // The underlay and the block keep the mask of their base and are left out there.
    TestOverlay() { m_mode_mask = 3; }
    void Draw() override { Log().push_back("overlay"); }
};

/// Writes down the alpha that everything it draws would be scaled by.
class TestAlphaOverlay : public iiHUDOverlayElement {
    ZELK_CLASS(TestAlphaOverlay, iiHUDOverlayElement)

public:
    TestAlphaOverlay() { m_mode_mask = 3; }
    // The alpha is global state of the engine, so it has to be read during the draw; once the
    // frame is over it is back at 1.
    void Draw() override { Log().push_back("alpha " + std::to_string(FcGraphicsEngine::Instance().GlobalAlpha())); }
};

class TestPage : public iiHUDMenuElement {
    ZELK_CLASS(TestPage, iiHUDMenuElement)

public:
    void Draw() override { Log().push_back("page"); }
    void OnActivate() override {}
    void OnDeactivate() override {}
    void OnCommand(uint32_t /*command*/) override {}
};

class TestBlock : public iiHUDBlockElement {
    ZELK_CLASS(TestBlock, iiHUDBlockElement)

public:
    // Every parameter has a default, so the block can be made by its class name, with no
    // arguments, as well as with a chosen corner and size.
    TestBlock(eCorner corner = C_TopLeft, float width = 100, float height = 50) : iiHUDBlockElement(corner) {
        SetSize(width, height);
    }
    void Draw() override {
        // The casts drop fractions, so the expected positions are whole pixels.
        Log().push_back("block " + std::to_string(int(X())) + "," + std::to_string(int(Y())) +
                        (HUD()->IsFlashDimmed() ? " dimmed" : ""));
    }
};

/// Not of a kind that the HUD draws.
class TestStray : public iiHUDElement {
    ZELK_CLASS(TestStray, iiHUDElement)

public:
    void Draw() override {}
};

// Registration is what lets a name in the HUD's list be turned into an object of the class.
ZELK_REGISTER(TestUnderlay);
ZELK_REGISTER(TestOverlay);
ZELK_REGISTER(TestAlphaOverlay);
ZELK_REGISTER(TestPage);
ZELK_REGISTER(TestBlock);
ZELK_REGISTER(TestStray);

/// The player's fighter in a running world, with its HUD on a 640 by 480 screen.
class HUDTest : public ShipFixture {
protected:
    HUDTest() { Log().clear(); }
    ~HUDTest() override {
        // The HUD goes first, while the ship and the sound device still exist. The names are
        // static and would otherwise be picked up by the next test's HUD.
        m_hud.reset();
        icHUD::SetElementNames({});
    }

    icHUD& MakeHUD(FcArray<FcString> names = {}) {
        icHUD::SetElementNames(std::move(names));
        m_hud = std::make_unique<icHUD>();
        return *m_hud;
    }
    void DrawFrame(float seconds = 0.1f) {
        Log().clear();
        m_hud->DrawFor(m_ship, seconds);
    }
    static std::vector<std::string> Drawn(const std::string& prefix) {
        std::vector<std::string> drawn;
        for (const std::string& entry : Log()) {
            if (entry.starts_with(prefix))
                drawn.push_back(entry);
        }
        return drawn;
    }

    // Declared before m_hud, so the device is there when the HUD is made and outlives it.
    ScopedDevice<FakeSoundDevice> m_sound;
    icShip& m_ship = SpawnShip();
    std::unique_ptr<icHUD> m_hud;
};

TEST_F(HUDTest, ElementsAreMadeByNameAndFiledByKind) {
    // An unknown class, a class that is no element and an element of no drawn kind are each passed
    // over without ending the list. The empty name does end it, so the second TestOverlay is not
    // made.
    icHUD& hud = MakeHUD({"TestUnderlay", "NoSuchClass", "icShip", "TestStray", "TestOverlay", "TestBlock", "TestPage",
                          "", "TestOverlay"});
    EXPECT_EQ(hud.Underlays().size(), 1u);
    EXPECT_EQ(hud.Overlays().size(), 1u);  // the list stops at the empty name
    EXPECT_EQ(hud.Blocks(iiHUDBlockElement::C_TopLeft).size(), 1u);
    EXPECT_EQ(hud.Menus().size(), 1u);
    EXPECT_EQ(hud.FindElement(TestOverlay::StaticClassID()), hud.Overlays()[0]);
    EXPECT_EQ(hud.FindElement(TestStray::StaticClassID()), nullptr);
    EXPECT_EQ(hud.Overlays()[0]->HUD(), &hud);

    hud.UpdateFor(m_ship);
    EXPECT_EQ(Drawn("update"), std::vector<std::string>{"update underlay"});
    DrawFrame();
    // The order comes from the kind and not from the list, where the overlay stands before the
    // block.
    EXPECT_EQ(Log(), (std::vector<std::string>{"underlay", "block 14,6", "overlay"}));

    // A page is drawn in place of every element.
    hud.ShowPage(static_cast<iiHUDMenuElement*>(hud.Menus()[0]));
    DrawFrame();
    EXPECT_EQ(Log(), std::vector<std::string>{"page"});
}

TEST_F(HUDTest, InTheRemoteLinkViewOnlyElementsMeantForItAreDrawn) {
    icHUD& hud = MakeHUD({"TestUnderlay", "TestOverlay", "TestBlock"});
    hud.SetMode(icHUD::MODE_REMOTE_LINK);
    DrawFrame();
    EXPECT_EQ(Log(), std::vector<std::string>{"overlay"});
}

TEST_F(HUDTest, CornerPanelsStackFromTheirCorners) {
    icHUD& hud = MakeHUD();
    hud.AddElement(std::make_unique<TestBlock>(iiHUDBlockElement::C_TopLeft, 100, 50));
    hud.AddElement(std::make_unique<TestBlock>(iiHUDBlockElement::C_TopLeft, 100, 0));
    hud.AddElement(std::make_unique<TestBlock>(iiHUDBlockElement::C_TopLeft, 100, 20));
    hud.AddElement(std::make_unique<TestBlock>(iiHUDBlockElement::C_BottomLeft, 100, 40));
    hud.AddElement(std::make_unique<TestBlock>(iiHUDBlockElement::C_TopRight, 120, 30));
    hud.AddElement(std::make_unique<TestBlock>(iiHUDBlockElement::C_BottomRight, 80, 30));
    hud.AddElement(std::make_unique<TestBlock>(iiHUDBlockElement::C_BottomRight, 80, 30));
    DrawFrame();
    // A panel of no height takes its place but leaves it to the next.
    // Panels are whole cells of 16 pixels, and those on the left sit in by 8.
    const std::vector<std::string> expected{"block 14,6",  "block 14,81",   "block 14,81",  "block 14,418",
                                            "block 498,6", "block 546,434", "block 546,391"};
    // The first panel is rounded to 112 by 64, so the next starts at 6 + 64 + 11 = 81. The second
    // has no height and adds no gap either, so the third is at 81 too. On the right, 120 becomes
    // 128 and ends at 498 + 128 = 626, 14 short of the edge. At the bottom, panels stack upwards:
    // 434 + 32 = 466, and the next is at 434 - 11 - 32 = 391.
    EXPECT_EQ(Drawn("block"), expected);
}

TEST_F(HUDTest, AnElementHandedOverTwiceIsKeptOnce) {
    icHUD& hud = MakeHUD();
    auto* block = new TestBlock(iiHUDBlockElement::C_TopLeft, 100, 50);
    hud.AddElement(std::unique_ptr<iiHUDElement>(block));
    // Two owners now hold one pointer. The HUD has to let go of the second without deleting it, or
    // the panel that it keeps would dangle.
    hud.AddElement(std::unique_ptr<iiHUDElement>(block));
    ASSERT_EQ(hud.Blocks(iiHUDBlockElement::C_TopLeft).size(), 1u);
    DrawFrame();
    EXPECT_EQ(Drawn("block"), std::vector<std::string>{"block 14,6"});
}

TEST_F(HUDTest, AFlashedElementIsDimmedOnAndOff) {
    icHUD& hud = MakeHUD({"TestBlock"});
    hud.FlashElement("TestBlock");
    // Six seconds at 0.75 flashes a second: dimmed while 1.33 <= t < 2.67 and 4 <= t < 5.33 seconds are left.
    std::vector<bool> dimmed;
    // Runs two frames past the six seconds, so the last entry shows the element after its flash.
    for (int tenth = 1; tenth <= 62; ++tenth) {
        DrawFrame(0.1f);
        dimmed.push_back(Log().back().ends_with("dimmed"));
    }
    // Turns seconds left into a frame: 5.0 left is 1.0 gone, so ten frames, which is index 9.
    // Rounding absorbs float error; the argument must stay below 6.
    const auto at_left = [&](float seconds_left) { return dimmed[size_t(std::lround((6 - seconds_left) * 10)) - 1]; };
    EXPECT_FALSE(at_left(5.5f));
    EXPECT_TRUE(at_left(5.0f));
    EXPECT_TRUE(at_left(4.1f));
    EXPECT_FALSE(at_left(3.0f));
    EXPECT_TRUE(at_left(2.0f));
    EXPECT_FALSE(at_left(1.0f));
    EXPECT_FALSE(dimmed.back());  // over
}

TEST_F(HUDTest, TheKlaxonSoundsWhileTheHullIsCritical) {
    icHUD& hud = MakeHUD();
    FakeSound* klaxon = m_sound->Find("sound:/audio/hud/klaxon");
    ASSERT_NE(klaxon, nullptr);
    struct sCase {
        float hull;
        bool killed;
        bool sounds;
    };
    // Ten percent is still critical and eleven is not; a hull at nothing and a killed ship are
    // both silent.
    for (const sCase& c :
         {sCase{0.10f, false, true}, sCase{0.11f, false, false}, sCase{0, false, false}, sCase{0.05f, true, false}}) {
        // The added 0.01 leaves the zero case a trace of hit points, so it is a hull just above
        // nothing.
        m_ship.SetHitPoints(m_ship.MaxHitPoints() * c.hull + 0.01f);
        m_ship.SetKilled(c.killed);
        // Refreshes the hull reading first, so the frame judges this case and not the one before.
        hud.UpdateShipReadouts(m_ship);
        DrawFrame();
        EXPECT_EQ(klaxon->playing, c.sounds) << c.hull << " " << c.killed;
    }
    m_ship.SetKilled(false);
}

TEST_F(HUDTest, TheMissileWarningBeepsFasterAsTheMissileCloses) {
    icHUD& hud = MakeHUD();
    FakeSound* beep = m_sound->Find("sound:/audio/hud/missile_warning");
    ASSERT_NE(beep, nullptr);
    const auto beeps_in_four_seconds = [&](uint32_t missiles, float distance) {
        // The fake counts plays over its whole life, so each run of 400 steps of 0.01 s takes the
        // difference.
        const int before = beep->plays;
        for (int i = 0; i < 400; ++i)
            hud.UpdateMissileBeep(missiles, distance, 0.01f);
        return beep->plays - before;
    };
    EXPECT_EQ(beeps_in_four_seconds(0, 100), 0);
    EXPECT_NEAR(beeps_in_four_seconds(1, 500), 4 / 0.16, 2);  // every 0.15 s and a frame
    EXPECT_NEAR(beeps_in_four_seconds(1, 25000), 2, 1);       // every 2 s
    // 90 km expects the same pace as 25 km: the interval stops growing at 2 s.
    EXPECT_NEAR(beeps_in_four_seconds(2, 90000), 2, 1);
    EXPECT_FLOAT_EQ(beep->volume, 0.5f);
}

TEST_F(HUDTest, AHitLightsTheSideOfTheScreenItCameFrom) {
    icHUD& hud = MakeHUD();
    hud.SignalHit({5, 0, 0});  // the right side, half the ship's width out
    DrawFrame();
    const auto& zones = hud.HitZones();
    EXPECT_FLOAT_EQ(zones[5], 1);     // middle right
    EXPECT_FLOAT_EQ(zones[3], 0.4f);  // middle left, at the least
    // This corner lies at 45 degrees to a hit from the right, and cos 45 is about 0.707.
    EXPECT_NEAR(zones[2], std::numbers::sqrt2_v<float> / 2, 1e-6f);

    // A hit along the ship's length has no side, so the corners light fully while the centre zone
    // stays at the floor of 0.4.
    hud.SignalHit({0, 0, -10});  // from behind: only the corners
    DrawFrame();
    EXPECT_FLOAT_EQ(hud.HitZones()[0], 1);
    EXPECT_FLOAT_EQ(hud.HitZones()[4], 0.4f);
}

TEST_F(HUDTest, AHitDimsTheHUDAndNothingDrawnAfterIt) {
    icHUD& hud = MakeHUD({"TestAlphaOverlay"});
    hud.SignalHit({5, 0, 0});
    // A much shorter step than usual, so that the hit is still fresh when the overlay reads the
    // alpha.
    DrawFrame(0.01f);
    ASSERT_EQ(Drawn("alpha").size(), 1u);
    EXPECT_LT(std::stof(Drawn("alpha")[0].substr(std::strlen("alpha "))), 0.5f) << "the hit does not dim the HUD";
    // Whatever is drawn after the HUD, such as the pages that follow the frame a ship was shot down in, is not.
    EXPECT_FLOAT_EQ(FcGraphicsEngine::Instance().GlobalAlpha(), 1);
}

TEST_F(HUDTest, ReadoutsFollowTheShip) {
    icHUD& hud = MakeHUD();
    m_ship.SetHitPoints(m_ship.MaxHitPoints() * 0.5f);
    hud.UpdateFor(m_ship);
    EXPECT_FLOAT_EQ(hud.Hull(), 0.5f);
    EXPECT_EQ(hud.HullPercent(), 50);
    EXPECT_FALSE(hud.IsHullCritical());
    // The output depends on the ship's template, so only its range is checked.
    EXPECT_GE(hud.ReactorOutput(), 0);
    EXPECT_LE(hud.ReactorOutput(), 1);
}

}  // namespace

namespace {

TEST(BlockPanelTest, PanelsAreWholeCellsAndOnlyTallPanelsAtTheTopHaveATitleStrip) {
    struct sCase {
        iiHUDBlockElement::eCorner corner;
        float width, height;
        float rounded_width, rounded_height;
        bool title;
    };
    // Sizes go up to the next multiple of 16: 100 becomes 112, 20 becomes 32, and 32 stays. A
    // height of 0 switches rounding off for both sides, so 70 stays 70. The strip needs a top
    // corner and more than one cell of height: 16 high at the top has none, nor has 48 high at the
    // bottom.
    const sCase cases[] = {
        {iiHUDBlockElement::C_TopLeft, 100, 20, 112, 32, true},
        {iiHUDBlockElement::C_TopRight, 5, 1, 16, 16, false},
        {iiHUDBlockElement::C_TopLeft, 70, 0, 70, 0, false},
        {iiHUDBlockElement::C_BottomLeft, 100, 40, 112, 48, false},
        {iiHUDBlockElement::C_BottomRight, 32, 32, 32, 32, false},
    };
    for (const sCase& test : cases) {
        const TestBlock block(test.corner, test.width, test.height);
        EXPECT_EQ(block.Width(), test.rounded_width) << test.width << "x" << test.height;
        EXPECT_EQ(block.Height(), test.rounded_height) << test.width << "x" << test.height;
        EXPECT_EQ(block.HasTitleStrip(), test.title) << test.width << "x" << test.height;
    }
}

}  // namespace
