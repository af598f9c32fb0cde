#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/utils/containers/Set.h"
#include "engine/utils/maths/Colour.h"
#include "engine/utils/maths/Scalar.h"
#include "game/world/system/Geography.h"
#include "game/world/system/SystemFile.h"

/// The kinds of natural body that a system file names.
using IeBodyType = uint32_t;

/// A planet, moon or other natural body. It keeps what the system file says of its looks (body type, surface class
/// and the two surface layers with their tints, atmosphere, rings), which its planet node turns into a material, and
/// it heats the player's ship that flies close to its surface.
///
/// Only bodies of types 2 to 4 are drawn and collide; type 4 is ringed and has no atmosphere.
class icPlanet : public icGeography {
    ZELK_CLASS(icPlanet, icGeography)

public:
    enum eSurfaceClass : uint32_t { SC_None = 0, SC_Rocky = 1, SC_Gassy = 2 };
    static constexpr IeBodyType kFirstDrawnBody = 2;
    static constexpr IeBodyType kLastDrawnBody = 4;
    static constexpr IeBodyType kRingedBody = 4;
    static constexpr IeBodyType kDefaultBody = 9;
    /// Bodies of these types give off no heat.
    static constexpr IeBodyType kColdBodies[] = {5, 8};
    /// Smaller bodies are not drawn.
    static constexpr float kMinDrawnRadius = kTolerance;

    // Heating: full at the surface, nothing from this many radii above it.
    static constexpr float m_heat_radius_multiplier = 0.5f;
    /// Heat per second at the surface.
    static constexpr float m_heat_multiplier = 10000;
    static constexpr float HeatDistanceAsRadiusMultiplier() { return m_heat_radius_multiplier; }
    static constexpr float HeatMultiplierForDistance() { return m_heat_multiplier; }
    /// Heat per second for a ship at that distance between centres from a body of that radius.
    static float HeatRate(float distance, float radius);

    // Where the kind-specific fields lie in a body's record.
    static constexpr uint32_t kBodyTypeOffset = 308;
    static constexpr uint32_t kRadiusOffset = 312;
    static constexpr uint32_t kSurfaceClassOffset = 316;
    static constexpr uint32_t kSurfaceTypeOffset = 317;
    static constexpr uint32_t kTintOffsets[] = {320, 332};
    static constexpr uint32_t kAtmosphereOffset = 356;
    static constexpr uint32_t kRingCountOffset = 357;

    icPlanet();
    /// Copies the looks; both geography indices are unset.
    icPlanet(const icPlanet& other);
    ~icPlanet() override;

    std::unique_ptr<FcObject> Clone() const override;

    /// A colour of the system file, brought from its scale of 0 to 255 to one of 0 to 1.
    static FcColour ReadColour(const icSystemFile::sColour& colour);

    /// Fills the planet from its record in the system file.
    void Load(const icSystemFile::sEntity& entity, iiSim* parent) override;
    using iiSim::Load;

    IeBodyType BodyType() const { return m_body_type; }
    void SetBodyType(IeBodyType type) { m_body_type = type; }
    bool IsDrawnBody() const { return m_body_type >= kFirstDrawnBody && m_body_type <= kLastDrawnBody; }
    uint32_t SurfaceClass() const { return m_surface_class; }
    void SetSurfaceClass(uint32_t surface_class) { m_surface_class = surface_class; }
    uint32_t NumberOfRings() const { return m_ring_count; }
    void SetNumberOfRings(uint32_t count) { m_ring_count = static_cast<uint8_t>(count); }
    /// i is 0 or 1.
    uint8_t SurfaceType(uint32_t i) const { return m_surface_types[i & 1]; }
    void SetSurfaceType(uint32_t i, uint8_t type) { m_surface_types[i & 1] = type; }
    const FcColour& SurfaceTint(uint32_t i) const { return m_surface_tints[i & 1]; }
    void SetSurfaceTint(uint32_t i, const FcColour& tint) { m_surface_tints[i & 1] = tint; }
    /// Negative for none.
    int8_t AtmosphereIndex() const { return m_atmosphere_index; }
    void SetAtmosphereIndex(int8_t index) { m_atmosphere_index = index; }
    /// 0 draws no atmospheric halo.
    float AtmosphereStrength() const { return m_atmosphere_strength; }
    void SetAtmosphereStrength(float strength) { m_atmosphere_strength = strength; }

    /// The children other than stations, and the children other than planets: the filter leaves its class out.
    FcSet<uint32_t> OrbitingStations() const;
    FcSet<uint32_t> OrbitingPlanets() const;

    void Think(float seconds) override;
    void CreateAvatar() override;
    void DestroyAvatar() override;

private:
    uint32_t m_surface_class = SC_None;
    std::array<uint8_t, 2> m_surface_types{};
    std::array<FcColour, 2> m_surface_tints{FcColour::Red(), FcColour::Blue()};
    int8_t m_atmosphere_index = 0;
    float m_atmosphere_strength = 0;
    uint8_t m_ring_count = 0;
    IeBodyType m_body_type = kDefaultBody;
};

/// Heats the player's ship near a body; shared by planets and suns, which differ in strength.
void FHeatPlayerShipNear(const icGeography& body, float seconds, float strength);
