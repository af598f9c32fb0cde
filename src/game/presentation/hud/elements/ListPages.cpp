// The event log and the objectives, as list pages.

#include "game/presentation/hud/elements/ListPages.h"

#include <cstdio>

#include "engine/frame/script/ScriptGlobal.h"
#include "engine/resources/text/LocalisedText.h"
#include "game/career/Log.h"
#include "game/career/Objectives.h"

ZELK_REGISTER(icHUDLog);
ZELK_REGISTER(icHUDObjectives);

std::array<FcString, 3> icHUDObjectives::m_status_texts;
std::array<FcColour, 3> icHUDObjectives::m_status_colours;
std::array<FcString, icHUDObjectives::kActs> icHUDObjectives::m_act_titles;

namespace {

constexpr uint32_t kLogColumn = 13;
constexpr uint32_t kObjectivesColumn = 16;
/// The keys of each act's title; the acts that are numbered in their title have a key for the number too.
struct sActKeys {
    const char* name;
    const char* number;
};
// The position in the table is the act's number. A null number key means that the title is the
// name alone.
constexpr std::array<sActKeys, icHUDObjectives::kActs> kActKeys{{
    {"act_0_name", nullptr},
    {"act_1_name", "act_1_number"},
    {"act_2_name", "act_2_number"},
    {"act_3_name", "act_3_number"},
    {"act_4_name", nullptr},
}};

FcString Localised(const FcString& key) {
    return FcLocalisedText::Instance().Field(key);
}

/// The act and mission that an objective's name gives; the mission is -1 for one named with an act only, and
/// the act too for a name of neither.
void ParseName(const FcString& name, int32_t& act, int32_t& mission) {
    unsigned parsed_act = 0;
    unsigned parsed_mission = 0;
    // A name starting "a2_m05_" gives act 2 and mission 5, and "a3_intro" gives act 3 and mission
    // -1, because the match stops at the "m". The act is a single digit and the mission at most
    // two. An empty name makes sscanf return a negative count, which leaves both at -1.
    const int fields = std::sscanf(name.CString(), "a%1u_m%02u_", &parsed_act, &parsed_mission);
    act = fields >= 1 ? int32_t(parsed_act) : -1;
    mission = fields >= 2 ? int32_t(parsed_mission) : -1;
}

}  // namespace

icHUDLog::icHUDLog() : iiHUDList("hud_log_caption", "hud_menu_log", false, F_Medium, kLogColumn, true, 0) {}

uint32_t icHUDLog::Count() const {
    const icLog* log = icLog::Instance();
    return log ? log->HistoryCount() : 0;
}

void icHUDLog::Entry(uint32_t index, FcColour& colour, FcString& text, FcString& first_column) const {
    const icLog* log = icLog::Instance();
    colour = kGreen;
    // For an index past the history only the colour is set; the two texts stay as the caller
    // passed them.
    if (!log || index >= log->HistoryCount())
        return;
    const icLog::sEntry& entry = log->HistoryEntry(index);
    text = entry.text;
    first_column = entry.time_stamp;
}

icHUDObjectives::icHUDObjectives()
    : iiHUDList("hud_objectives_caption", "hud_menu_objectives", false, F_Medium, kObjectivesColumn, false, 0) {
    // Both tables are indexed by an objective's state as AddObjectives clamps it: 0 incomplete, 1
    // succeeded, 2 failed. They are static, so a further page object fills the same tables again.
    m_status_texts = {Localised("hud_objectives_incomplete"), Localised("hud_objectives_succeeded"),
                      Localised("hud_objectives_failed")};
    m_status_colours = {kIncompleteColour, kGreen, kFailedColour};
    for (uint32_t act = 0; act < kActs; ++act) {
        m_act_titles[act] = Localised(kActKeys[act].name);
        if (kActKeys[act].number)
            m_act_titles[act] = Localised(kActKeys[act].number) + ": " + m_act_titles[act];
    }
}

