#include <algorithm>
#include <chrono>
#include <optional>

#include <gmock/gmock.h>

#include "tests/e2e/Game.h"
#include "tests/support/Files.h"

namespace {

using namespace screens;
using testing::AllOf;
using testing::Ge;
using testing::Le;
using testing::Optional;

/// The right end of the current weapon's charge bar, beside the weapon's name: full before the first shot, drained
/// while the trigger is held.
constexpr FcRect<int32_t> kChargeBarEnd(110, 26, 122, 38);
/// The target's hull bar, under its model: green while the hull is whole, turning amber and then red as it is
/// damaged. Its segments start at the display's left edge and fill towards the right; how far down it lies depends
/// on the panels above the display, so its start is looked for within a column.
constexpr int32_t kHullBarLeft = 15;
constexpr int32_t kHullBarRight = 42;
constexpr FcRect<int32_t> kHullBarStart(16, 180, 20, 300);
/// Fewer rows than the bar is high, and more than a stroke of the model.
constexpr int32_t kLeastHullBarRows = 10;

/// Lit, and of the bar's colours rather than the grey of the panel's print.
bool IsBarColour(Picture::sColour c) {
    constexpr uint8_t kLit = 60;
    return std::max(c.red, c.green) >= kLit && 2 * c.blue < std::max(c.red, c.green);
}

/// The rows of the first run that lights the whole width of the bar's start, if there is one.
std::optional<FcRect<int32_t>> FindTargetHullBar(const Picture& picture) {
    const auto lit = [&](int32_t y) {
        for (int32_t x = kHullBarStart.left; x < kHullBarStart.right; ++x) {
            if (!IsBarColour(picture.Colour(x, y)))
                return false;
        }
        return true;
    };
    for (int32_t y = kHullBarStart.top; y < kHullBarStart.bottom; ++y) {
        int32_t end = y;
        while (end < kHullBarStart.bottom && lit(end))
            ++end;
        if (end - y >= kLeastHullBarRows)
            return FcRect<int32_t>(kHullBarLeft, y, kHullBarRight, end);
        y = end;
    }
    return std::nullopt;
}

/// The lit part of the hull bar has turned from green towards amber: its red is near its green.
bool ShowsHostileDamaged(const Picture& picture) {
    const std::optional<FcRect<int32_t>> bar = FindTargetHullBar(picture);
    if (!bar)
        return false;
    int32_t red = 0;
    int32_t green = 0;
    for (int32_t y = bar->top; y < bar->bottom; ++y) {
        for (int32_t x = bar->left; x < bar->right; ++x) {
            const Picture::sColour c = picture.Colour(x, y);
            if (IsBarColour(c)) {
                red += c.red;
                green += c.green;
            }
        }
    }
    return green > 0 && 5 * red >= 4 * green;
}

/// Most of that end of the bar lit, or most of it dark.
bool ShowsFullCharge(const Picture& picture) {
    return 4 * picture.Count(kBright, kChargeBarEnd) > 3 * kChargeBarEnd.Width() * kChargeBarEnd.Height();
}
bool ShowsDrainedCharge(const Picture& picture) {
    return 4 * picture.Count(kBright, kChargeBarEnd) < kChargeBarEnd.Width() * kChargeBarEnd.Height();
}

class FightTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        constexpr int32_t kLargeKern = -5;
        m_no_missiles.emplace("ocrb_18pt", "NO MISSILES", kLargeKern);
        m_offline.emplace(Small("OFFLINE"));
        m_destroyed.emplace(Small("DESTROYED"));
        m_metres.emplace(Small("m"));
        m_kilometres.emplace(Small("km"));
    }

    /// The target's range beside the reticle, in metres below a kilometre ("935.8m") and in kilometres beyond.
    bool ShowsTargetWithinAKilometre(const Picture& screen) const {
        constexpr FcRect<int32_t> kRange(596, 370, 690, 386);
        return m_metres->Find(screen, kRange) && !m_kilometres->Find(screen, kRange);
    }

    /// The weapon panel of an empty rack blinks a warning in the HUD's large lettering; a rack that is out of
    /// action says so in its row.
    bool ShowsNoMissiles(const Picture& screen) const {
        constexpr FcRect<int32_t> kWeaponPanel(0, 0, 140, 70);
        return m_no_missiles->Find(screen, kWeaponPanel) || m_offline->Find(screen, kWeaponPanel) ||
               m_destroyed->Find(screen, kWeaponPanel);
    }

    /// The director's end view gives way to the score sheet by itself, with no key pressed, and the skip key goes on
    /// from the sheet to the main menu. A press that comes before the sheet listens is lost, so the key goes again,
    /// after time enough for a slow frame. Checks the kills of the sheet's flight column on the way, when they are
    /// given, and leaves the menu shown.
    void LeaveTheEndViewForTheMenu(std::optional<int64_t> kills) {
        m_flying = false;
        constexpr int kLooksPerPress = 120;
        const Lettering column = Page("THIS FLIGHT");
        const Lettering press_space = Page("PRESS SPACE TO CONTINUE");
        // The end view lasts seconds of the game's own time, which a frame of a loaded machine counts short: the
        // director's tests hold it to its seconds, and here the wait is the patience of every screen.
        ASSERT_TRUE(Sees([&](const Picture& screen) { return column.IsIn(screen) && press_space.IsIn(screen); }));
        if (kills) {
            EXPECT_EQ(NumberAfter(m_desktop.Look(), "SHOT DOWN"), kills);
        }
        const Lettering new_game = Menu("New game");
        ASSERT_TRUE(PressUntil(
            "space", [&](const Picture& screen) { return new_game.IsIn(screen); }, kLooksPerPress));
    }

    enum eOutcome {
        kShotDown,
        /// The raiders won first and the player's ship was lost: the HUD goes with it, and the game is left in the
        /// end view.
        kLost,
        /// Neither side won in time: the raiders shot the fighter's systems out, and it can neither fight nor die.
        kStalled,
    };

    /// One fight of a new game against the nearest hostile, with the trigger held from the first hit.
    eOutcome ShootDownTheNearestHostile() {
        // The weapon's display comes a few frames after the first.
        EXPECT_TRUE(Sees(ShowsFullCharge));
        EXPECT_FALSE(ShowsHostileTargeted(m_desktop.Look()));
        // The station and the two raiders of the first wave.
        const Lettering three_contacts = Small("3 CONTACTS");
        EXPECT_TRUE(Sees([&](const Picture& screen) { return three_contacts.IsIn(screen); }));

        // The key of the nearest hostile.
        constexpr int kLooksPerPress = 40;
        EXPECT_TRUE(PressUntil("r", ShowsHostileTargeted, kLooksPerPress));
        EXPECT_FALSE(ShowsHostileDamaged(m_desktop.Look()));

        // Each bolt takes its share of the charge, faster than the cannon recharges while the trigger is held.
        m_desktop.Do({"keydown", "space"});
        EXPECT_TRUE(Sees(ShowsDrainedCharge));
        const auto lost = [](const Picture& screen) { return !ShowsHUD(screen); };
        const auto lost_now = [&] {
            if (!lost(m_desktop.Look()))
                return false;
            m_desktop.Do({"keyup", "space"});
            return true;
        };
        const auto stalled = [&] {
            m_desktop.Do({"keyup", "space"});
            return kStalled;
        };

        // The autopilot's approach closes on the target while the trigger stays held, and the aim assist turns the
        // bolts onto it once it is near the nose. The key goes again until the hits show, which a second press of
        // an engaged approach leaves alone. The raiders dodge, and the sanitizers slow each frame.
        constexpr std::chrono::minutes kUntilHit(6);
        const bool hit = PressUntil(
            "a", [&](const Picture& screen) { return ShowsHostileDamaged(screen) || lost(screen); }, kLooksPerPress,
            kUntilHit);
        if (lost_now())
            return kLost;
        if (!hit)
            return stalled();

        // When the raider breaks up its contact goes, and the target display lets go of it or takes the other raider,
        // whose hull bar is still green.
        const Lettering two_contacts = Small("2 CONTACTS");
        const auto shows_kill = [&](const Picture& screen) {
            return two_contacts.IsIn(screen) && !ShowsHostileDamaged(screen) && !lost(screen);
        };

        // Within a kilometre the raider can no longer dodge a missile. The missiles' key selects the rack, and the
        // held trigger launches one whenever it is ready, until the panel says that none are left or that the rack
        // is out of action; then the cannons are selected again. The cannons may have won before.
        constexpr std::chrono::minutes kUntilClose(3);
        EXPECT_TRUE(Sees(
            [&](const Picture& screen) {
                return ShowsTargetWithinAKilometre(screen) || shows_kill(screen) || lost(screen);
            },
            kUntilClose));
        if (lost_now())
            return kLost;
        if (!shows_kill(m_desktop.Look())) {
            const Lettering missiles = Small("MISSILES");
            EXPECT_TRUE(PressUntil(
                "2", [&](const Picture& screen) { return missiles.IsIn(screen) || lost(screen); }, kLooksPerPress));
            constexpr std::chrono::minutes kUntilLaunched(3);
            EXPECT_TRUE(
                Sees([&](const Picture& screen) { return ShowsNoMissiles(screen) || lost(screen); }, kUntilLaunched));
            if (lost_now())
                return kLost;
            const Lettering cannon = Small("PLASMA CANNON");
            EXPECT_TRUE(PressUntil(
                "1", [&](const Picture& screen) { return cannon.IsIn(screen) || lost(screen); }, kLooksPerPress));
        }

        // The cannons finish it: a bolt in five or so hits, and the raider's hull takes some twenty-five.
        constexpr std::chrono::minutes kUntilKilled(6);
        const bool killed = PressUntil(
            "a", [&](const Picture& screen) { return shows_kill(screen) || lost(screen); }, kLooksPerPress,
            kUntilKilled);
        if (lost_now())
            return kLost;
        if (!killed)
            return stalled();
        m_desktop.Do({"keyup", "space"});
        return kShotDown;
    }

    std::optional<Lettering> m_no_missiles;
    std::optional<Lettering> m_offline;
    std::optional<Lettering> m_destroyed;
    std::optional<Lettering> m_metres;
    std::optional<Lettering> m_kilometres;
};

