#pragma once

#include <cstdint>

#include "engine/graphics/device/TextureImage.h"
#include "engine/graphics/model/Model.h"
#include "engine/utils/containers/Array.h"
#include "engine/utils/maths/Colour.h"
#include "engine/utils/maths/Random.h"
#include "engine/utils/text/String.h"
#include "game/Singleton.h"

/// What every planet, sun and gas-ball node shares: the sphere models of the three detail levels, the surface,
/// atmosphere and bump texture lists, the sun, halo, ring and cloud textures, and a few tuning values. The settings
/// come from the "Planets" section of "ini:/planets"; the models and textures are loaded once, as the singleton is
/// made with the game's world, so that every planet node picks from the same set.
///
/// Models load on a dedicated server too; textures only when there is a graphics device. A name that fails to load
/// leaves a null in its slot, and the nodes leave out what is missing.
class icPlanetProperties : public iiSingleton<icPlanetProperties> {
    ZELK_CLASS(icPlanetProperties, iiSingleton<icPlanetProperties>)

public:
    static inline const char* const kSettings = "ini:/planets";
    static inline const char* const kSection = "Planets";
    /// The detail levels that a planet node draws, 0 to 2.
    static constexpr uint32_t kDetailLevels = 3;

    /// Becomes the instance, and loads the settings when there are any.
    icPlanetProperties();
    icPlanetProperties(const icPlanetProperties&) = delete;
    icPlanetProperties& operator=(const icPlanetProperties&) = delete;
    ~icPlanetProperties() override;

    /// Makes the bump-mapped copies of the models, once, when the device can draw them.
    void MakeBumpyPlanets();
    bool HaveBumpyPlanets() const { return m_bumpy_planets_made; }

    /// Null when the slot is empty or out of range.
    FcModel* Model(int32_t level, bool bumpy) const;
    static FiTextureImage* At(const FcArray<FcPtr<FiTextureImage>>& list, int32_t index);

    FiTextureImage* SunHaloTexture() const { return m_p_sun_halo.Get(); }
    FiTextureImage* SunYellowTexture() const { return m_p_sun_yellow.Get(); }
    FiTextureImage* SunRedTexture() const { return m_p_sun_red.Get(); }
    FiTextureImage* SunBlueTexture() const { return m_p_sun_blue.Get(); }
    FiTextureImage* CloudParticleTexture() const { return m_p_cloud_particle.Get(); }
    FiTextureImage* PlanetHaloTexture() const { return m_p_planet_halo.Get(); }
    FiTextureImage* RingTexture() const { return m_p_ring.Get(); }
    const FcArray<FcPtr<FiTextureImage>>& RockyTextures() const { return m_rocky_textures; }
    const FcArray<FcPtr<FiTextureImage>>& GassyTextures() const { return m_gassy_textures; }
    const FcArray<FcPtr<FiTextureImage>>& AtmosphereTextures() const { return m_atmosphere_textures; }
    const FcArray<FcPtr<FiTextureImage>>& AtmosphereBumpTextures() const { return m_atmosphere_bump_textures; }

    float AtmosphereHeight() const { return m_atmosphere_height; }
    const FcArray<float>& DetailSwitch() const { return m_detail_switch; }
    /// Brought to 0 to 1 after loading.
    const FcArray<FcColour>& Colours() const { return m_colours; }

    /// The planet nodes' random choices, so the same planets look the same in every game.
    static FcRandom& Random();

private:
    void LoadModels();
    void LoadTextures();

    FcPtr<FiTextureImage> m_p_sun_halo;
    FcPtr<FiTextureImage> m_p_sun_yellow;
    FcPtr<FiTextureImage> m_p_sun_red;
    FcPtr<FiTextureImage> m_p_sun_blue;
    FcPtr<FiTextureImage> m_p_cloud_particle;
    FcArray<FcPtr<FcModel>> m_models;
    FcArray<std::unique_ptr<FcModel>> m_bumpy_models;
    FcArray<FcPtr<FiTextureImage>> m_rocky_textures;
    FcArray<FcPtr<FiTextureImage>> m_gassy_textures;
    FcArray<FcPtr<FiTextureImage>> m_detail_textures;
    FcArray<FcPtr<FiTextureImage>> m_atmosphere_textures;
    FcArray<FcPtr<FiTextureImage>> m_atmosphere_bump_textures;
    FcPtr<FiTextureImage> m_p_planet_halo;
    FcPtr<FiTextureImage> m_p_ring;

    float m_atmosphere_height = 0;
    FcArray<float> m_detail_switch;
    FcArray<FcColour> m_colours;
    int32_t m_max_rings = 0;
    float m_rings_probability = 0;
    float m_atmosphere_threshold = 0;
    FcArray<FcString> m_rocky_names;
    FcArray<FcString> m_gassy_names;
    FcArray<FcString> m_detail_names;
    FcArray<FcString> m_atmosphere_names;
    FcArray<FcString> m_atmosphere_bump_names;
    FcArray<FcString> m_model_names;
    bool m_bumpy_planets_made = false;
};
