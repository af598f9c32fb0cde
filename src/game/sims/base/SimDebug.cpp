// The developers' pages of a sim: where it is, how it moves, its flags and health, and its systems.

#include <cmath>

#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/sim/body/SimMemento.h"
#include "engine/sim/body/SimSession.h"
#include "engine/sim/body/Subsim.h"
#include "engine/sim/world/Group.h"
#include "engine/utils/config/DeveloperMode.h"
#include "engine/utils/maths/Truncate.h"
#include "engine/utils/text/String.h"
#include "game/pilots/steering/AITarget.h"
#include "game/sims/base/Sim.h"
#include "game/sims/systems/ShipSystem.h"
#include "game/world/factions/Faction.h"

namespace {

constexpr float kLeftMargin = 10;
constexpr float kLineHeight = 10;
constexpr float kSystemsTop = 50;
constexpr float kSystemsLineHeight = 12;
/// Pixels of the hull bar at full health.
constexpr float kHullBarLength = 18;

// The cursor goes by reference through both calls, so the text follows on from wherever the label
// leaves it, and the next row from wherever the text does.
void Row(FcPoint<float>& cursor, const FcFont* font, const char* label, const FcString& text) {
    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    icAITarget::DisplayTitle(engine, font, cursor, label);
    icAITarget::DisplayText(engine, font, cursor, text);
}

FcString VectorText(const FcVector& v) {
    return FcString::Formatted("%.2f %.2f %.2f", double(v.x), double(v.y), double(v.z));
}

/// How far the sim stands from where its memento has it: on a sender, from where the peer believes it is. "None"
/// outside a session, or for a sim that is not replicated.
FcString NetworkErrorText(const FiSim& sim) {
    // There may be no replicator, and a replicator may hold no memento for this sim. Both cases
    // end as a null memento, so one test covers them.
    const FiSimReplicator* replicator = FtSimSession::Current().Replicator();
    const FiSimMemento* memento = replicator ? replicator->MementoFromSim(sim.ID()) : nullptr;
    if (!memento)
        return "None";
    // The subtraction stays in double precision, because world coordinates can be so large that a
    // float would lose the small difference sought here. An error of (3, 4, 0) prints as "5.00 m".
    const FcDoubleVector error = sim.Position() - memento->Snapshot().position;
    return FcString::Formatted("%.2f m", std::sqrt(error.x * error.x + error.y * error.y + error.z * error.z));
}

/// The sim's wing or formation and how many it holds, the sim among them.
FcString GroupText(const FiSim& sim) {
    const FcGroup* group = sim.Group();
    if (!group)
        return "None";
    return FcString::Formatted("%s [%u]", group->Name().IsEmpty() ? "<unnamed>" : group->Name().CString(),
                               unsigned(group->SimCount()));
}

}  // namespace

