/*
 * Checks the HUD's log, objectives and score pages by the rows they list, the selection they keep
 * and the vertices they draw. A test changes the log, the objectives, the score table or a script
 * global, lets the page rebuild or draw, then reads its rows back as plain strings. Pages opened
 * through the HUD need their node made current before they are activated, whereas the objectives
 * page is built on its own and rebuilt by hand. The current act and the game type outlive a test,
 * so the fixture puts both back as it is destroyed.
 */
#include <algorithm>
#include <cfloat>

#include <gtest/gtest.h>

#include "engine/frame/script/ScriptGlobal.h"
#include "engine/resources/manager/ResourceManager.h"
#include "engine/resources/text/LocalisedText.h"
#include "game/app/screens/SpaceFlightScreen.h"
#include "game/career/Objectives.h"
#include "game/career/ScoreTable.h"
#include "game/presentation/hud/elements/ListPages.h"
#include "tests/game/support/MenuFixture.h"

namespace {

class ListPagesTest : public MenuFixture {
protected:
    // Runs after every test here, including those that never create the global or change the game
    // type, so none has to clean these up itself, even when a failed assertion ends it early.
    ~ListPagesTest() override {
        FcScriptGlobal::Instance().Destroy("g_current_act");
        icSpaceFlightScreenOverlay::SetGameType(icSpaceFlightScreenOverlay::GAME_SINGLE_PLAYER);
    }