TEST_F(FightTest, ANewGameShowsTheHUDTheSunAPlanetAndTheStars) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Fly());
    EXPECT_TRUE(
        Sees([](const Picture& screen) { return ShowsFlight(screen) && ShowsSun(screen) && ShowsPlanet(screen); }));
}

TEST_F(FightTest, ThePlayerShootsDownTheNearestHostileAndTheScoreSheetCountsTheKill) {
    ASSERT_TRUE(Start());
    // Two raiders against one fighter may win the race. A player who loses goes back to the menu through the
    // score sheet and tries again; one whose ship can no longer fight quits the game and starts it again.
    constexpr int kAttempts = 3;
    bool shot_down = false;
    for (int attempt = 0; attempt < kAttempts && !shot_down && !HasFailure(); ++attempt) {
        ASSERT_TRUE(Fly());
        switch (ShootDownTheNearestHostile()) {
            case kShotDown: shot_down = true; break;
            case kLost: LeaveTheEndViewForTheMenu(std::nullopt); break;
            case kStalled:
                QuitFromFlight();
                ASSERT_TRUE(Start());
                break;
        }
    }
    ASSERT_TRUE(shot_down) << "The raiders won every fight";

    // The score sheet's flight column counts the raider among the ships shot down, a row that comes with the first
    // kill of its kind. The count is read off the picture that shows the row: the second raider is still at the
    // player, and the next picture may already be the end view. The second raider, flying through the same fire
    // and the missiles, may have fallen too by the time the sheet is up; there are no more than two.
    constexpr int kLooksPerPress = 40;
    EXPECT_THAT(ShipsShotDown(kLooksPerPress), Optional(AllOf(Ge(1), Le(2))));
}

