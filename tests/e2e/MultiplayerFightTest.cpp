#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>

#include "engine/utils/maths/Vector.h"
#include "tests/e2e/Game.h"
#include "tests/e2e/NetworkGame.h"
#include "tests/support/Files.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

/// The contact list in the HUD's lower right, which names each contact and its side.
constexpr FcRect<int32_t> kContactList(754, 640, 1024, 768);
/// The count of contacts, over the radar in the upper right.
constexpr FcRect<int32_t> kContactCount(870, 0, 1024, 40);
/// The HUD's messages, in the lower left.
constexpr FcRect<int32_t> kMessages(0, 680, 520, 768);
/// The target's name, under its model.
constexpr FcRect<int32_t> kTargetName(16, 200, 140, 222);
/// The target's range beside the reticle: "935.8m" within a kilometre, kilometres beyond.
constexpr FcRect<int32_t> kTargetRange(596, 370, 690, 386);
/// A row of the score table is a name in 20 columns and then frags and deaths, each right-aligned in 6 after a space.
constexpr int32_t kFragsLastColumn = 26;
constexpr int32_t kDeathsLastColumn = 33;
constexpr int32_t kNumberColumns = 6;
/// A fight between processes under the sanitizers takes minutes of real time.
constexpr std::chrono::seconds kUntilShotDown{600};
/// Milliseconds of the throttle key for a slow cruise, and for the whole of the throttle either way.
constexpr int kBenedictasThrottle = 300;
constexpr int kWholeThrottle = 3500;
/// How long the onlooker of a fight flies at full speed to stand off it: some kilometres, well within her sensors'
/// reach.
constexpr auto kStandingOff = 25s;
/// How long a press of a flight key gets to show before it goes again.
constexpr auto kPressAnswer = 3s;
/// A search block and a query port beyond it, when the machine gives the tests a block of ports of their own.
constexpr uint32_t kSearchBlock = 16;
/// How long the HUD's message on a loss may take to reach the other player, and to show.
constexpr std::chrono::seconds kUntilTheNews{10};
/// The least share of looks in which both players count alike.
constexpr double kMostlyAlike = 0.75;
constexpr auto kBetweenLooks = 50ms;
/// How long the final table stays before the network page follows, with a little over for a busy machine.
constexpr std::chrono::seconds kFinalTableStays{15};
/// How far apart two worlds may show a ship that stands still, in metres: the prediction from its last positions
/// errs by a little.
constexpr double kLeastApart = 20;
/// How late a client's world may show the server's ship: the server's update interval, the way over the network
/// and a frame or two of a busy machine, in seconds.
constexpr double kReplicationLag = 0.5;
/// How far apart two worlds may show the velocity of a ship that flies straight, in metres a second, and the most
/// that a raider's thrusters change it by in a second.
constexpr double kLeastSpeedApart = 10;
constexpr double kHardestThrust = 100;
/// How long a world may go between two updates that give a ship's whole state, in seconds: meanwhile it moves its
/// copy on the ship's own thrust, which a ship that holds its place on the server does not follow.
constexpr double kBetweenWholeUpdates = 1;
/// Looks in a row, a while apart, in which both players' targets stand together; and the while.
constexpr int32_t kLooksTogether = 5;
constexpr auto kBetweenLooksTogether = 1s;
/// The developers' page of the target, in the upper left, and how far right of its labels its values begin.
constexpr FcRect<int32_t> kDebugPage(0, 30, 400, 80);
constexpr int32_t kDebugValueColumn = 150;
/// Pixels from one row of the developers' page to the next.
constexpr int32_t kDebugRowHeight = 10;
/// Where the developers' page names its sim, over the view.
constexpr FcRect<int32_t> kDebugTargetName(330, 10, 400, 34);
/// Where the developers' page gives the target's health, "HP [276 / 750]", and whoever last hit it.
constexpr FcRect<int32_t> kDebugHealth(0, 135, 400, 170);
/// How far apart two worlds may read one raider's hit points: the pair of bolts that one world has seen hit and the
/// other not yet.
constexpr int32_t kHitPointsApart = 80;
/// How long rounds of a fight may go on before one counts, and how long the fire of one round may go on: together
/// well within the story's time-out. A raider that has not gone down within minutes has taken the fight elsewhere.
constexpr std::chrono::minutes kUntilARoundCounts{10};
constexpr std::chrono::seconds kUntilARoundEnds{240};
/// Looks in a row that must agree before a target is taken to have left the page, and the least while that they
/// span: a line of the HUD that crosses the page may spoil a digit of one look, and a flash behind it, or the
/// flicker of the HUD under a run of hits, the looks of a second or more.
constexpr int32_t kLooksToTell = 3;
constexpr auto kLeaving = 2s;

class MultiplayerFightTest : public NetworkGameTest {
protected:
    struct sScoreRow {
        int frags = 0;
        int deaths = 0;
    };

    void SetUp() override {
        NetworkGameTest::SetUp();
        // Where several people run tests on one machine, each may be given a block of ports to keep to.
        if (const char* first = std::getenv("KAVRI_TEST_FIRST_PORT")) {
            m_search_port = static_cast<uint32_t>(std::strtoul(first, nullptr, 10));
            m_query_port = m_search_port + kSearchBlock;
        }
    }

    /// Starts the server with the package and its further arguments, and brings both players into its game; both
    /// look at the network page on the way, and the first checks that it names the server's map.
    void FlyBoth(const std::string& package, std::vector<std::string> arguments = {}) {
        if (m_query_port != 0)
            arguments.insert(arguments.end(), {"-server_query_port", std::to_string(m_query_port)});
        ASSERT_TRUE(StartServer(package, arguments));
        // Long names, so that the pitch of the score table's glyphs is read off many of them.
        m_annabelle = AddPlayer("Annabelle");
        m_benedicta = AddPlayer("Benedicta");
        ASSERT_TRUE(m_annabelle && m_benedicta);
        ASSERT_TRUE(OpenNetworkPage(*m_annabelle));
        EXPECT_TRUE(Sees(*m_annabelle, [](const Picture& screen) { return ShowsWord(screen, "Voroviriz"); }))
            << "the network page does not name the server's map";
        EXPECT_TRUE(ShowsWord(m_annabelle->Look(), "ms")) << "the network page gives no ping";
        ASSERT_TRUE(JoinAndFly(*m_annabelle));
        ASSERT_TRUE(JoinAndFly(*m_benedicta));
    }

