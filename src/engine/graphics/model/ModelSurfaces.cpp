// Turning the records read from a model file into the device's surfaces and shaders.

#include "engine/graphics/device/GraphicsDevice.h"
#include "engine/graphics/device/VertexDeclaration.h"
#include "engine/graphics/model/Model.h"
#include "engine/graphics/model/SurfaceRecord.h"
#include "engine/resources/manager/ResourceManager.h"

namespace {

using cLayer = FiShader::cLayer;
using sTexture = FcRenderTypes::sTexture;

/// The least "shader_quality" that has these layers.
constexpr int32_t kGlowQuality = 1;
constexpr int32_t kReflectionQuality = 2;

// Reaches a translucent base without a texture only. A colour component of 0.5 with a base value
// of 0.8 gives a tint of 0.5 * 0.8 * 0.4 = 0.16.
constexpr float kTranslucentTint = 0.4f;
constexpr uint8_t kBumpMapCapability = 0;
constexpr FcFlags kUnlitMap{cLayer::kSelfIlluminated, cLayer::kSurfaceMap};

/// The bits of sSurfaceLayer::flags.
constexpr uint32_t kMappingMask = 0xF;
// The low four bits form a number and are compared as a whole, not bit by bit.
constexpr uint32_t kClampedMappings[] = {3, 4};
constexpr uint32_t kFiltered = 0x20;
constexpr uint32_t kWrapU = 0x100;
constexpr uint32_t kWrapV = 0x200;

// Replaces the addressing and the filter that the texture was made with. Wrapping is set for each
// direction and wins over the mapping: flags 0x123 hold mapping 3, so V is clamped, while 0x100
// makes U wrap and 0x20 turns on linear filtering.
void SetTextureMode(uint32_t flags, sTexture& texture) {
    const bool clamped = std::ranges::count(kClampedMappings, flags & kMappingMask) > 0;
    const auto address = clamped ? FcRenderTypes::TA_Clamp : FcRenderTypes::TA_Tile;
    texture.m_address_u = flags & kWrapU ? FcRenderTypes::TA_Wrap : address;
    texture.m_address_v = flags & kWrapV ? FcRenderTypes::TA_Wrap : address;
    texture.m_filter = flags & kFiltered ? FcRenderTypes::TF_Linear : FcRenderTypes::TF_None;
}

/// The request for the same name in a folder beside it.
FcString MapResourceName(const FcString& folder, const FcString& request) {
    // With the folder "bump", "texture:/ships/hull" becomes "texture:/ships/bump/hull".
    const uint32_t name_start = request.ReverseFind('/') + 1;
    return request.Left(name_start) + folder + "/" + request.Mid(name_start);
}

/// Empty unless the device can use a bump map and the material has one.
FcString FindBumpMap(const sSurfaceMaterial& material, const FcArray<FcString>& textures) {
    // Texture 0 is the empty name at the head of the list, so without the check on the base a
    // request would be built from no name at all.
    if (!FiGraphicsDevice::Instance()->HasCapability(kBumpMapCapability) || !material.base.HasTexture())
        return {};
    const FcString request = MapResourceName("bump", textures[material.base.texture]);
    // The name found here decides two things in CreateRenderSurface: whether bump layers are added
    // and whether the vertices get a basis.
    return FcResourceManager::Instance().Exists(request) ? request : FcString();
}

/// For environment maps and bump maps.
sTexture LoadClampedTexture(const FcString& request, FcRenderTypes::eTextureType type) {
    return {request,
            {},
            FcRenderTypes::TA_Clamp,
            FcRenderTypes::TA_Clamp,
            type,
            FcRenderTypes::TF_Linear,
            FcRenderTypes::TQ_High,
            true};
}

/// Gives a shader the layers of a material.
struct sShaderBuilder {
    // Layers take effect in the order they are added. With everything present at quality 2, an
    // opaque material gets bump, environment, reflection amount, bump, base, glow; a translucent
    // one gets its base first and then the same list without the later base.
    void AddLayers() const {
        if (material.base.enabled && material.IsTranslucent())
            AddBaseLayer(cLayer::OP_Blend, kTranslucentTint);
        // An opaque base is added on top of the reflection, while a translucent one lies under it.
        if (FcModel::m_shader_quality >= kReflectionQuality && material.reflection.enabled)
            AddReflectionLayers();
        // After a reflection this is the second bump layer, as AddReflectionLayers puts one before
        // the environment map as well.
        AddBumpLayer();
        if (material.base.enabled && material.alpha == 1)
            AddBaseLayer(cLayer::OP_Add, 1);
        // A glow can be enabled by its value alone, with neither a texture nor a texture
        // coordinate set, so the test is for the texture.
        if (FcModel::m_shader_quality >= kGlowQuality && material.glow.HasTexture())
            AddTexturedLayer(cLayer::OP_Add, cLayer::kSelfIlluminated, material.glow);
    }

    // The brightness, the colour and the base value matter only without a texture; a textured base
    // is added as it is.
    void AddBaseLayer(cLayer::eOperator op, float brightness) const {
        if (material.base.HasTexture()) {
            AddTexturedLayer(op, cLayer::kSurfaceMap, material.base);
            return;
        }
        cLayer layer(op);
        layer.Flags().Set(cLayer::kSurfaceMap);
        layer.SetTint(material.colour * material.base.value * brightness);
        Add(layer);
    }