TEST_F(FightTest, UnderFireTheCockpitViewStaysClearAndTheHUDReadable) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Fly());

    // A new game begins in the cockpit. The raiders come at a fighter that sits still and soon hit its nose, where
    // the cannons are, a dozen metres in front of the pilot's eye; the shield takes its share a few metres further
    // on.
    constexpr int32_t kLargeKern = -5;
    const Lettering weapon_hit("ocrb_18pt", "WEAPON HIT", kLargeKern);
    constexpr std::chrono::minutes kUntilHit(3);
    ASSERT_TRUE(Sees([&](const Picture& screen) { return weapon_hit.IsIn(screen); }, kUntilHit));

    // Through the seconds of fire that follow, each hit is sparks and a small flash: the middle of the view, where
    // the enemy is, never turns white, and the caption of the radar in the corner stays legible.
    constexpr FcRect<int32_t> kMiddle(Desktop::kWidth / 4, Desktop::kHeight / 4, 3 * Desktop::kWidth / 4,
                                      3 * Desktop::kHeight / 4);
    constexpr FcRect<int32_t> kRadarCaption(870, 0, Desktop::kWidth, 30);
    constexpr uint8_t kWhite = 200;
    const auto white = [](Picture::sColour c) { return c.red >= kWhite && c.green >= kWhite && c.blue >= kWhite; };
    const Lettering contacts = Small("CONTACTS");
    constexpr std::chrono::seconds kUnderFire(20);
    const auto end = std::chrono::steady_clock::now() + kUnderFire;
    int looks = 0;
    int glaring = 0;
    int legible = 0;
    while (std::chrono::steady_clock::now() < end && m_game->IsRunning()) {
        const Picture screen = m_desktop.Look();
        ++looks;
        // A tenth of the middle: two flashes at once on the nose are well under it, and the glare was all of it.
        if (10 * screen.Count(white, kMiddle) > kMiddle.Width() * kMiddle.Height())
            ++glaring;
        if (contacts.Find(screen, kRadarCaption))
            ++legible;
    }
    ASSERT_GT(looks, 0);
    EXPECT_EQ(glaring, 0) << "of " << looks << " looks";
    // The whole HUD dims for a moment with each hit and the raiders hit a few times a second, so the caption is
    // legible between hits only; the glare left it legible in a fifth of the looks or fewer.
    EXPECT_GE(3 * legible, looks) << legible << " of " << looks << " looks";
}

TEST_F(FightTest, APlayerWhoDoesNothingIsKilledAndTheScoreSheetLeadsBackToTheMenu) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Fly());

    // The raiders wear the fighter down in a few minutes of game time, as the HUD's clock counts it. A loaded
    // machine, or the sanitizers, run the game slower than real time, so the clock and not the wall says when it
    // is too long.
    const Lettering too_long = Small("00:05:");
    constexpr std::chrono::minutes kUntilKilled(16);
    ASSERT_TRUE(Sees([&](const Picture& screen) { return !ShowsHUD(screen) || too_long.IsIn(screen); }, kUntilKilled))
        << "The player is still alive, and the game's clock short of five minutes";
    ASSERT_FALSE(ShowsHUD(m_desktop.Look())) << "The player is still alive after five minutes of game time";

    // A player who never fired has nothing counted.
    LeaveTheEndViewForTheMenu(0);
    if (HasFatalFailure())
        return;

    // The menu takes the pointer and the keys again, and Quit ends the game cleanly.
    QuitFromMenu();
}

}  // namespace