    /// Presses the key until the condition holds, giving each press time to show.
    bool PressUntil(sPlayer& player, const std::string& key, const std::function<bool(const Picture&)>& condition,
                    std::chrono::seconds limit = kPatience) {
        return Awaits(
            [&] {
                player.Press(key);
                return Sees(player, condition, std::chrono::duration_cast<std::chrono::seconds>(kPressAnswer));
            },
            limit);
    }

    /// The score page as the end of a game shows it.
    static bool ShowsFinalTable(const Picture& screen) { return ShowsWord(screen, "FINAL"); }

    static bool RaiderTargeted(const Picture& screen) {
        return screens::ShowsHostileTargeted(screen) && Small("RAIDER").Find(screen, kTargetName).has_value();
    }

    /// Whether the developers' page is on a raider: it names the target over the view.
    static bool RaiderInspected(const Picture& screen) {
        static const Lettering raider = DebugLettering("Raider");
        return raider.Find(screen, kDebugTargetName).has_value();
    }

    /// The HUD's line on a contact that was destroyed, among its messages in the lower left.
    static bool ReportsDestroyed(const Picture& screen, const std::string& name) {
        return Small(("DESTROYED: " + name).c_str()).Find(screen, kMessages).has_value();
    }

    static bool ShowsTargetWithinAKilometre(const Picture& screen) {
        return Small("m").Find(screen, kTargetRange) && !Small("km").Find(screen, kTargetRange);
    }
    static bool ShowsTargetBeyondAKilometre(const Picture& screen) {
        return Small("km").Find(screen, kTargetRange).has_value();
    }
    /// Whether the target's range reads under ten kilometres: in metres, or in kilometres of one digit before the
    /// point.
    static bool ShowsTargetWithinTenKilometres(const Picture& screen) {
        static const std::vector<Lettering> tens = [] {
            std::vector<Lettering> all;
            for (int tenth = 0; tenth <= 9; ++tenth)
                all.push_back(Small((std::to_string(tenth) + "0.").c_str()));
            for (int digits = 11; digits <= 99; ++digits)
                if (digits % 10 != 0)
                    all.push_back(Small((std::to_string(digits) + ".").c_str()));
            return all;
        }();
        if (!ShowsTargetBeyondAKilometre(screen))
            return Small("m").Find(screen, kTargetRange).has_value();
        return std::ranges::none_of(tens,
                                    [&](const Lettering& ten) { return ten.Find(screen, kTargetRange).has_value(); });
    }

    /// The count of contacts; none where it cannot be read.
    static std::optional<int> ContactCount(const Picture& screen) {
        constexpr int kMostCounted = 40;
        static const std::vector<Lettering> heads = [] {
            std::vector<Lettering> all;
            for (int count = 0; count <= kMostCounted; ++count)
                all.push_back(Small((std::to_string(count) + " CONTACTS").c_str()));
            return all;
        }();
        // "1 CONTACTS" also matches inside "11 CONTACTS": the fullest match is the one drawn.
        std::optional<int> found;
        for (int count = 0; count <= kMostCounted; ++count) {
            if (heads[count].Find(screen, kContactCount) && (!found || heads[count].Ink() > heads[*found].Ink()))
                found = count;
        }
        return found;
    }

    /// The places of the word's glyphs in the menus' lettering, which the network page and the score table use, each
    /// glyph where the last one leaves the pen give or take a pixel or two: the pages place their glyphs on a grid of
    /// their own, whose rounding the word as a whole does not follow. None where the word is not on the screen.
    static std::optional<std::vector<FcRect<int32_t>>> FindWord(const Picture& screen, const std::string& word) {
        constexpr int32_t kSlack = 2;
        constexpr int32_t kWidestStep = 3;
        std::vector<Lettering> glyphs;
        for (const char c : word)
            glyphs.push_back(Menu(std::string(1, c).c_str()));
        FcRect<int32_t> rest(0, 0, screen.Width(), screen.Height());
        while (const std::optional<FcRect<int32_t>> first = glyphs.front().Find(screen, rest)) {
            // Every place on this row, left to right, before the rows below.
            for (FcRect<int32_t> row(first->left, first->top, screen.Width(), first->top + 1);;) {
                const std::optional<FcRect<int32_t>> start = glyphs.front().Find(screen, row);
                if (!start)
                    break;
                std::vector<FcRect<int32_t>> places{*start};
                for (size_t i = 1; i < glyphs.size(); ++i) {
                    const FcRect<int32_t>& at = places.back();
                    const int32_t width = at.right - at.left;
                    // The pages space their glyphs out, by up to a glyph's width again.
                    const FcRect<int32_t> next(at.left + width / 2, at.top - kSlack, at.left + kWidestStep * width,
                                               at.top + kSlack + 1);
                    const std::optional<FcRect<int32_t>> found = glyphs[i].Find(screen, next);
                    if (!found)
                        break;
                    places.push_back(*found);
                }
                if (places.size() == glyphs.size())
                    return places;
                row.left = start->left + 1;
            }
            rest = FcRect<int32_t>(0, first->top + 1, screen.Width(), screen.Height());
        }
        return std::nullopt;
    }

    /// Whether the word is on the screen in the lettering of the menus and the score table.
    static bool ShowsWord(const Picture& screen, const std::string& word) { return FindWord(screen, word).has_value(); }

    /// The frags and deaths on the named player's row of the score table; none where the row cannot be read.
    static std::optional<sScoreRow> ScoreRow(const Picture& screen, const std::string& name) {
        const std::optional<std::vector<FcRect<int32_t>>> glyphs = FindWord(screen, name);
        if (!glyphs || glyphs->size() < 2)
            return std::nullopt;
        // The table's font has a fixed pitch, which the name's glyphs give.
        const double pitch = double(glyphs->back().left - glyphs->front().left) / double(glyphs->size() - 1);
        const auto number = [&](int32_t last_column) -> std::optional<int> {
            std::string digits;
            for (int32_t column = last_column - kNumberColumns + 1; column <= last_column; ++column) {
                if (const std::optional<char> digit = DigitAt(screen, glyphs->front(), pitch, column))
                    digits += *digit;
            }
            return digits.empty() ? std::nullopt : std::optional<int>(std::stoi(digits));
        };
        const std::optional<int> frags = number(kFragsLastColumn);
        const std::optional<int> deaths = number(kDeathsLastColumn);
        if (!frags || !deaths)
            return std::nullopt;
        return sScoreRow{*frags, *deaths};
    }

