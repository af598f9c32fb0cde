/*
 * Reads the shared planet settings from an INI file and loads the models and textures they name,
 * for planet nodes to look up by index. The constructor works in a fixed order: the properties
 * fill the name lists, then the models and textures are loaded from those names. Bump-mapped
 * copies of the models are made later, when a node first asks and the device can use them. Lookups
 * give null for an index outside a list, and the nodes leave that part out.
 */
#include "game/world/system/PlanetProperties.h"

#include "engine/graphics/device/GraphicsDevice.h"
#include "engine/resources/manager/ResourceManager.h"
#include "engine/utils/native/System.h"
#include "engine/utils/streams/File.h"
#include "engine/utils/streams/INIFile.h"

// The strings are the keys that ReadProperties matches in the settings section; changing one here
// cuts its member off from the file.
ZELK_REGISTER(icPlanetProperties, Property("atmosphere_height", &icPlanetProperties::m_atmosphere_height),
              Property("rocky_planet_textures", &icPlanetProperties::m_rocky_names),
              Property("gassy_planet_textures", &icPlanetProperties::m_gassy_names),
              Property("detail_planet_textures", &icPlanetProperties::m_detail_names),
              Property("atmosphere_planet_textures", &icPlanetProperties::m_atmosphere_names),
              Property("atmosphere_bump_textures", &icPlanetProperties::m_atmosphere_bump_names),
              Property("planet_models", &icPlanetProperties::m_model_names),
              Property("detail_switch", &icPlanetProperties::m_detail_switch),
              Property("colours", &icPlanetProperties::m_colours),
              Property("max_rings", &icPlanetProperties::m_max_rings),
              Property("rings_prob", &icPlanetProperties::m_rings_probability),
              Property("atmosphere_threshold", &icPlanetProperties::m_atmosphere_threshold));

namespace {

using eType = FcRenderTypes::eTextureType;
using eQuality = FcRenderTypes::eTextureQuality;

/// The device's use of the image is its own; the reference counts this one.
FcPtr<FiTextureImage> LoadTexture(const FcString& request, const FcString& alpha, eType type, eQuality quality,
                                  bool mipmaps) {
    // Needs a graphics device; LoadTextures checks for one before it calls this.
    return FcPtr<FiTextureImage>(FiGraphicsDevice::Instance()->LoadTexture(request, alpha, type, quality, mipmaps));
}

/// Each list name is loaded with itself as the alpha image, except where the list has none.
void LoadTextureList(const FcArray<FcString>& names, FcArray<FcPtr<FiTextureImage>>& out, bool own_alpha, eType type,
                     eQuality quality) {
    // Emptied first, so that loading again replaces the list. An entry is added for each name
    // whatever the load returns, so position n in the textures still answers to name n, which the
    // surface types rely on.
    out.Clear();
    for (const FcString& name : names) {
        FnSystem::ProgressTick();
        out.Add(LoadTexture(name, own_alpha ? name : FcString(), type, quality, true));
    }
}

}  // namespace

FcRandom& icPlanetProperties::Random() {
    // The fixed seed gives the same sequence in each run, as long as the callers draw in the same
    // order.
    static FcRandom random(23);
    return random;
}

icPlanetProperties::icPlanetProperties() {
    std::unique_ptr<FiFile> stream = FcResourceManager::Instance().FindFile(kSettings);
    // Without the settings file the lists stay as they were initialised, and no model or texture
    // is loaded.
    if (!stream)
        return;
    FcINIFile file;
    file.Load(stream.get());
    stream->Close();
    ReadProperties(file, kSection);
    LoadModels();
    LoadTextures();
}

icPlanetProperties::~icPlanetProperties() = default;

// The position in the list is the detail level that Model takes, so the order of the names in the
// settings matters.
void icPlanetProperties::LoadModels() {
    m_models.Clear();
    for (const FcString& name : m_model_names) {
        FnSystem::ProgressTick();
        m_models.Add(FcPtr<FcModel>(FcResourceManager::Instance().Load<FcModel>(name)));
    }
}

