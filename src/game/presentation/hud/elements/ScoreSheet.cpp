// The score sheet: the player's statistics, for this flight and for the whole game so far.

#include "engine/resources/text/LocalisedText.h"
#include "game/app/screens/SpaceFlightScreen.h"
#include "game/presentation/director/Director.h"
#include "game/presentation/hud/core/HUD.h"
#include "game/presentation/hud/elements/ListPages.h"

ZELK_REGISTER(icHUDScore);

namespace {

constexpr uint32_t kScoreColumn = 21;
constexpr uint32_t kReservedLines = 1;
constexpr uint32_t kHeadingRows = 4;  ///< Rows before the kill rows.
constexpr int64_t kPercent = 100;
// Pirated values are shown a thousandfold: a stored 12 reads 12000.
constexpr int32_t kValueScale = 1000;

FcString Localised(const FcString& key) {
    return FcLocalisedText::Instance().Field(key);
}

/// Leads the values in: the list sets a first column a letter's width before its text, which left the labels and
/// the numbers running into each other.
constexpr const char* kValueIndent = "  ";

/// What an accuracy reads when nothing was fired: there is none to give.
constexpr const char* kNoAccuracy = "-";

/// Hits as a whole percentage of what was fired; none when nothing was.
FcString Accuracy(uint64_t hit, uint64_t fired) {
    if (fired == 0)
        return kNoAccuracy;
    // Multiplies before dividing, since hit / fired alone would cut to 0 for anything short of a
    // perfect record. One hit in three gives 100 / 3 = 33, rounded down. The cap keeps the result
    // within what %d can print.
    return FcString::Formatted("%d%%", int32_t(std::min<uint64_t>(hit * kPercent / fired, uint64_t(INT32_MAX))));
}

/// A cell of the fixed columns: padded to the column and a space, or cut to it and a space.
FcString Cell(const FcString& text) {
    // Both paths return kCellWidth + 1 characters, so the total lines up below the one above it
    // whatever the length of the current figure. A text exactly kCellWidth long loses nothing and
    // gains the space.
    if (text.Length() < icHUDScore::kCellWidth) {
        FcString padded = text;
        while (padded.Length() < icHUDScore::kCellWidth + 1)
            padded += " ";
        return padded;
    }
    return text.Left(icHUDScore::kCellWidth) + " ";
}

}  // namespace

icHUDScore::icHUDScore()
    : iiHUDList("hud_score_sheet_caption", "hud_menu_score", false, F_Medium, kScoreColumn, false, kReservedLines) {}

// Turns the effects back on even if the sheet is destroyed while still active, without
// OnDeactivate having run.
icHUDScore::~icHUDScore() {
    if (m_p_hud)
        m_p_hud->SetEffects(true);
}

void icHUDScore::OnActivate() {
    // Comes before the list's own activation, so that Count already answers with the present
    // number of kill rows if the list asks for it.
    RecomputeTotals();
    iiHUDList::OnActivate();
    SetSelection(0);
    if (m_p_hud)
        m_p_hud->SetEffects(false);
    const icDirector* director = icDirector::Instance();
    // The prompt gets its text in the director's end mode; DrawPage draws whatever text it holds.
    if (director && director->Mode() == icDirector::MODE_END) {
        m_press_space.SetWidth(kPressSpaceWidth * m_screen_width);
        m_press_space.SetText(Localised("cam_press_space"));
    }
}

void icHUDScore::OnDeactivate() {
    if (m_p_hud)
        m_p_hud->SetEffects(true);
}

// The id that ResolveID finds for 0 is the key into the map given, so the same player is looked up
// in both the current and the total records. If none is found, the table's default statistics
// stand in.
const icScoreTable::cStats& icHUDScore::Record(icScoreTable& table, FcMap<uint32_t, icScoreTable::cStats>& map) {
    uint32_t player = 0;
    if (!table.ResolveID(0, player))
        return table.DefaultStatistics();
    return map[player];
}

// The total column is the table's totals plus the current flight: 3 kills now and 10 in the totals
// show as 3 and 13. Count, KillCategory and Cells rely on m_totals and m_kill_types being set
// together here.
void icHUDScore::RecomputeTotals() {
    icScoreTable* table = icScoreTable::Instance();
    if (!table) {
        // Without a table the old figures are cleared, so that none linger on the sheet.
        m_current = {};
        m_totals = {};
        m_kill_types = 0;
        return;
    }
    m_current = Record(*table, table->Current());
    m_totals = m_current;
    m_totals += Record(*table, table->Totals());
    m_kill_types = 0;
    // Counts types, not kills: totals of 2, 0 and 5 make two types. Since it goes by the totals, a
    // type killed only in earlier flights still has a row, with 0 in the current column.
    for (const uint32_t kills : m_totals.kills_by_type)
        m_kill_types += kills != 0 ? 1 : 0;
}