    /// The digit in that column of a row of the score table, whose first glyph is at `start`.
    static std::optional<char> DigitAt(const Picture& screen, const FcRect<int32_t>& start, double pitch,
                                       int32_t column) {
        static const std::vector<Lettering> digits = [] {
            std::vector<Lettering> all;
            for (char digit = '0'; digit <= '9'; ++digit)
                all.push_back(Menu(std::string(1, digit).c_str()));
            return all;
        }();
        constexpr int32_t kSlack = 3;
        const auto x = static_cast<int32_t>(start.left + pitch * column + 0.5);
        const FcRect<int32_t> cell(x - kSlack, start.top - kSlack, x + kSlack + 1, start.top + kSlack + 1);
        // Of the digits that match there the fullest: the stroke of a 1 also matches within a 4.
        std::optional<size_t> best;
        for (size_t i = 0; i < digits.size(); ++i) {
            if (digits[i].Find(screen, cell) && (!best || digits[i].Ink() > digits[*best].Ink()))
                best = i;
        }
        return best ? std::optional<char>(static_cast<char>('0' + *best)) : std::nullopt;
    }

    /// Opens the score table with its key, waits until the row of the player reads so, and closes it again.
    void ExpectScores(sPlayer& player, const std::string& name, int frags, int deaths) {
        ASSERT_TRUE(PressScoreKeyUntil(player, [](const Picture& screen) { return ShowsWord(screen, "SCORES"); }))
            << player.name << " cannot open the score table";
        std::optional<sScoreRow> row;
        // The table is the server's answer to the key, which the page shows as it comes.
        EXPECT_TRUE(Sees(
            player,
            [&](const Picture& screen) {
                row = ScoreRow(screen, name);
                return row && row->frags == frags && row->deaths == deaths;
            },
            30s))
            << player.name << " reads " << name << "'s row as "
            << (row ? std::to_string(row->frags) + " " + std::to_string(row->deaths) : "nothing");
        // The same key closes it.
        EXPECT_TRUE(PressScoreKeyUntil(player, [](const Picture& screen) { return !ShowsWord(screen, "SCORES"); }))
            << player.name << " cannot close the score table";
    }

    /// Holds the trigger while the autopilot closes on the target, until the condition holds or the time is up.
    bool FireUntil(sPlayer& player, const std::function<bool(const Picture&)>& condition, bool* closed_in = nullptr,
                   std::chrono::seconds limit = kUntilShotDown) {
        player.desktop->Do({"keydown", "space"});
        // A second press of an engaged approach leaves it alone, so the key goes again until the condition holds.
        const bool held = PressUntil(
            player, "a",
            [&](const Picture& screen) {
                if (closed_in && ShowsTargetWithinAKilometre(screen))
                    *closed_in = true;
                return condition(screen);
            },
            limit);
        player.desktop->Do({"keyup", "space"});
        player.Press("n");
        return held;
    }

    /// How both players counted the contacts over a while: a look at both screens, one after the other, gives a pair
    /// of counts, and the share is that of the pairs in which both count the same. Raiders are lost and come back
    /// all the time, so two worlds that kept fleets of their own would soon count differently; a look may come
    /// between a loss or a return on one screen and on the other.
    struct sCounting {
        double share = 0;
        int32_t looks = 0;   ///< In which both counts could be read.
        std::string counts;  ///< Each pair, as "7/7".
    };
    sCounting CountBoth(std::chrono::seconds span) {
        sCounting counting;
        int32_t& looks = counting.looks;
        int32_t alike = 0;
        const auto end = std::chrono::steady_clock::now() + span;
        while (std::chrono::steady_clock::now() < end) {
            const std::optional<int> annabelle = ContactCount(m_annabelle->Look());
            const std::optional<int> benedicta = ContactCount(m_benedicta->Look());
            counting.counts += (annabelle ? std::to_string(*annabelle) : "?") + "/" +
                               (benedicta ? std::to_string(*benedicta) : "?") + " ";
            if (annabelle && benedicta) {
                ++looks;
                alike += annabelle == benedicta ? 1 : 0;
            }
            std::this_thread::sleep_for(kBetweenLooks);
        }
        counting.share = looks == 0 ? 0 : double(alike) / double(looks);
        return counting;
    }

    /// The lettering of the developers' pages, which puts a pixel between characters.
    static Lettering DebugLettering(const std::string& text) { return {"ocrb_8pt", text, 1}; }

    /// Where the player's target is and how it moves, in world axes, as the developers' page of the target gives them
    /// in the upper left once it is asked for; none where they cannot be read.
    struct sMotion {
        FcDoubleVector position;
        FcDoubleVector velocity;
    };
    static std::optional<sMotion> TargetMotion(const Picture& screen) {
        static const Lettering position_label = DebugLettering("World Position");
        static const Lettering position_word = DebugLettering("Position");
        const std::optional<FcRect<int32_t>> row = position_label.Find(screen, kDebugPage);
        if (!row)
            return std::nullopt;
        const std::optional<FcRect<int32_t>> word =
            position_word.Find(screen, FcRect<int32_t>(row->left + 1, row->top, row->right, row->top + 1));
        if (!word)
            return std::nullopt;
        // The page's lettering has a fixed pitch, which the label gives. The velocity is on the next row, whose label
        // the weapon's charge bar crosses while it is full; the values stand clear of it, in a column of their own.
        const double pitch = double(word->left - row->left) / double(std::strlen("World "));
        const std::optional<FcDoubleVector> position = DebugValues(screen, *row, row->top, pitch);
        const std::optional<FcDoubleVector> velocity = DebugValues(screen, *row, row->top + kDebugRowHeight, pitch);
        if (!position || !velocity)
            return std::nullopt;
        return sMotion{*position, *velocity};
    }