// Draws nothing unless developer mode is on, and then leaves the cursor where it was. The page
// number only goes into the heading, counted from one: page 0 shows as "[Page 1]".
void iiSim::DrawDebugInfo(FcFont* font, FcPoint<float>& cursor, uint32_t page) const {
    if (!FcDeveloperMode::IsEnabled())
        return;
    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    icAITarget::DisplayTitle(engine, font, cursor,
                             FcString::Formatted("[Page %d] %s", int(page) + 1, Name().CString()));
    const FcDoubleVector& p = Position();
    Row(cursor, font, "World Position", FcString::Formatted("%.1f %.1f %.1f", p.x, p.y, p.z));
    Row(cursor, font, "World Velocity", VectorText(Velocity()));
    // The same velocity as the row above, turned into the sim's own axes, so that forward speed
    // can be told from sideways drift whatever way the sim faces.
    Row(cursor, font, "Local Velocity", VectorText(DirectionToLocal(Velocity())));
    // The rows of the orientation matrix are the sim's own axes in world space: row 2 forward, row
    // 1 up and row 0 right.
    Row(cursor, font, "Direction", VectorText(OrientationMatrix().Row(2)));
    Row(cursor, font, "Upward", VectorText(OrientationMatrix().Row(1)));
    Row(cursor, font, "Right", VectorText(OrientationMatrix().Row(0)));
    Row(cursor, font, "Network Error", NetworkErrorText(*this));
    Row(cursor, font, "Network Delay", FcString::Formatted("%f ms", double(RemoteTime()) * 1000));

    // Each flag's text ends in spaces that part it from the next, so flags can be appended in any
    // combination. With none set the row has an empty value.
    FcString flags;
    const std::pair<bool, const char*> kFlags[] = {{m_indestructible, "INDEST.  "},
                                                   {m_killed, "KILLED  "},
                                                   {IsSimFlagSet(kDestroyed), "DESTROYED  "},
                                                   {IsSimFlagSet(kKeepWhenUninteresting), "NON-CULLABLE  "},
                                                   {IsSimFlagSet(kHidden), "HIDDEN  "},
                                                   {m_visible_to_sensor, "VISIBLE  "},
                                                   {m_attacked, "ATTACKED  "},
                                                   {IsSimFlagSet(kNoCollision), "NON-COLLIDER  "}};
    for (const auto& [on, text] : kFlags)
        if (on)
            flags += text;
    Row(cursor, font, "Flags", flags);
    // Truncation drops the fraction, so a sim with 0.9 hit points left reads as 0 here without
    // having reached zero.
    Row(cursor, font, "Health",
        FcString::Formatted("HP [%d / %d]  D.S. [%s]", FTruncate(m_hit_points), FTruncate(m_max_hit_points),
                            m_death_script.IsEmpty() ? "<none>" : m_death_script.CString()));
    // The aggressor is looked up anew at each draw instead of being held by pointer, and a failed
    // lookup shows as "None".
    const FiSim* attacker = FFind<FiSim>(m_last_aggressor);
    Row(cursor, font, "Attacker", attacker ? attacker->Name() : FcString("None"));
    Row(cursor, font, "Group (+us)", GroupText(*this));
    // Leaves the cursor at the margin one line further down, ready for whatever the caller draws
    // next.
    cursor.x = kLeftMargin;
    cursor.y += kLineHeight;
}

// Unlike the page above, this one places its own cursor, so it starts at the same spot each time.
void iiSim::DrawSystemsInfo(FcFont* font) const {
    if (!FcDeveloperMode::IsEnabled())
        return;
    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    FcPoint<float> cursor(kLeftMargin, kSystemsTop);
    icAITarget::DisplayText(engine, font, cursor,
                            FcString::Formatted("Ship : %s %s 0x%X", m_p_faction ? m_p_faction->Name().CString() : "",
                                                Name().CString(), unsigned(ID())));
    for (FcSubsim* subsim : SubsimArray())
        if (auto* system = FCast<iiShipSystem>(subsim)) {
            // The line break comes before each system, with x set back to the margin, so what the
            // previous line did to x does not matter.
            cursor = {kLeftMargin, cursor.y + kSystemsLineHeight};
            system->DebugDisplay(font, cursor);
        }
    cursor = {kLeftMargin, cursor.y + kSystemsLineHeight};
    // A sim with no maximum counts as whole, which also avoids a division by zero.
    const float health = m_max_hit_points > 0 ? m_hit_points / m_max_hit_points : 1;
    // The bar is the first part of a fixed literal, one character for each eighteenth of health:
    // 450 of 1000 hit points give 8.1, so 8 strokes. The clamp keeps the view inside the literal
    // when health is negative or above the maximum; a longer bar needs a longer literal as well.
    icAITarget::DisplayText(
        engine, font, cursor,
        "Hull Struct. " +
            FcString(std::string_view("||||||||||||||||||",
                                      FTruncate<size_t>(FClamped(health * kHullBarLength, 0.0f, kHullBarLength)))));
}