    void AddReflectionLayers() const {
        AddBumpLayer();
        // The environment map's stage is the one after the last set stored in the vertices. With a
        // textured base and glow, which use sets 0 and 1, it is 2, and SetGeometry declares no
        // such set.
        AddTexturedLayer(cLayer::OP_Specular, kUnlitMap,
                         LoadClampedTexture(material.environment_map, FcRenderTypes::TT_Colour),
                         material.environment_stage);
        if (material.reflection.HasTexture()) {
            AddTexturedLayer(cLayer::OP_Modulate, kUnlitMap, material.reflection);
            return;
        }
        // Without a texture, a layer with nothing but an alpha scales the reflection evenly. The
        // value is above 0 here, since otherwise ReadLayer would not have enabled the reflection.
        cLayer amount(cLayer::OP_Modulate);
        amount.SetAlpha(material.reflection.value);
        Add(amount);
    }

    void AddBumpLayer() const {
        if (bump_map.IsEmpty())
            return;
        // An image that cannot be had costs only this layer; the vertices still get their basis,
        // which depends on the name. The base's stage is valid because FindBumpMap returns a name
        // only for a textured base.
        if (const sTexture texture = LoadClampedTexture(bump_map, FcRenderTypes::TT_BumpMap); texture.Image())
            AddTexturedLayer(cLayer::OP_Bump, kUnlitMap, texture, material.base.stage);
    }

    void AddTexturedLayer(cLayer::eOperator op, FcFlags flags, const sSurfaceLayer& source) const {
        // The source must have a texture, or its stage would be kNoStage, which turns into a huge
        // unsigned number. The tiling and linear filter given here are replaced by SetTextureMode.
        sTexture texture(textures[source.texture], {}, FcRenderTypes::TA_Tile, FcRenderTypes::TA_Tile,
                         FcRenderTypes::TT_Colour, FcRenderTypes::TF_Linear, FcModel::GlobalTextureQuality(), true);
        SetTextureMode(source.flags, texture);
        AddTexturedLayer(op, flags, texture, source.stage);
    }

    void AddTexturedLayer(cLayer::eOperator op, FcFlags flags, const sTexture& texture, uint32_t stage) const {
        cLayer layer(op);
        layer.Flags().Set(flags);
        layer.SetTexture(texture);
        layer.SetTexCoordSet(stage);
        Add(layer);
    }

    void Add(const cLayer& layer) const { shader.AddLayer(std::make_unique<cLayer>(layer)); }

    // CreateRenderSurface fills these members by position, so their order must stay as it is
    // there.
    FiShader& shader;
    const sSurfaceMaterial& material;
    const FcArray<FcString>& textures;
    FcString bump_map;  ///< Empty for none.
};

void SetGeometry(FiSurface& surface, const sSurface& record, bool with_basis) {
    const auto hand_over = [&](const FcArray<uint8_t>& vertices, const FcVertexDeclaration& layout) {
        surface.SetGeometry(record.vertex_count, vertices.Data(), layout, record.indices.Count(),
                            record.indices.Data());
    };

    // The layout must follow the bytes that ReadVertices accepted: 24 for position and normal and
    // 8 for each texture coordinate set, so 40 for a vertex with two sets.
    FcVertexDeclaration layout{FcVertexDeclaration::VC_Position, FcVertexDeclaration::VC_Normal};
    for (uint32_t stage = 0; stage < record.material.stage_count; ++stage)
        layout.Add(FcVertexDeclaration::VC_TexCoord2);
    if (!with_basis) {
        hand_over(record.vertices, layout);
        return;
    }

    // The file's vertices have no basis, so Map writes a second copy in the larger layout and
    // leaves the record untouched.
    FcVertexDeclaration bump_layout = layout;
    bump_layout.Add(FcVertexDeclaration::VC_Basis);
    FcArray<uint8_t> vertices;
    FcVertexDeclaration::Map(layout, record.vertices, record.indices, bump_layout, vertices);
    hand_over(vertices, bump_layout);
}

}  // namespace

void FcModel::CreateRenderSurface(const sSurface& record, const FtTextureNames& textures) {
    std::unique_ptr<FiSurface> surface = FiSurface::Create();
    std::unique_ptr<FiShader> new_shader = FiShader::Create();
    // The surface owns the shader, and the plain pointer is used to fill it. If either object
    // cannot be made, this record is skipped and the rest of the model still loads.
    FiShader* shader = surface && new_shader ? surface->SetShader(std::move(new_shader)) : nullptr;
    if (!shader)
        return;

    const sSurfaceMaterial& material = record.material;
    const FcString bump_map = m_generate_texture_basis ? FindBumpMap(material, textures) : FcString();
    sShaderBuilder{*shader, material, textures, bump_map}.AddLayers();
    shader->SetAlpha(material.alpha);
    SetGeometry(*surface, record, !bump_map.IsEmpty());

    // This has to come after AddLayers, whose glow layer it looks for, and before the surface is
    // moved away.
    if (!material.glow_channel.IsEmpty())
        AddSurfaceChannel(material.glow_channel, *surface);
    // Opaque surfaces go to the front and translucent ones to the end. Opaque A, translucent B,
    // opaque C and translucent D end up as C, A, B, D. ReadTargets relies on this order when it
    // deals out morph targets from the last surface.
    InsertSurface(material.IsTranslucent() ? m_surfaces.Count() : 0, std::move(surface));
}

void FcModel::AddSurfaceChannel(const FcString& name, FiSurface& surface) {
    FiShader& shader = *surface.Shader();
    for (uint32_t i = 0; i < shader.LayerCount(); ++i) {
        cLayer* layer = shader.Layer(i);
        // Both tests are needed: an opaque base is also added but not self-illuminated, and the
        // environment layer is self-illuminated but not added. If the quality setting left the
        // glow out, no channel is made.
        if (layer->Operator() == cLayer::OP_Add && layer->Flags().IsSet(cLayer::kSelfIlluminated)) {
            // The channel holds a plain pointer to the layer, so it is valid only as long as the
            // shader keeps that layer.
            m_layer_channels.Add({name, layer});
            return;
        }
    }
}