    /// The three numbers at that height of the developers' page whose first row's label is at `label`.
    static std::optional<FcDoubleVector> DebugValues(const Picture& screen, const FcRect<int32_t>& label, int32_t top,
                                                     double pitch) {
        std::istringstream values(ReadDebugCells(screen, label.left + kDebugValueColumn, top, pitch));
        FcDoubleVector vector;
        if (!(values >> vector.x >> vector.y >> vector.z))
            return std::nullopt;
        return vector;
    }

    /// The target's hit points, as the developers' page gives them; none where they cannot be read.
    static std::optional<int> TargetHitPoints(const Picture& screen) {
        static const Lettering label = DebugLettering("Health");
        static const Lettering opening = DebugLettering("HP [");
        static const Lettering position_label = DebugLettering("World Position");
        static const Lettering position_word = DebugLettering("Position");
        const std::optional<FcRect<int32_t>> row = label.Find(screen, kDebugHealth);
        const std::optional<FcRect<int32_t>> position = position_label.Find(screen, kDebugPage);
        if (!row || !position)
            return std::nullopt;
        const std::optional<FcRect<int32_t>> word = position_word.Find(
            screen, FcRect<int32_t>(position->left + 1, position->top, position->right, position->top + 1));
        const std::optional<FcRect<int32_t>> value =
            opening.Find(screen, FcRect<int32_t>(row->left + kDebugValueColumn - 1, row->top - 1,
                                                 row->left + kDebugValueColumn + 2, row->top + 2));
        if (!word || !value)
            return std::nullopt;
        const double pitch = double(word->left - position->left) / double(std::strlen("World "));
        std::istringstream cells(
            ReadDebugCells(screen, static_cast<int32_t>(value->left + pitch * 4 + 0.5), value->top, pitch));
        int hit_points = 0;
        if (!(cells >> hit_points))
            return std::nullopt;
        return hit_points;
    }

    /// Whom the developers' page names as the last to hit the target: a player, or "Raider"; none where the page
    /// names neither.
    static std::optional<std::string> TargetAttacker(const Picture& screen, const std::string& player) {
        static const Lettering label = DebugLettering("Attacker");
        const std::optional<FcRect<int32_t>> row = label.Find(screen, kDebugHealth);
        if (!row)
            return std::nullopt;
        const FcRect<int32_t> value(row->left + kDebugValueColumn - 1, row->top - 1, row->left + kDebugValueColumn + 2,
                                    row->top + 2);
        for (const std::string& name : {player, std::string("Raider")}) {
            if (DebugLettering(name).Find(screen, value))
                return name;
        }
        return std::nullopt;
    }

    /// The numbers in the developers' lettering from (left, top), a space for each cell without a glyph, up to two
    /// such cells in a row.
    static std::string ReadDebugCells(const Picture& screen, int32_t left, int32_t top, double pitch) {
        static const std::string kAlphabet = "-0123456789.";
        static const std::vector<Lettering> glyphs = [] {
            std::vector<Lettering> all;
            for (const char c : kAlphabet)
                all.push_back(DebugLettering(std::string(1, c)));
            return all;
        }();
        constexpr int32_t kMostCells = 48;
        std::string text;
        for (int32_t cell = 0; cell < kMostCells; ++cell) {
            const auto x = static_cast<int32_t>(left + pitch * cell + 0.5);
            const FcRect<int32_t> pen(x - 1, top - 1, x + 2, top + 2);
            // A stroke of one glyph can match inside another, so the fullest that matches is the one drawn.
            std::optional<size_t> best;
            for (size_t i = 0; i < glyphs.size(); ++i) {
                if (glyphs[i].Find(screen, pen) && (!best || glyphs[i].Ink() > glyphs[*best].Ink()))
                    best = i;
            }
            if (!best && text.ends_with(' '))
                break;
            text += best ? kAlphabet[*best] : ' ';
        }
        return text;
    }

    /// One raider as the developers' page followed it: where it was last seen, and when.
    struct sTrack {
        bool seen = false;
        sMotion last;
        std::chrono::steady_clock::time_point when;

        void Saw(const sMotion& motion) {
            seen = true;
            last = motion;
            when = std::chrono::steady_clock::now();
        }
        /// Whether what a page shows now is some other sim than this raider, which cannot have flown from where it
        /// was to there since; a page that cannot be read shows no other.
        bool IsNot(const std::optional<sMotion>& motion) const {
            if (!seen || !motion)
                return false;
            const double since = std::chrono::duration<double>(std::chrono::steady_clock::now() - when).count();
            const FcDoubleVector expected = last.position + last.velocity * since;
            return FDistance(motion->position, expected) >
                   kLeastApart + last.velocity.Length() * (kReplicationLag + since);
        }

        /// Follows the raider on a look at the page; true once the page has shown some other sim, or none, in
        /// enough looks in a row, as it does when the raider is gone, and from then on.
        bool Left(const Picture& screen) {
            if (left)
                return true;
            const std::optional<sMotion> motion = TargetMotion(screen);
            if (IsNot(motion) || (seen && !RaiderInspected(screen))) {
                const auto now = std::chrono::steady_clock::now();
                if (others++ == 0)
                    first_other = now;
                left = others >= kLooksToTell && now - first_other >= kLeaving;
                return left;
            }
            others = 0;
            if (motion)
                Saw(*motion);
            return false;
        }

        int32_t others = 0;  ///< Looks in a row that showed some other sim.
        std::chrono::steady_clock::time_point first_other;
        bool left = false;
    };

    /// How a round of the fight over one raider ended, as the two players' screens show it.
    enum class eOutcome { Fighting, AnnabellesLeft, BenedictasLeft, AnnabelleDown, BenedictaDown };
    static eOutcome FightOutcome(const Picture& annabelles_screen, const Picture& benedictas_screen, sTrack& annabelles,
                                 sTrack& benedictas) {
        if (!screens::ShowsHUD(annabelles_screen))
            return eOutcome::AnnabelleDown;
        if (!screens::ShowsHUD(benedictas_screen))
            return eOutcome::BenedictaDown;
        if (annabelles.Left(annabelles_screen))
            return eOutcome::AnnabellesLeft;
        return benedictas.Left(benedictas_screen) ? eOutcome::BenedictasLeft : eOutcome::Fighting;
    }