    template <typename Page>
    Page& Open() {
        // The downcast is unchecked, so Page must be the class registered under its own
        // StaticClassID, and the fixture's HUD must already hold such an element.
        auto& page = *static_cast<Page*>(hud->FindElement(Page::StaticClassID()));
        hud->SetCurrentNode(page.Node());
        page.OnActivate();
        return page;
    }
    /// The page as the HUD draws it this frame.
    void Draw(iiHUDMenuElement& page) {
        DrawFrame();
        page.Draw();
    }
    // Flattens each row to "first column|text", so a whole page compares as a list of strings. A
    // heading with an empty first column reads "|ACT ONE: THE REACH", and a blank row is a bare
    // "|".
    static std::vector<std::string> Texts(const iiHUDList& list) {
        std::vector<std::string> texts;
        for (uint32_t i = 0; i < list.Count(); ++i) {
            FcColour colour;
            FcString text;
            FcString first_column;
            list.Entry(i, colour, text, first_column);
            texts.push_back(std::string(first_column.View()) + "|" + std::string(text.View()));
        }
        return texts;
    }
    /// A localised text as a cell of the sheet: 20 characters and a space.
    static std::string Cell(const std::string& text) {
        // Cutting to 20 before padding to 21 leaves at least one space at the end of any cell: "3"
        // becomes a 3 and 20 spaces, and a 30-character name keeps its first 20 characters and one
        // space.
        std::string cell = text.substr(0, 20);
        cell.resize(21, ' ');
        return cell;
    }
    static std::string Text(const char* key) { return std::string(FcLocalisedText::Instance().Field(key).View()); }
    // The type is passed apart from the value so that a test can store an act under a type the
    // page does not take as an act number.
    static void SetAct(FtZibValue value, FcScriptGlobal::eGlobalType type) {
        FcScriptGlobal::Instance().Create("g_current_act", value, type, FcFlags(FcScriptGlobal::kWritable));
    }
};

TEST_F(ListPagesTest, TheLogListsItsHistoryAndFollowsTheNewestEntry) {
    for (const char* line : {"first", "second", "third"})
        log.LogEvent(icLog::E_ScriptEvent, line);
    icHUDLog& page = Open<icHUDLog>();
    ASSERT_EQ(page.Count(), 3u);
    EXPECT_EQ(page.Selection(), 2u);
    EXPECT_EQ(page.Ticker().Text(), "third");
    FcColour colour;
    FcString text;
    FcString stamp;
    // Entry 0 is the oldest event, so the newest of three is at index 2, where the page opened.
    page.Entry(0, colour, text, stamp);
    EXPECT_EQ(text, "first");
    EXPECT_EQ(stamp, log.HistoryEntry(0).time_stamp);
    Draw(page);

    // With the newest selected a new entry takes the selection; with an older one it stays.
    log.LogEvent(icLog::E_ScriptEvent, "fourth");
    Draw(page);
    EXPECT_EQ(page.Selection(), 3u);
    // Discards the cues sounded so far, so the comparison below sees just the two commands. Down
    // is refused at index 3, the last of four entries, and Up moves to index 2.
    Cues();
    hud->MenuCommand(iiHUDMenuNode::MC_Down);
    hud->MenuCommand(iiHUDMenuNode::MC_Up);
    EXPECT_EQ(Cues(), (std::vector<std::string>{"invalid", "valid"}));
    log.LogEvent(icLog::E_ScriptEvent, "fifth");
    Draw(page);
    // The fifth entry is at index 4, but the selection was no longer on the newest, so it stays at
    // 2.
    EXPECT_EQ(page.Selection(), 2u);

    // Cancel goes back to where the menu was.
    hud->MenuCommand(iiHUDMenuNode::MC_Cancel);
    EXPECT_EQ(Current(), "hud_menu_menu");
}

// The pages stand over the world, which may be a white hull: their lines go on dark backings, each under all of
// the line's text, the time in its first column and the selected line's ticker too.
TEST_F(ListPagesTest, EveryLineOfTheLogAndItsTitleStandOnABacking) {
    // The order matters: the font files are written first, the elements then release their
    // resources so that the purge finds them unreferenced, and the reload reads the new files.
    // Without the release the purge would pass over fonts still in use.
    for (const char* name : {"fonts/ocrb_8pt.zrf", "fonts/ocrb_10pt.zrf", "fonts/ocrb_18pt.zrf"})
        WriteFile(name, TestFont().Bytes());
    iiHUDElement::ReleaseResources();
    FcResourceManager::Instance().PurgeUnreferencedResources();
    iiHUDElement::LoadResources();
    for (const char* line : {"first", "second", "a third line, long enough to scroll off the edge of the page"})
        log.LogEvent(icLog::E_ScriptEvent, line);
    icHUDLog& page = Open<icHUDLog>();
    // Opening selects the newest line, which is the long one here. Selecting the second has the
    // long line drawn as an ordinary row and a short one as the selected row.
    page.SetSelection(1);
    Device().Clear();
    Draw(page);

    std::vector<FcRect<float>> backings;
    size_t lettered = 0;
    for (const auto& draw : Draws()) {
        const auto& vertices = draw.vertices;
        // A backing is told from other drawing by three things together: no texture, plain alpha
        // blending, and black at every vertex.
        if (draw.state.texture.IsEmpty() && draw.state.blend == FcGraphicsEngine::B_AlphaPlusInvAlpha &&
            std::ranges::all_of(vertices, [](const auto& v) { return v.state.r + v.state.g + v.state.b == 0; })) {
            // Starts inside out, so the first vertex sets all four sides and later ones can only
            // widen the box.
            FcRect<float> box{FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX};
            for (const auto& vertex : vertices)
                box = {std::min(box.left, vertex.x), std::min(box.top, vertex.y), std::max(box.right, vertex.x),
                       std::max(box.bottom, vertex.y)};
            // Boxes are gathered in drawing order, so text is matched only against backings drawn
            // before it. One drawn afterwards would lie over the letters and does not count.
            backings.push_back(box);
            continue;
        }
        if (!draw.state.texture.View().ends_with("/fonts/page") || vertices.empty())
            continue;
        ++lettered;
        // A single box has to hold every vertex of the text; two boxes that cover half of it each
        // are not enough.
        const bool backed = std::ranges::any_of(backings, [&](const FcRect<float>& box) {
            return std::ranges::all_of(vertices, [&](const auto& v) {
                return v.x >= box.left && v.x <= box.right && v.y >= box.top && v.y <= box.bottom;
            });
        });
        EXPECT_TRUE(backed) << "text at " << vertices[0].x << ", " << vertices[0].y;
    }
    // The title, and each line's time and text.
    EXPECT_GE(lettered, 1u + 2u * 3u);
    // At least four boxes: one for the title and one for each of the three lines, whose time and
    // text may share a backing.
    EXPECT_GE(backings.size(), 1u + 3u);
}

TEST_F(ListPagesTest, AnEmptyListRefusesToMoveAndTheSelectionScrollsIntoView) {
    icHUDLog& page = Open<icHUDLog>();
    Draw(page);
    Cues();
    hud->MenuCommand(iiHUDMenuNode::MC_Up);
    hud->MenuCommand(iiHUDMenuNode::MC_Down);
    EXPECT_EQ(Cues(), (std::vector<std::string>{"invalid", "invalid"}));

    // A hundred entries overflow the page, and the two assertions on Lines() below make sure of
    // it, so that the first visible line has to move.
    for (int i = 0; i < 100; ++i)
        log.LogEvent(icLog::E_ScriptEvent, FcString::Formatted("line %d", i));
    // The page was first activated with an empty log; activating it again takes up the new entries
    // and selects the last of them.
    page.OnActivate();
    ASSERT_GE(page.Lines(), 1u);
    ASSERT_LT(page.Lines(), 100u);
    EXPECT_EQ(page.Selection(), 99u);
    // The newest entry sits on the bottom line: with 20 lines to a page, for example, the first
    // one shown would be 80 and the last 99.
    EXPECT_EQ(page.FirstLine(), 100 - page.Lines());
    page.SetSelection(0);
    EXPECT_EQ(page.FirstLine(), 0u);
    // kLastEntry stands for whichever entry is last, so the selection reads back as the real
    // index, 99.
    page.SetSelection(iiHUDList::kLastEntry);
    EXPECT_EQ(page.Selection(), 99u);
    Draw(page);
}

// The names carry the grouping: a1_m02_find belongs to act 1 and to the mission titled by
// a1_m02_mission_name, while a1_intro has no mission and is listed ahead of the missions without a
// heading. They are logged out of order, so the expected rows show that the page groups them
// itself. Act 4's objectives follow those of whichever act is current.
TEST_F(ListPagesTest, ObjectivesAreListedByActThenMission) {
    FcLocalisedText& text = FcLocalisedText::Instance();
    text.AddField("act_1_number", "ACT ONE");
    text.AddField("act_1_name", "THE REACH");
    text.AddField("a1_m02_mission_name", "Rescue");
    icObjectives objectives;
    for (const char* name : {"a1_m02_find", "a2_m01_other", "a1_intro", "a4_m01_shared", "a1_m02_kill", "a7_m03_far"})
        objectives.AddToLog(name);
    objectives.SetState("a1_m02_kill", icObjectives::Succeeded);
    icHUDObjectives page;

    struct sCase {
        const char* how;
        std::function<void()> set;
        std::vector<std::string> lines;
    };
    const std::string incomplete = Text("hud_objectives_incomplete");
    // A mission title without a localised text shows as its key in quotes, as here. Each group of
    // rows ends with a blank one.
    const std::vector<std::string> shared{"|\"a4_m01_mission_name\"", incomplete + "|a4_m01_shared", "|"};
    std::vector<std::string> first_act{"|" + Text("act_0_name"), "|"};
    first_act.insert(first_act.end(), shared.begin(), shared.end());
    const sCase cases[] = {
        {"act one",
         [&] { SetAct(1, FcScriptGlobal::eGlobalType::Int); },
         {"|ACT ONE: THE REACH", "|", incomplete + "|a1_intro", "|", "|\"Rescue\"", incomplete + "|a1_m02_find",
          Text("hud_objectives_succeeded") + "|a1_m02_kill", "|", shared[0], shared[1], shared[2]}},
        // A value that is not an integer means the first act, which has only its title here.
        {"a float", [] { SetAct(1.0f, FcScriptGlobal::eGlobalType::Float); }, first_act},
        {"no act", [] { FcScriptGlobal::Instance().Destroy("g_current_act"); }, first_act},
        // Past the acts there is no title, but the act's missions are still listed.
        {"act seven",
         [] { SetAct(7, FcScriptGlobal::eGlobalType::Int); },
         {"|\"a7_m03_mission_name\"", incomplete + "|a7_m03_far", "|", shared[0], shared[1], shared[2]}},
        {"the shared act", [] { SetAct(4, FcScriptGlobal::eGlobalType::Int); }, shared},
    };
    for (const sCase& test : cases) {
        // Removes the previous case's global first, so that neither its value nor its type carries
        // over, as from the integer 1 to the float 1.0.
        FcScriptGlobal::Instance().Destroy("g_current_act");
        test.set();
        page.Rebuild();
        EXPECT_EQ(Texts(page), test.lines) << test.how;
    }
    // The localised texts are shared by the whole process, so fields left behind would change the
    // titles that later tests see.
    for (const char* key : {"act_1_number", "act_1_name", "a1_m02_mission_name"})
        text.RemoveField(key);
}

TEST_F(ListPagesTest, TheScoreSheetShowsKillRowsOnlyForCategoriesWithKills) {
    icScoreTable table;
    icHUDScore& page = Open<icHUDScore>();
    EXPECT_TRUE(hud->IsScoreSheetShown());
    EXPECT_FALSE(hud->Effects());
    // Twelve rows without kills. Two categories with kills add a row each and one blank row after
    // them, which makes the 15 below and moves the accuracy from row 4 to row 7.
    EXPECT_EQ(page.Count(), 12u);
    std::vector<std::string> rows = Texts(page);
    EXPECT_EQ(rows[0], "|  " + Cell(Text("statistics_current")) + Cell(Text("statistics_total")));
    // Without kills the blank row after them goes too, and no shots fired is no accuracy.
    // With nothing fired there is no accuracy to give.
    EXPECT_EQ(rows[4], Text("statistics_shot_accuracy") + "|  " + Cell("-") + Cell("-"));

    // A reference into the table, so these writes reach the page that is already open. The stored
    // totals leave out the current flight and the sheet adds the two: 3 kills now and 4 before
    // show as 3 and 7. Two hits in 8 shots give 25% in both columns, because the totals hold no
    // shots of their own.
    icScoreTable::cStats& current = table.CurrentStatistics(0);
    current.kills_by_type[icScoreTable::KillTypeOf(iiSim::T_Fighter)] = 2;
    current.kills_by_type[icScoreTable::KillTypeOf(iiSim::T_Station)] = 1;
    current.kills = 3;
    current.shots_fired = 8;
    current.shots_hit = 2;
    table.Totals()[0].kills = 4;
    Draw(page);
    // An assertion rather than an expectation, because the checks below index rows up to 14.
    ASSERT_EQ(page.Count(), 15u);
    rows = Texts(page);
    EXPECT_EQ(rows[2], Text("statistics_kills") + "|  " + Cell("3") + Cell("7"));
    EXPECT_EQ(rows[4], "    " + Text(icScoreTable::KillTypeName(icScoreTable::KillTypeOf(iiSim::T_Station))) + "|  " +
                           Cell("1") + Cell("1"));
    EXPECT_EQ(rows[5].substr(0, 4), "    ");
    EXPECT_EQ(rows[7], Text("statistics_shot_accuracy") + "|  " + Cell("25%") + Cell("25%"));
    // Only the label is compared, up to the separator, so the test does not depend on which rating
    // the kills earn.
    EXPECT_EQ(rows[14].substr(0, rows[14].find('|')), Text("statistics_rating"));

    // A network game shows this flight's column only.
    icSpaceFlightScreenOverlay::SetGameType(icSpaceFlightScreenOverlay::GAME_NETWORK);
    // Read back without another draw, so the columns must follow the game type as the rows are
    // asked for.
    rows = Texts(page);
    EXPECT_EQ(rows[2], Text("statistics_kills") + "|  " + Cell("3"));

    hud->CloseMenu();
    EXPECT_TRUE(hud->Effects());
}

}  // namespace