void icHUDScore::DrawPage() {
    // Taken afresh at each draw, so the figures and the number of rows follow what happens while
    // the sheet is open.
    RecomputeTotals();
    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    engine.SetColour(kGreen);
    float width = 0;
    float height = 0;
    // The height of the text is needed to stand its lower edge at the margin above the bottom of
    // the screen.
    MeasureText(F_Medium, m_press_space.Text(), width, height);
    m_press_space.Draw(S_Normal, kPressSpaceMargin, m_screen_height - kPressSpaceMargin - height);
    iiHUDList::DrawPage();
}

uint32_t icHUDScore::Count() const {
    if (!icScoreTable::Instance())
        return 0;
    // With kills there is a row for each type and one blank row after them; without, both go.
    // Cells must map its rows by the same rule, or the last rows would be lost or come out empty.
    return m_kill_types == 0 ? kRowsWithoutKills : m_kill_types + kRowsWithoutKills + 1;
}

// Finds the type for the k-th kill row by passing over types without kills. With totals of 0, 4,
// 0, 2 and k = 1, type 1 uses up the count and type 3 is returned. A k past the last such type
// gives kNumKillTypes, which is no valid index.
uint32_t icHUDScore::KillCategory(uint32_t k) const {
    for (uint32_t category = 0; category < icScoreTable::kNumKillTypes; ++category) {
        if (m_totals.kills_by_type[category] == 0)
            continue;
        if (k-- == 0)
            return category;
    }
    return icScoreTable::kNumKillTypes;
}

// Turns a row on the list into a fixed row of the sheet, or into a kill row. Cells that a row does
// not set stay as the caller passed them, and Entry passes empty ones.
void icHUDScore::Cells(uint32_t row, FcString& label, FcString& current, FcString& total) const {
    const auto number = [](int64_t value) { return FcString::Formatted("%lld", static_cast<long long>(value)); };
    // The kill rows come in after the heading; without any, the blank row after the kills goes too.
    uint32_t sheet_row = row;
    if (row >= kHeadingRows) {
        if (m_kill_types == 0) {
            // Steps over the blank row: list row 4 becomes sheet row 5.
            sheet_row = row + 1;
        } else if (row < kHeadingRows + m_kill_types) {
            // The row is below kHeadingRows + m_kill_types here, so a category is found and can
            // index the arrays.
            const uint32_t category = KillCategory(row - kHeadingRows);
            label = "    " + Localised(icScoreTable::KillTypeName(category));
            current = number(m_current.kills_by_type[category]);
            total = number(m_totals.kills_by_type[category]);
            return;
        } else {
            // With two kill types, rows 4 and 5 are kills, row 6 becomes sheet row 4, the blank
            // one, and row 7 becomes sheet row 5.
            sheet_row = row - m_kill_types;
        }
    }
    switch (sheet_row) {
        case R_Heading:
            current = Localised("statistics_current");
            total = Localised("statistics_total");
            break;
        case R_Kills:
            label = Localised("statistics_kills");
            current = number(m_current.kills);
            total = number(m_totals.kills);
            break;
        case R_ShotAccuracy:
            label = Localised("statistics_shot_accuracy");
            current = Accuracy(m_current.shots_hit, m_current.shots_fired);
            total = Accuracy(m_totals.shots_hit, m_totals.shots_fired);
            break;
        case R_MissileAccuracy:
            label = Localised("statistics_missile_accuracy");
            current = Accuracy(m_current.missiles_hit, m_current.missiles_fired);
            total = Accuracy(m_totals.missiles_hit, m_totals.missiles_fired);
            break;
        case R_PodsPirated:
            label = Localised("statistics_pods_pirated");
            current = number(m_current.pods_pirated);
            total = number(m_totals.pods_pirated);
            break;
        case R_PiratedValue:
            label = Localised("statistics_pirated_value");
            // Widened before multiplying: a stored 3,000,000 comes to 3,000,000,000, more than a
            // signed 32-bit number holds.
            current = number(int64_t(m_current.pirated_value) * kValueScale);
            total = number(int64_t(m_totals.pirated_value) * kValueScale);
            break;
        case R_Score:
            label = Localised("statistics_score");
            current = number(m_current.score);
            total = number(m_totals.score);
            break;
        case R_Rating:
            label = Localised("statistics_rating");
            // The rating goes by the current score, and the total cell is left empty.
            current = Localised(icScoreTable::Rating(m_current.score));
            break;
        // Rows without a case, such as the blank one after the kills, keep their empty cells.
        default: break;
    }
}

// The label goes to the list's first column. Both figures share the one text, kept in columns by
// the fixed width of Cell.
void icHUDScore::Entry(uint32_t index, FcColour& colour, FcString& text, FcString& first_column) const {
    colour = kGreen;
    FcString label;
    FcString current;
    FcString total;
    Cells(index, label, current, total);
    first_column = label;
    // A network game shows this flight's column only.
    text = FcString(kValueIndent) + Cell(current);
    if (icSpaceFlightScreenOverlay::GameType() == icSpaceFlightScreenOverlay::GAME_SINGLE_PLAYER)
        text += Cell(total);
}