    /// Both players' targets, where the developers' page on each can be read.
    struct sTargets {
        sMotion annabelles;
        sMotion benedictas;
        double tolerance = 0;        ///< How far apart the two may stand and still be one raider, in metres.
        double speed_tolerance = 0;  ///< And how far apart their velocities may be, in metres a second.
        std::optional<int> annabelles_hit_points;
        std::optional<int> benedictas_hit_points;
    };
    std::optional<sTargets> LookAtTargets() const {
        const auto first = std::chrono::steady_clock::now();
        const Picture annabelles = m_annabelle->Look();
        const Picture benedictas = m_benedicta->Look();
        const std::chrono::duration<double> between = std::chrono::steady_clock::now() - first;
        if (!RaiderInspected(annabelles) || !RaiderInspected(benedictas))
            return std::nullopt;
        // Brackets and lines of the HUD may cross the page.
        const std::optional<sMotion> annabelle = TargetMotion(annabelles);
        const std::optional<sMotion> benedicta = TargetMotion(benedictas);
        if (!annabelle || !benedicta)
            return std::nullopt;
        // Each world shows the server's raider a moment late, by the update interval and the way over the network,
        // and the two looks are a moment apart too: the raider may have moved that far meanwhile.
        const double speed = std::max(annabelle->velocity.Length(), benedicta->velocity.Length());
        const double late = kReplicationLag + between.count();
        return sTargets{*annabelle,
                        *benedicta,
                        kLeastApart + speed * late,
                        kLeastSpeedApart + kHardestThrust * (late + kBetweenWholeUpdates),
                        TargetHitPoints(annabelles),
                        TargetHitPoints(benedictas)};
    }
    /// Two raiders of a dogfight may fly close together a while, but seldom on one course at one speed, and with
    /// hit points alike as well. Hit points that one page does not show for a line of the HUD across it are no
    /// reason to tell the two apart.
    static bool AreTogether(const sTargets& targets) {
        const bool alike_in_health =
            !targets.annabelles_hit_points || !targets.benedictas_hit_points ||
            std::abs(*targets.annabelles_hit_points - *targets.benedictas_hit_points) <= kHitPointsApart;
        return FDistance(targets.annabelles.position, targets.benedictas.position) <= targets.tolerance &&
               FDistance(targets.annabelles.velocity, targets.benedictas.velocity) <= targets.speed_tolerance &&
               alike_in_health;
    }

    /// Benedicta steps through her contacts until her target stands where Annabelle's does, in that many looks in a
    /// row a while apart, each with the developers' page on her target. False when the patience runs out; `seen` has
    /// the metres apart and allowed in each look that could be read.
    bool TargetTogether(int32_t looks, std::string& seen) {
        constexpr int32_t kStepsBeforeNearest = 8;
        const auto end = std::chrono::steady_clock::now() + kPatience;
        int32_t together = 0;
        int32_t steps = 0;
        while (together < looks && std::chrono::steady_clock::now() < end) {
            // A player shot down steps through nothing until her next life.
            for (sPlayer* player : {m_annabelle, m_benedicta}) {
                if (!screens::ShowsHUD(player->Look())) {
                    seen += player->name + " is down; ";
                    (void)Sees(*player, screens::ShowsReticle);
                }
            }
            const std::optional<sTargets> targets = LookAtTargets();
            if (!targets) {
                // A player whose page is on no raider takes the next enemy.
                if (!RaiderInspected(m_annabelle->Look()))
                    m_annabelle->Press("y");
                else if (!RaiderInspected(m_benedicta->Look()))
                    m_benedicta->Press("y");
                together = 0;
                std::this_thread::sleep_for(kBetweenLooks);
                continue;
            }
            seen += std::to_string(int(FDistance(targets->annabelles.position, targets->benedictas.position))) + "/" +
                    std::to_string(int(targets->tolerance)) + " ";
            if (AreTogether(*targets)) {
                ++together;
                steps = 0;
                std::this_thread::sleep_for(kBetweenLooksTogether);
            } else {
                // The same raider may read apart once, on a look that falls between a hit and the next whole update
                // of it: the count starts again, on it, and only a second look apart sends Benedicta to the next.
                const bool were_together = together > 0;
                together = 0;
                if (were_together) {
                    std::this_thread::sleep_for(kBetweenLooksTogether);
                    continue;
                }
                // Annabelle's may be beyond what Benedicta can tell apart: after a round of the list she takes the
                // nearest, which is near Benedicta too while the two fly together.
                if (++steps % kStepsBeforeNearest == 0)
                    m_annabelle->Press("r");
                else
                    m_benedicta->Press("y");
                std::this_thread::sleep_for(kPressAnswer);
            }
        }
        return together >= looks;
    }