void icPlanetProperties::LoadTextures() {
    // Without a device the textures are skipped, but the models are loaded and the colours below
    // are still scaled.
    if (FiGraphicsDevice::Instance()) {
        using enum FcRenderTypes::eTextureType;
        using enum FcRenderTypes::eTextureQuality;
        m_p_sun_halo = LoadTexture("texture:/images/planets/sun_halo", {}, TT_Colour, TQ_High, false);
        m_p_sun_red = LoadTexture("texture:/images/planets/sun_red", {}, TT_Colour, TQ_High, true);
        m_p_sun_yellow = LoadTexture("texture:/images/planets/sun_yellow", {}, TT_Colour, TQ_High, true);
        m_p_sun_blue = LoadTexture("texture:/images/planets/sun_blue", {}, TT_Colour, TQ_High, true);
        m_p_cloud_particle = LoadTexture("texture:/images/sfx/cloud_particle",
                                         "texture:/images/sfx/cloud_particle_mask", TT_ColourAlpha, TQ_High, false);
        m_p_planet_halo = LoadTexture("texture:/images/planets/planethalo", {}, TT_Colour, TQ_High, false);
        FnSystem::ProgressTick();
        m_p_ring =
            LoadTexture("texture:/images/planets/ring", "texture:/images/planets/ring", TT_ColourAlpha, TQ_High, true);
        LoadTextureList(m_rocky_names, m_rocky_textures, true, TT_ColourAlpha, TQ_Normal);
        LoadTextureList(m_gassy_names, m_gassy_textures, true, TT_ColourAlpha, TQ_Normal);
        LoadTextureList(m_atmosphere_names, m_atmosphere_textures, true, TT_ColourAlpha, TQ_High);
        LoadTextureList(m_detail_names, m_detail_textures, true, TT_ColourAlpha, TQ_Normal);
        LoadTextureList(m_atmosphere_bump_names, m_atmosphere_bump_textures, false, TT_BumpMap, TQ_High);
    }
    // Brings the colours from 0 to 255 down to 0 to 1, in place, so it must run just once for each
    // reading of the settings: 255 becomes 1, and a second pass would make it about 0.004.
    for (FcColour& colour : m_colours)
        colour *= 1.0f / 255;
}

// Each node calls this while building its shader; the flag makes the copies only the first time,
// so pointers handed out by Model stay valid.
void icPlanetProperties::MakeBumpyPlanets() {
    // Capability 0 is the device's bump mapping.
    const FiGraphicsDevice* device = FiGraphicsDevice::Instance();
    if (!device || !device->HasCapability(0) || m_bumpy_planets_made)
        return;
    m_bumpy_models.Clear();
    // A missing model keeps an empty slot, so that a level means the same in both lists.
    for (const FcPtr<FcModel>& model : m_models)
        m_bumpy_models.Add(model.Get() ? model->CloneBumpMapped() : nullptr);
    m_bumpy_planets_made = true;
}

// A bumpy request has no fallback to the smooth model: it gives null when the copy is missing, and
// RenderSphere then draws no sphere.
FcModel* icPlanetProperties::Model(int32_t level, bool bumpy) const {
    if (level < 0)
        return nullptr;
    const auto index = static_cast<uint32_t>(level);
    if (bumpy)
        return index < m_bumpy_models.Count() ? m_bumpy_models[index].get() : nullptr;
    return index < m_models.Count() ? m_models[index].Get() : nullptr;
}

// The sign is tested before the cast, as -1 would otherwise turn into a huge unsigned index.
FiTextureImage* icPlanetProperties::At(const FcArray<FcPtr<FiTextureImage>>& list, int32_t index) {
    return index >= 0 && static_cast<uint32_t>(index) < list.Count() ? list[static_cast<uint32_t>(index)].Get()
                                                                     : nullptr;
}
