// The developers' pages of a sim: where it is, how it moves, its flags and health, and its systems.

#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/sim/body/Subsim.h"
#include "engine/utils/config/DeveloperMode.h"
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

void Row(FcPoint<float>& cursor, const FcFont* font, const char* label, const FcString& text) {
    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    icAITarget::DisplayTitle(engine, font, cursor, label);
    icAITarget::DisplayText(engine, font, cursor, text);
}

FcString VectorText(const FcVector& v) {
    return FcString::Formatted("%.2f %.2f %.2f", double(v.x), double(v.y), double(v.z));
}

}  // namespace

void iiSim::DrawDebugInfo(FcFont* font, FcPoint<float>& cursor, uint32_t page) const {
    if (!FcDeveloperMode::IsEnabled())
        return;
    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    icAITarget::DisplayTitle(engine, font, cursor, FcString::Formatted("[Page %u] %s", page + 1, Name().CString()));
    const FcDoubleVector& p = Position();
    Row(cursor, font, "World Position", FcString::Formatted("%.1f %.1f %.1f", p.x, p.y, p.z));
    Row(cursor, font, "World Velocity", VectorText(Velocity()));
    Row(cursor, font, "Local Velocity", VectorText(DirectionToLocal(Velocity())));
    Row(cursor, font, "Direction", VectorText(OrientationMatrix().Row(2)));
    Row(cursor, font, "Upward", VectorText(OrientationMatrix().Row(1)));
    Row(cursor, font, "Right", VectorText(OrientationMatrix().Row(0)));
    Row(cursor, font, "Network Delay", FcString::Formatted("%f ms", double(RemoteTime()) * 1000));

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
    Row(cursor, font, "Health",
        FcString::Formatted("HP [%d / %d]  D.S. [%s]", int(m_hit_points), int(m_max_hit_points),
                            m_death_script.IsEmpty() ? "<none>" : m_death_script.CString()));
    const FiSim* attacker = FFind<FiSim>(m_last_aggressor);
    Row(cursor, font, "Attacker", attacker ? attacker->Name() : FcString("None"));
    cursor.x = kLeftMargin;
    cursor.y += kLineHeight;
}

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
            cursor = {kLeftMargin, cursor.y + kSystemsLineHeight};
            system->DebugDisplay(font, cursor);
        }
    cursor = {kLeftMargin, cursor.y + kSystemsLineHeight};
    const float health = m_max_hit_points > 0 ? m_hit_points / m_max_hit_points : 1;
    icAITarget::DisplayText(
        engine, font, cursor,
        "Hull Struct. " + FcString(std::string_view("||||||||||||||||||", size_t(std::clamp(health * kHullBarLength,
                                                                                            0.0f, kHullBarLength)))));
}
