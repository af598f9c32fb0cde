// The AI pilot on the developers' panel.

#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/resources/text/LocalisedText.h"
#include "engine/sim/world/Group.h"
#include "engine/sim/world/World.h"
#include "game/pilots/ai/AIPilot.h"
#include "game/sims/base/Sim.h"
#include "game/world/factions/Faction.h"

namespace {

constexpr float kLineHeight = 10;
/// Letters of the order slots, by slot.
constexpr char kSlotLetters[] = {'R', 'M', 'A'};

FcString ScriptOrNone(const FcString& script) {
    return script.Length() == 0 ? FcString("N/A") : script;
}

/// The HUD's key of the long name of a kind of sim: "T_Fighter" is "hud_long_type_fighter".
FcString LongTypeName(const iiSim& sim) {
    // The type is unsigned and indexes the name table below, so a value at or past T_Count must be
    // turned away first; such a sim gets an empty name.
    const uint32_t type = sim.Type();
    if (type >= iiSim::T_Count)
        return FcString();
    // Adding 2 moves the pointer past the "T_" that starts a type name, so a name without that
    // prefix would lose two real letters.
    FcString key = FcString("hud_long_type_") + (iiSim::m_type_names[type] + 2);
    key.MakeLowerCase();
    return FcLocalisedText::Instance().Field(key);
}

}  // namespace

// Sims are tried first, then groups, and what is left gets a generic line. The short form matters
// to the first two only: a sim gives its bare name, a group leaves out its members.
FcString icAIPilot::ResolveName(const FcObject* object, bool short_name) {
    if (!object)
        return "[Undefined]";
    const FcString local_name = FcLocalisedText::Instance().Field(object->Name());
    if (const iiSim* sim = FCast<iiSim>(object)) {
        if (short_name)
            return local_name.Length() == 0 ? FcString("(null)") : local_name;
        const icFaction* faction = sim->Faction();
        const FcGroup* group = sim->Group();
        const FcWorld* world = sim->World();
        // The strings behind the CString pointers are temporaries in part; they live until the
        // call returns, which is long enough as the result is a string of its own.
        return FcString::Formatted("(%s) %s \"%s\" [ID 0x%X, IFF %s, GRP: 0x%X, WORLD: %s, BR: %.1f]", sim->ClassName(),
                                   LongTypeName(*sim).CString(), local_name.CString(), sim->ID(),
                                   faction ? faction->Name().CString() : "None", group ? group->ID() : 0,
                                   world ? world->Name().CString() : "None", double(sim->BoundsRadius()));
    }
    if (const FcGroup* group = FCast<FcGroup>(object)) {
        FcString text = FcString::Formatted("(FcGroup) [ID 0x%X] : ", group->ID());
        if (!short_name) {
            FcGroup::cSimIterator sims(*group);
            // Members are asked for their short names, which keeps the line readable and ends the
            // recursion for a sim at its name.
            for (sims.First(); !sims.Done(); sims.Next())
                text = text + ResolveName(&sims.Item(), true) + "|";
        }
        return text;
    }
    return FcString::Formatted("(%s) \"%s\" [ID 0x%X] ", object->ClassName(), local_name.CString(), object->ID());
}

void icAIPilot::NotifyConsole(const icAIOrder*, const FcString&) const {}

// The cursor is passed by reference through every call, so the order of the calls is the order on
// the panel. The reaction settings appear at detail 0 only.
void icAIPilot::DrawInfo(FcFont* font, FcPoint<float>& cursor, unsigned int detail) {
    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    if (detail == 0) {
        icAITarget::DisplayTitle(engine, font, cursor, "Reactive");
        icAITarget::DisplayText(
            engine, font, cursor,
            FcString::Formatted("IG: %.1f \"%s\", FI: %.1f \"%s\", FL: \"%s\" | FL: %.1f%% \"%s\"",
                                double(m_ignore_ratio), ScriptOrNone(m_ignore_script).CString(), double(m_fight_ratio),
                                ScriptOrNone(m_fight_script).CString(), ScriptOrNone(m_flee_script).CString(),
                                double(m_wimpy_fraction), ScriptOrNone(m_wimpy_script).CString()));
    }

    icAITarget::DisplayTitle(engine, font, cursor, "Orders");
    FcString line = "|";
    // With an unfinished order "Patrol" in the main slot and nothing else, the line reads "|R :
    // None|M>: Patrol|A : None|"; once that order is complete, the ">" becomes "*".
    for (uint32_t slot = 0; slot < kSlotCount; ++slot) {
        const char* marker = " : ";
        if (eSlot(slot) == m_current_slot)
            marker = IsOrderComplete() ? "*: " : ">: ";
        line = line + FcString::Formatted("%c%s", kSlotLetters[slot], marker);
        line = line + (m_orders[slot] ? m_orders[slot]->Name() + "|" : FcString("None|"));
    }
    icAITarget::DisplayText(engine, font, cursor, line);

    if (m_current_slot != NoSlot) {
        for (size_t index = 0; index < m_agents.size(); ++index) {
            const icAIAgent& agent = *m_agents[index];
            // Agents are numbered from 1 at the bottom of the stack. Observing wins over being on
            // top, so three agents of which the last observes show '-', '-', 'O'.
            const char mark = agent.IsFlagSet(icAIAgent::Observing) ? 'O' : index + 1 == m_agents.size() ? '*' : '-';
            icAITarget::DisplayTitle(engine, font, cursor,
                                     FcString::Formatted("%c %d: %s", mark, int(index + 1), agent.Name().CString()));
            icAITarget::DisplayText(engine, font, cursor, FcString::Formatted("State %d", int(agent.State())));
        }
    }

    cursor.y += kLineHeight;
    m_target.Debug(font, cursor, detail);
    iiPilot::DrawInfo(font, cursor, detail);
}