void icHUDObjectives::OnActivate() {
    // The lines come first, so that whatever the base class reads through Count and Entry belongs
    // to this opening and not to the last one.
    Rebuild();
    iiHUDList::OnActivate();
    SetSelection(0);
}

void icHUDObjectives::Entry(uint32_t index, FcColour& colour, FcString& text, FcString& first_column) const {
    if (index >= m_lines_list.Count())
        return;
    colour = m_lines_list[index].colour;
    text = m_lines_list[index].text;
    first_column = m_lines_list[index].first_column;
}

int32_t icHUDObjectives::CurrentAct() {
    // Only an integer that the script has set means an act; anything else reads as the first.
    const FcScriptGlobal& globals = FcScriptGlobal::Instance();
    constexpr const char* kName = "g_current_act";
    if (!globals.Exists(kName) || globals.Type(kName) != FcScriptGlobal::eGlobalType::Int)
        return 0;
    return globals.Access(kName).Int();
}

void icHUDObjectives::AddLine(const FcString& text, const FcColour& colour, const FcString& first_column) {
    m_lines_list.Add({text, colour, first_column});
}

// Adds the objectives that match both the act and the mission, where -1 stands for those named
// with an act only. Each call walks the whole list, so an act with its own title costs 62 walks:
// one for -1 and one for each of the 61 missions. That is why the lines are built when the page
// opens and not on each draw.
void icHUDObjectives::AddObjectives(uint32_t act, int32_t mission) {
    const icObjectives& objectives = *icObjectives::Instance();
    bool any = false;
    for (uint32_t i = 0; i < objectives.Count(); ++i) {
        FcString name;
        icObjectives::eState state = icObjectives::Current;
        objectives.GetObjective(i, name, state);
        int32_t parsed_act = 0;
        int32_t parsed_mission = 0;
        ParseName(name, parsed_act, parsed_mission);
        if (parsed_act != int32_t(act) || parsed_mission != mission)
            continue;
        // The mission's name waits for the first match, so a mission without objectives leaves no
        // heading. Act 1 and mission 5 look up "a1_m05_mission_name".
        if (!any && mission >= 0) {
            const FcString key = FcString::Formatted("a%d_m%02d_mission_name", int32_t(act), mission);
            AddLine("\"" + Localised(key) + "\"", kGreen);
        }
        any = true;
        // A state above 2 is shown as failed, which also keeps the index inside the two tables of
        // three.
        const uint32_t status = std::min<uint32_t>(state, 2);
        AddLine(Localised(name), m_status_colours[status], m_status_texts[status]);
    }
    // An empty line parts this group from the next, and is added only if the group has lines.
    if (any)
        AddLine({}, kGreen);
}

void icHUDObjectives::AddAct(uint32_t act) {
    // The shared act goes straight to its missions, with no title and no pass for names without a
    // mission.
    if (act != kSharedAct) {
        // The script can set any number as the act. One beyond the table gets no title, but its
        // objectives are still looked for.
        if (act < kActs && !m_act_titles[act].IsEmpty()) {
            AddLine(m_act_titles[act], kGreen);
            AddLine({}, kGreen);
        }
        AddObjectives(act, -1);
    }
    for (int32_t mission = 0; mission < int32_t(kMissions); ++mission)
        AddObjectives(act, mission);
}

void icHUDObjectives::Rebuild() {
    // Cleared before the early return, so that a page opened without objectives is empty and not
    // stale. The check below also covers AddObjectives, which dereferences the instance without
    // asking.
    m_lines_list.Clear();
    const int32_t act = CurrentAct();
    if (!icObjectives::Instance())
        return;
    // Only the five acts have titles. When the current act is the shared one its objectives are listed once.
    if (act >= 0 && act != int32_t(kSharedAct))
        AddAct(uint32_t(act));
    // With act 2 current the page lists act 2 and then act 4; with act 4 or a negative act it
    // lists act 4 alone.
    AddAct(kSharedAct);
}
