// What the HUD calls things: names, types and factions of contacts, distances and status colours.

#include <array>
#include <cfloat>
#include <cmath>

#include "engine/resources/text/LocalisedText.h"
#include "game/app/screens/SpaceFlightScreen.h"
#include "game/pilots/contacts/Contact.h"
#include "game/presentation/hud/toolkit/HUDElement.h"
#include "game/world/factions/Faction.h"
#include "game/world/system/Planet.h"
#include "game/world/system/Station.h"

namespace {

constexpr double kOutOfSystem = FLT_MAX;
constexpr double kMetresShown = 10000;    ///< Below this, whole metres.
constexpr double kTenthsShown = 100000;   ///< Below this, kilometres and a tenth.
constexpr double kKilometresShown = 1e7;  ///< Below this, whole kilometres; from here larger units.

/// The units of the longest distances, each a thousand times the one before.
struct sDistanceUnit {
    double metres;
    const char* symbol;
};
constexpr std::array kDistanceUnits{sDistanceUnit{1e6, "Mm"}, sDistanceUnit{1e9, "Gm"}, sDistanceUnit{1e12, "Tm"},
                                    sDistanceUnit{1e15, "Pm"}, sDistanceUnit{1e18, "Em"}};
constexpr int32_t kUnitsShown = 1000;  ///< Of each unit, before the next takes over.

/// Status fractions at which the colour reaches amber and green.
constexpr float kLowStatus = 0.25f;
constexpr float kHighStatus = 0.75f;

/// Planet icons by body type, from body type 0; 0 where a body has none.
constexpr uint32_t kPlanetIcons[] = {0, 54, 55, 57, 56, 58, 56};

/// A station built in a hollowed rock is shown as the asteroid it looks like.
bool IsAsteroidStation(const iiSim& sim) {
    const auto* station = FCast<icStation>(&sim);
    return sim.Type() == iiSim::T_Station && station && station->IsAsteroid();
}

}  // namespace

FcString iiHUDElement::SimDisplayName(const iiSim& sim) {
    return FcLocalisedText::Instance().Field(sim.Name()).ToUpperCase();
}

iiHUDElement::sDescription iiHUDElement::DescribeContact(const icContact& contact, const iiSim* sim) {
    sDescription description;
    description.unidentified = contact.IsFlagSet(icContact::Unidentified);
    if (description.unidentified || !sim) {
        description.colour = kAmber;
        description.name = m_contact_texts[CT_UnknownContact];
        description.type = description.faction = m_type_texts[iiSim::T_None];
        return description;
    }
    const iiSim::eType type = sim->Type();
    if (type == iiSim::T_Waypoint || type == iiSim::T_LagrangePoint)
        description.colour = kGreen;
    else if (sim->IsMissionCritical())
        description.colour = kLightBlue;
    else
        description.colour =
            m_disposition_colours[uint32_t(std::clamp<int32_t>(contact.feeling, 0, kDispositionCount - 1))];
    description.name = SimDisplayName(*sim);
    const uint32_t shown_type = IsAsteroidStation(*sim) ? uint32_t(iiSim::T_Asteroid) : uint32_t(type);
    description.type = m_type_texts[std::min<uint32_t>(shown_type, kTypeCount - 1)];
    description.faction = FactionText(contact, *sim);
    return description;
}

FcString iiHUDElement::FactionText(const icContact& contact, const iiSim& sim) {
    const icFaction* faction = sim.Faction();
    if (!faction)
        return {};
    // The players of a network game fly for nobody, and all of them are enemies to one another: naming them after
    // the neutral faction would call an enemy neutral.
    const bool network_game = icSpaceFlightScreenOverlay::GameType() == icSpaceFlightScreenOverlay::GAME_NETWORK;
    if (network_game && faction->IsNeutral() && contact.IsFlagSet(icContact::Hostile))
        return m_contact_texts[CT_Enemy];
    return FcLocalisedText::Instance().Field(faction->Name().ToLowerCase());
}

uint32_t iiHUDElement::SimIconSprite(const iiSim& sim) {
    switch (sim.Type()) {
        case iiSim::T_Star: return SP_StarIcon;
        case iiSim::T_Nebula:
        case iiSim::T_Waypoint: return SP_WaypointIcon;
        case iiSim::T_LagrangePoint: return SP_LagrangePointIcon;
        case iiSim::T_Asteroid: return SP_AsteroidIcon;
        case iiSim::T_Planet: {
            const auto* planet = FCast<icPlanet>(&sim);
            return planet && planet->BodyType() < std::size(kPlanetIcons) ? kPlanetIcons[planet->BodyType()] : SP_None;
        }
        case iiSim::T_Station: {
            const auto* station = FCast<icStation>(&sim);
            if (!station)
                return SP_None;
            return station->IsAsteroidBase() ? SP_AsteroidBaseIcon
                   : station->IsAsteroid()   ? SP_AsteroidIcon
                                             : SP_StationIcon;
        }
        default: return SP_None;
    }
}

FcString iiHUDElement::FormatDistance(double metres) {
    if (metres >= kOutOfSystem)
        return m_contact_texts[CT_OutsystemRange5];
    if (metres < kMetresShown)
        return FcString::Formatted("%dm", FTruncate(metres));
    if (metres < kTenthsShown) {
        const int32_t whole = FTruncate(metres);
        return FcString::Formatted("%d.%dk", whole / 1000, whole % 1000 / 100);
    }
    const double kilometres = metres * 0.001;
    if (metres < kKilometresShown)
        return FcString::Formatted("%dk", FTruncate(kilometres));
    // Farther off, whole numbers of the largest unit that keeps them under a thousand, as a player reads them; the
    // readouts have room for no more than five letters.
    for (const sDistanceUnit& unit : kDistanceUnits)
        if (metres < unit.metres * kUnitsShown)
            return FcString::Formatted("%d%s", FTruncate(metres / unit.metres), unit.symbol);
    return FcString::Formatted("%d%s", kUnitsShown - 1, kDistanceUnits.back().symbol);
}

FcColour iiHUDElement::StatusColour(float fraction) {
    if (fraction > kHighStatus)
        return FcColour::LERP(kAmber, kGreen, (fraction - kHighStatus) * 4);
    if (fraction <= kLowStatus)
        return kRed;
    return FcColour::LERP(kRed, kAmber, (fraction - kLowStatus) * 2);
}
