/*
 * Fills a planet from its system file record, heats the player's ship when it flies near, and
 * gives a drawn planet its node and collider. Load has to run before CreateAvatar, because the
 * body type and radius it sets decide there whether anything is made, and the default body type is
 * not drawn. The node keeps a plain pointer back to the planet, so the destructor removes the node
 * while the planet still exists.
 */
#include "game/world/system/Planet.h"

#include <algorithm>

#include "engine/sim/collision/SphereCollider.h"
#include "engine/sim/world/World.h"
#include "engine/utils/object/Registry.h"
#include "game/sims/ship/Ship.h"
#include "game/world/factions/Factions.h"
#include "game/world/system/PlanetAvatar.h"
#include "game/world/system/PlayerShip.h"
#include "game/world/system/Station.h"

ZELK_REGISTER(icPlanet);

namespace {

constexpr float kColourScale = 1.0f / 255;

}  // namespace

// The heat falls with the square of the closeness, over a reach of half a radius above the
// surface. For a radius of 1000 and a distance of 1250 the height is 250, the reach 500 and the
// closeness 0.5, which gives 0.25 * 10000 = 2500. Below the surface the height counts as 0, so the
// rate stays at its full value.
float icPlanet::HeatRate(float distance, float radius) {
    const float height = std::max(distance - radius, 0.0f);
    const float reach = m_heat_radius_multiplier * radius;
    // With a radius of 0 both sides are 0 and this returns as well, ahead of the division by
    // reach.
    if (!(height < reach))
        return 0;
    const float closeness = 1 - height / reach;
    return closeness * closeness * m_heat_multiplier;
}

void FHeatPlayerShipNear(const icGeography& body, float seconds, float strength) {
    if (!body.World() || body.World() != FcWorld::ActiveWorld())
        return;
    auto* ship = FCast<icShip>(icPlayerShip::Get());
    if (!ship || ship->World() != body.World())
        return;
    const float heat = icPlanet::HeatRate(body.DistanceBetweenCentres(ship), body.Radius());
    if (heat > 0)
        ship->AddExternalHeat(heat * seconds * strength);
}

icPlanet::icPlanet() {
    SetMass(0);
    SetMomentOfInertia(FcMatrix3x3() * 0);
    SetSimFlag(kAlwaysInteresting);
    ClearSimFlag(kCreateOnServer);
    SetFaction(icFactions::FactionOrNeutral(static_cast<icFaction*>(nullptr)));
    SetType(T_Planet);
    SetMapVisibility(true);
}

icPlanet::icPlanet(const icPlanet& other)
    : icGeography(other),
      m_surface_class(other.m_surface_class),
      m_surface_types(other.m_surface_types),
      m_surface_tints(other.m_surface_tints),
      m_atmosphere_index(other.m_atmosphere_index),
      m_atmosphere_strength(other.m_atmosphere_strength),
      m_ring_count(other.m_ring_count),
      m_body_type(other.m_body_type) {}

icPlanet::~icPlanet() {
    icPlanet::DestroyAvatar();
}

std::unique_ptr<FcObject> icPlanet::Clone() const {
    return std::make_unique<icPlanet>(*this);
}

FcColour icPlanet::ReadColour(const icSystemFile::sColour& colour) {
    return {colour.r * kColourScale, colour.g * kColourScale, colour.b * kColourScale};
}

void icPlanet::Load(const icSystemFile::sEntity& entity, iiSim*) {
    m_body_type = entity.U8(kBodyTypeOffset);
    SetRadius(entity.F32(kRadiusOffset));
    m_surface_class = entity.U8(kSurfaceClassOffset);
    m_surface_types = {entity.U8(kSurfaceTypeOffset), entity.U8(kSurfaceTypeOffset + 1)};
    for (uint32_t i = 0; i < 2; ++i)
        m_surface_tints[i] = ReadColour(entity.Colour(kTintOffsets[i]));
    // Read ahead of the atmosphere, which depends on the ring count.
    m_ring_count = entity.U8(kRingCountOffset);
    // "No atmosphere" is stored as layer 0 with no halo; ringed bodies never have one.
    const bool has_atmosphere = m_ring_count == 0 && m_body_type != kRingedBody;
    m_atmosphere_index = has_atmosphere ? entity.I8(kAtmosphereOffset) : int8_t(0);
    m_atmosphere_strength = has_atmosphere ? 1.0f : 0.0f;
}

FcSet<uint32_t> icPlanet::OrbitingStations() const {
    FcSet<uint32_t> children(17);
    GeogChildren(icStation::StaticClassID(), children);
    return children;
}

FcSet<uint32_t> icPlanet::OrbitingPlanets() const {
    FcSet<uint32_t> children(17);
    GeogChildren(StaticClassID(), children);
    return children;
}

void icPlanet::Think(float seconds) {
    icGeography::Think(seconds);
    if (std::ranges::find(kColdBodies, m_body_type) != std::end(kColdBodies))
        return;
    FHeatPlayerShipNear(*this, seconds, 1);
}

void icPlanet::CreateAvatar() {
    if (!CanHaveAvatar() || Avatar() || std::abs(Radius()) < kMinDrawnRadius || !IsDrawnBody())
        return;
    // The node and the collider both take the radius as it is now, so it must be set by this
    // point.
    AttachAvatar(std::make_unique<icPlanetAvatar>(this));
    AttachCollider(std::make_unique<FcSphereCollider>(Radius()));
}

void icPlanet::DestroyAvatar() {
    // The detached node belongs to a local that ends at once and destroys it; the node's
    // destructor then takes it out of the planets pass.
    if (Avatar())
        std::unique_ptr<FiSceneNode> avatar = DetachAvatar();
    if (Collider())
        std::unique_ptr<FiCollider> collider = DetachCollider();
}