    /// Adds what happened to the account of a story, after the seconds since the story began.
    void Note(std::string& seen, const std::string& what) const {
        const auto since = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - m_began);
        seen += std::to_string(since.count()) + "s " + what + "; ";
    }

    /// Whether the HUD says that the player's hull was hit: a hit message that is not that of a new life at full
    /// strength.
    static bool ReportsHullHit(const Picture& screen) {
        constexpr int32_t kLargeKern = -5;
        static const Lettering hit("ocrb_18pt", "WEAPON HIT", kLargeKern);
        static const Lettering unhurt("ocrb_18pt", "WEAPON HIT 100%", kLargeKern);
        return hit.IsIn(screen) && !unhurt.IsIn(screen);
    }

    /// Annabelle takes a raider near enough to meet at once, as her developers' page names it: one far off would lead
    /// her on a chase of minutes. False when none comes near within the patience.
    bool TakeANearRaider(std::string& seen) {
        const auto near_raider = [](const Picture& screen) {
            return RaiderInspected(screen) && ShowsTargetWithinTenKilometres(screen);
        };
        if (!PressUntil(*m_annabelle, "r", near_raider, kUntilTheNews) && !PressUntil(*m_annabelle, "y", near_raider)) {
            Note(seen, "Annabelle finds no raider near");
            return false;
        }
        return true;
    }

    /// How many raiders the player's world has lost, as its log counts them.
    static size_t RaidersLost(const sPlayer& player) {
        static const std::regex kLoss(R"(Raider "Raider" [0-9]+ destroyed)");
        const std::string log = player.Log();
        return static_cast<size_t>(std::distance(std::sregex_iterator(log.begin(), log.end(), kLoss), {}));
    }

    /// Benedicta takes her next enemy, and waits until her page has left the one she had.
    void StepToNextEnemy() {
        sTrack before;
        if (const std::optional<sMotion> motion = TargetMotion(m_benedicta->Look()))
            before.Saw(*motion);
        m_benedicta->Press("y");
        (void)Sees(
            *m_benedicta,
            [&](const Picture& screen) { return !RaiderInspected(screen) || before.IsNot(TargetMotion(screen)); },
            std::chrono::duration_cast<std::chrono::seconds>(kPressAnswer));
    }

    /// Benedicta steps through her enemies until her page is on Annabelle's raider: it stands where Annabelle's does,
    /// moves as it does and has its hit points, in that many looks in a row a while apart. False when Annabelle's
    /// page loses it, either player is shot down, or the patience runs out.
    bool FindAnnabellesRaider(std::string& seen) {
        const auto end = std::chrono::steady_clock::now() + kPatience;
        auto last_on_it = std::chrono::steady_clock::now();
        int32_t together = 0;
        while (together < kLooksTogether) {
            if (std::chrono::steady_clock::now() > end) {
                Note(seen, "Benedicta never found Annabelle's raider");
                return false;
            }
            const Picture annabelles = m_annabelle->Look();
            if (!screens::ShowsHUD(annabelles) || !screens::ShowsHUD(m_benedicta->Look())) {
                Note(seen, "shot down while Benedicta looked");
                return false;
            }
            // A glare behind her page may hide its name a while; a raider gone leaves it for longer.
            if (RaiderInspected(annabelles)) {
                last_on_it = std::chrono::steady_clock::now();
            } else if (std::chrono::steady_clock::now() - last_on_it > kPressAnswer) {
                Note(seen, "Annabelle's raider gone before Benedicta found it");
                return false;
            }
            const std::optional<sTargets> targets = LookAtTargets();
            if (targets && AreTogether(*targets)) {
                ++together;
                std::this_thread::sleep_for(kBetweenLooksTogether);
                continue;
            }
            if (targets || !RaiderInspected(m_benedicta->Look())) {
                together = 0;
                StepToNextEnemy();
            } else {
                // A line of the HUD or a glare across one page spoils a look, not the raider.
                std::this_thread::sleep_for(kBetweenLooks);
            }
        }
        return true;
    }

    uint32_t m_query_port = 0;
    std::chrono::steady_clock::time_point m_began = std::chrono::steady_clock::now();
    sPlayer* m_annabelle = nullptr;
    sPlayer* m_benedicta = nullptr;
};

TEST_F(MultiplayerFightTest, OneShootsTheOtherDownTheFragIsScoredAndTheNextLifeBeginsAwayFromTheKiller) {
    FlyBoth("deathmatch");

    // In a free-for-all the other player is an enemy, and the contact list says so.
    ASSERT_TRUE(Sees(*m_annabelle,
                     [](const Picture& screen) { return Small("BENEDICTA").Find(screen, kContactList).has_value(); }));
    EXPECT_TRUE(Small("Enemy").Find(m_annabelle->Look(), kContactList)) << "the other player is not called an enemy";
    EXPECT_FALSE(Small("Neutr").Find(m_annabelle->Look(), kContactList));

    // Benedicta cruises on ahead, so that Annabelle's approach, which lets go once it is there, has her to chase
    // again, nose on, rather than hanging beside a ship out of her guns' line.
    Hold(*m_benedicta, "equal", kBenedictasThrottle);

    // Annabelle targets the nearest hostile, the only other ship, and closes on it firing until her HUD reports it
    // destroyed.
    ASSERT_TRUE(PressUntil(*m_annabelle, "r", screens::ShowsHostileTargeted));
    bool closed_in = false;
    ASSERT_TRUE(FireUntil(
        *m_annabelle, [](const Picture& screen) { return ReportsDestroyed(screen, "Benedicta"); }, &closed_in));
    EXPECT_TRUE(closed_in) << "the kill came from beyond a kilometre";

    // Benedicta flies again, and her new life is far from Annabelle, who was within guns' reach of the last one.
    ASSERT_TRUE(Sees(*m_benedicta, screens::ShowsReticle));
    ASSERT_TRUE(PressUntil(*m_annabelle, "r", screens::ShowsHostileTargeted));
    EXPECT_TRUE(Sees(*m_annabelle, ShowsTargetBeyondAKilometre, 10s)) << "the next life begins near the killer";

    ExpectScores(*m_annabelle, "Annabelle", 1, 0);
    ExpectScores(*m_annabelle, "Benedicta", 0, 1);
    ExpectScores(*m_benedicta, "Annabelle", 1, 0);
}

TEST_F(MultiplayerFightTest, TheFragLimitEndsTheGameBothSeeTheFinalTableWithTheFragAndThenTheNetworkPage) {
    FlyBoth("deathmatch", {"-server_frag_limit", "1"});

    // The first kill is the last of the game: Annabelle fires until the final table takes her screen.
    Hold(*m_benedicta, "equal", kBenedictasThrottle);
    ASSERT_TRUE(PressUntil(*m_annabelle, "r", screens::ShowsHostileTargeted));
    ASSERT_TRUE(FireUntil(*m_annabelle, ShowsFinalTable)) << "the game did not end at the frag limit";

    // Both read the frag and the death in it while it stays, Benedicta too, whom the kill left without a ship.
    for (sPlayer* player : {m_annabelle, m_benedicta}) {
        std::optional<sScoreRow> killer;
        std::optional<sScoreRow> killed;
        EXPECT_TRUE(Sees(
            *player,
            [&](const Picture& screen) {
                if (!ShowsFinalTable(screen))
                    return false;
                killer = ScoreRow(screen, "Annabelle");
                killed = ScoreRow(screen, "Benedicta");
                return killer && killed && killer->frags == 1 && killer->deaths == 0 && killed->frags == 0 &&
                       killed->deaths == 1;
            },
            kFinalTableStays))
            << player->name << " does not read the frag in the final table";
    }
    EXPECT_TRUE(Awaits([&] { return m_server->Output().find("game over") != std::string::npos; }))
        << "the server does not say that the game is over";

    // Then both are back at the network page, which says why, and from where the next game is joined.
    for (sPlayer* player : {m_annabelle, m_benedicta}) {
        EXPECT_TRUE(Reads(*player, Menu("The server ended the game"))) << player->name;
        EXPECT_TRUE(Menu("Join").IsIn(player->Look())) << player->name;
    }
    EXPECT_TRUE(JoinAndFly(*m_benedicta)) << "the server hosts no next game";
}

TEST_F(MultiplayerFightTest, AGameThatEndsWhileAPlayerIsInThePDAShowsHimTheFinalTableAndHeJoinsTheNextGame) {
    FlyBoth("deathmatch", {"-server_frag_limit", "1"});

    // Benedicta looks at her PDA, which does not stop the game, while Annabelle shoots her down.
    Hold(*m_benedicta, "equal", kBenedictasThrottle);
    // The PDA's buttons are in the HUD's large lettering.
    const Lettering resume("ocrb_18pt", "Resume", -5);
    ASSERT_TRUE(PressUntil(*m_benedicta, "Escape", [&](const Picture& screen) { return resume.IsIn(screen); }));
    ASSERT_TRUE(PressUntil(*m_annabelle, "r", screens::ShowsHostileTargeted));
    ASSERT_TRUE(FireUntil(*m_annabelle, ShowsFinalTable)) << "the game did not end at the frag limit";

    // The PDA gives way to the final table, and then she is at the network page, from which the next game is joined.
    EXPECT_TRUE(Sees(*m_benedicta, ShowsFinalTable, kFinalTableStays)) << "the PDA hides the final table";
    EXPECT_TRUE(Reads(*m_benedicta, Menu("The server ended the game")));
    EXPECT_TRUE(JoinAndFly(*m_benedicta)) << "the next join fails";
}

TEST_F(MultiplayerFightTest, InASkirmishBothCountTheServersRaidersAlikeAndItsTableHasTheFleets) {
    FlyBoth("skirmish");

    // Both count the other player and the same raiders, while the raiders shoot each other down and come back.
    std::optional<int> count;
    ASSERT_TRUE(Awaits([&] { return (count = ContactCount(m_annabelle->Look())).has_value(); }));
    constexpr int kOtherPlayer = 1;
    EXPECT_GT(*count, kOtherPlayer) << "there are no raiders";
    const sCounting counting = CountBoth(20s);
    EXPECT_GE(counting.share, kMostlyAlike) << counting.counts;

    // The fleets are the server's: its table, which both read, counts their kills and losses.
    for (sPlayer* player : {m_annabelle, m_benedicta}) {
        ASSERT_TRUE(PressScoreKeyUntil(
            *player, [](const Picture& screen) { return ShowsWord(screen, "Blue") && ShowsWord(screen, "Red"); }))
            << player->name << "'s table has no fleets";
        ASSERT_TRUE(PressScoreKeyUntil(*player, [](const Picture& screen) { return !ShowsWord(screen, "SCORES"); }));
    }
}

TEST_F(MultiplayerFightTest, InASkirmishBothSeeARaiderWhereTheOtherSeesIt) {
    m_developer_mode = true;
    FlyBoth("skirmish");

    // Each targets a raider and asks for the developers' page on it, which gives where it is.
    for (sPlayer* player : {m_annabelle, m_benedicta}) {
        ASSERT_TRUE(PressUntil(*player, "r", RaiderTargeted) || PressUntil(*player, "y", RaiderTargeted))
            << player->name << " finds no raider";
        ASSERT_TRUE(
            PressUntil(*player, "ctrl+F4", [](const Picture& screen) { return TargetMotion(screen).has_value(); }))
            << player->name << " cannot read where the target is";
    }

    // Benedicta steps through her contacts until her target stands where Annabelle's does, and then the two stay
    // together a while as they fly. Raiders are lost all the time, and whoever loses a target takes another.
    std::string seen;
    EXPECT_TRUE(TargetTogether(kLooksTogether, seen))
        << "no raider of Benedicta's stays where Annabelle's is; metres apart and allowed: " << seen;
}

TEST_F(MultiplayerFightTest, ARaiderFiredOnByAPlayerFiresBackAndHurtsHim) {
    FlyBoth("skirmish");

    // Annabelle targets a raider and closes on it firing, until her HUD reports her own hull hit and how much of it is
    // left. The message that a new life shows at full strength is not a hit.
    ASSERT_TRUE(Sees(*m_annabelle, screens::ShowsReticle));
    ASSERT_TRUE(PressUntil(*m_annabelle, "r", RaiderTargeted) || PressUntil(*m_annabelle, "y", RaiderTargeted));
    bool lost = false;
    ASSERT_TRUE(FireUntil(*m_annabelle, [&](const Picture& screen) {
        lost = !screens::ShowsHUD(screen);
        return lost || ReportsHullHit(screen);
    })) << "no raider ever hit her";
    // A raider did it: the key for whoever last fired at her finds one.
    if (!lost) {
        EXPECT_TRUE(PressUntil(*m_annabelle, "g", RaiderTargeted, 10s)) << "what hit her was no raider";
    }
}

TEST_F(MultiplayerFightTest, ARaiderShotDownByOnePlayerIsGoneForTheOther) {
    // The skirmish with one pair of raiders, from the server's own folder, where its resources are looked for after
    // the content's. The red raider is made inside the ring where lives begin, a kilometre or two from either
    // player, and the blue one beyond the reach of anyone's sensors, minutes away on its way to the red one, and
    // near enough that it comes without the LDS: the two players share the red one, and no second raider comes to
    // hunt them meanwhile.
    fs::create_directories("server/multiplayer/packages");
    WriteFile("server/multiplayer/packages/duel.ini",
              "[Default]\r\nPackageName = iSkirmish\r\n\r\n[Raiders]\r\n"
              "template = ini:/ships/raider\r\npairs = 1\r\n"
              "blue_line = -45000\r\nred_line = 1000\r\n");
    m_developer_mode = true;
    FlyBoth("duel");
    // Benedicta flies off ahead and stops there, out of the fight, where neither the raider nor a shot of Annabelle's
    // that misses it comes her way, and her screen follows the raider undisturbed by hits of her own.
    Hold(*m_benedicta, "equal", kWholeThrottle);
    const auto standing_off = std::chrono::steady_clock::now() + kStandingOff;
    for (sPlayer* player : {m_annabelle, m_benedicta}) {
        ASSERT_TRUE(PressUntil(*player, "r", RaiderTargeted) || PressUntil(*player, "y", RaiderTargeted))
            << player->name << " finds no raider";
        ASSERT_TRUE(
            PressUntil(*player, "ctrl+F4", [](const Picture& screen) { return TargetMotion(screen).has_value(); }))
            << player->name << " cannot read where the target is";
    }
    std::this_thread::sleep_until(standing_off);
    Hold(*m_benedicta, "minus", kWholeThrottle);

    // Rounds of a fight, until one ends with one raider shot down by Annabelle while Benedicta had it on her page.
    // Annabelle takes a raider near her, and Benedicta finds it among her enemies before a shot is fired; then
    // Annabelle fires at it, and the raider, fired on, turns on her and stays with her guns. A round may end with
    // either player shot down, or with the raider lost to a raider of the other side; then the next round begins.
    // Only a round that Benedicta saw through to its end counts, and that one decides.
    const auto deadline = std::chrono::steady_clock::now() + kUntilARoundCounts;
    std::string seen;
    for (int round = 1; std::chrono::steady_clock::now() < deadline; ++round) {
        Note(seen, "round " + std::to_string(round));
        for (sPlayer* player : {m_annabelle, m_benedicta}) {
            if (!screens::ShowsHUD(player->Look()))
                (void)Sees(*player, screens::ShowsReticle);
        }
        if (!TakeANearRaider(seen))
            continue;
        Note(seen, "taken");
        if (!FindAnnabellesRaider(seen))
            continue;
        Note(seen, "found");

        // Annabelle fires at it until it leaves her page, which a target does only when it is gone, or until
        // Benedicta's leaves hers first. Each is followed on her own screen, whose world moves it smoothly, and
        // Annabelle's page says who hit it last.
        sTrack annabelles;
        sTrack benedictas;
        eOutcome outcome = eOutcome::Fighting;
        const size_t lost_before = RaidersLost(*m_annabelle);
        // A player's ship is named for the text tables.
        const std::string kAnnabellesShip = "MP_NAME_Annabelle";
        std::optional<std::string> last_hit_by;
        const auto follow = [&](const Picture& screen) {
            if (!annabelles.left)
                if (const std::optional<std::string> attacker = TargetAttacker(screen, kAnnabellesShip))
                    last_hit_by = attacker;
        };
        const bool ended = FireUntil(
            *m_annabelle,
            [&](const Picture& screen) {
                follow(screen);
                outcome = FightOutcome(screen, m_benedicta->Look(), annabelles, benedictas);
                return outcome != eOutcome::Fighting;
            },
            nullptr, kUntilARoundEnds);
        if (!ended || outcome == eOutcome::AnnabelleDown || outcome == eOutcome::BenedictaDown) {
            Note(seen, !ended                               ? "no end to the fight"
                       : outcome == eOutcome::AnnabelleDown ? "Annabelle shot down"
                                                            : "Benedicta shot down");
            continue;
        }
        // The two worlds lose it an update or so apart, whichever first: then the other page leaves it too. Only
        // the loss of a player voids the round now, or a page that lost its raider for a flash behind it and has it
        // again.
        bool down = false;
        const bool both_left = Awaits(
            [&] {
                const Picture annabelles_screen = m_annabelle->Look();
                const Picture benedictas_screen = m_benedicta->Look();
                down = !screens::ShowsHUD(annabelles_screen) || !screens::ShowsHUD(benedictas_screen);
                if (down)
                    return true;
                follow(annabelles_screen);
                const bool annabelles_left = annabelles.Left(annabelles_screen);
                return benedictas.Left(benedictas_screen) && annabelles_left;
            },
            kUntilTheNews);
        if (down) {
            Note(seen, "a player shot down as it went");
            continue;
        }
        // Her page may lose the raider for a while behind a glare or a flash; her world's log says whether a raider
        // was lost there meanwhile.
        if (!annabelles.left || RaidersLost(*m_annabelle) == lost_before) {
            Note(seen,
                 annabelles.left ? "Annabelle's page lost it, her world did not" : "Benedicta's page alone left it");
            continue;
        }
        if (last_hit_by && *last_hit_by != kAnnabellesShip) {
            Note(seen, "finished by a raider");
            continue;
        }
        EXPECT_TRUE(both_left) << "Benedicta still has the raider that Annabelle shot down; " << seen;
        Note(seen, std::string("done, last hit by ") + last_hit_by.value_or("?"));
        return;
    }
    FAIL() << "no round ended with the raider shot down while both looked on: " << seen;
}

TEST_F(MultiplayerFightTest, APlayerShotDownReadsWhoDidItAndHowLongHeWaitsAndThenFliesWithNoCautionOfTheLastLife) {
    FlyBoth("deathmatch");

    // Annabelle fires at Benedicta until Benedicta's own screen, which watches whoever shot her down, names her and
    // counts down to the next life, in the lettering of the HUD's pages.
    constexpr int32_t kPageKern = -6;
    const Lettering shot_down("ocrb_10pt", "Shot down by Annabelle", kPageKern);
    const Lettering next_life("ocrb_10pt", "Next life in", kPageKern);
    Hold(*m_benedicta, "equal", kBenedictasThrottle);
    ASSERT_TRUE(PressUntil(*m_annabelle, "r", screens::ShowsHostileTargeted));
    bool counted = false;
    ASSERT_TRUE(FireUntil(*m_annabelle, [&](const Picture&) {
        const Picture benedictas = m_benedicta->Look();
        counted = counted || next_life.IsIn(benedictas);
        return shot_down.IsIn(benedictas);
    })) << "the player shot down is not told by whom";
    EXPECT_TRUE(counted || Reads(*m_benedicta, next_life, kPressAnswer)) << "the wait for the next life is not shown";

    // She flies again: the HUD is back, and the damage of the last life leaves no caution in the new one.
    ASSERT_TRUE(Sees(*m_benedicta, screens::ShowsReticle, kUntilTheNews));
    constexpr int32_t kLargeKern = -5;
    const Lettering weapon_hit("ocrb_18pt", "WEAPON HIT", kLargeKern);
    const auto end = std::chrono::steady_clock::now() + kPressAnswer;
    while (std::chrono::steady_clock::now() < end) {
        EXPECT_FALSE(weapon_hit.IsIn(m_benedicta->Look())) << "the new life shows the last one's hit";
        std::this_thread::sleep_for(kBetweenLooks);
    }
}

}  // namespace
