/*
 * Holds the table of layer patterns that one pass can draw, and the functions that put the device
 * in the state for each. A set-up function begins with the material and the blending and stops
 * there if the pass would be invisible. It then binds textures, has texture coordinates generated
 * where the pattern needs them, and switches off the first stage it does not use. Tint and opacity
 * travel in the lit material, which the stages multiply into the textures.
 */
#include "plugins/vidcore7/shading/Patterns.h"

#include <cmath>

#include "plugins/vidcore7/device/GraphicsDeviceD3D.h"
#include "plugins/vidcore7/device/StateCache.h"
#include "plugins/vidcore7/shading/TexGen.h"

namespace {

using cLayer = FiShader::cLayer;

struct sBlend {
    uint32_t source = 0;
    uint32_t destination = 0;

    bool operator==(const sBlend&) const = default;
};

constexpr sBlend kAdd{D3DBLEND_SRCALPHA, D3DBLEND_ONE};
// Alpha plays no part in this one: a layer at opacity 0.5 darkens the frame as much as one at 1.
constexpr sBlend kMultiply{D3DBLEND_ZERO, D3DBLEND_SRCCOLOR};
constexpr sBlend kOver{D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA};
constexpr sBlend kOverBlack{D3DBLEND_SRCALPHA, D3DBLEND_ZERO};

/// The first pass of an opaque shader replaces what is in the frame; every other pass blends with it.
bool IsOpaque(const sPassContext& pass) {
    return pass.is_first_pass && pass.shader.Alpha() == 1;
}

void SetLayerMaterial(const FcColour& tint, float opacity, bool emissive) {
    // An emissive layer keeps its colour whatever the lights do. Its diffuse colour is black but
    // still carries the opacity, since a lit vertex takes its alpha from there.
    const Float4 colour{tint.r, tint.g, tint.b, opacity};
    g_p_d3d_device->SetMaterial(emissive ? Material{{0, 0, 0, opacity}, colour} : Material{colour, {}});
}

void SetBlend(const sBlend& blend) {
    FSetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, true);
    FSetRenderState(D3DRENDERSTATE_SRCBLEND, blend.source);
    FSetRenderState(D3DRENDERSTATE_DESTBLEND, blend.destination);
    // The test goes with blends that weigh the source by its alpha. A multiplying pass draws by
    // colour alone, so texels of low alpha have to stay in.
    if (g_alpha_test_available)
        FSetRenderState(D3DRENDERSTATE_ALPHATESTENABLE, blend.source == D3DBLEND_SRCALPHA);
}

/// Sets the material and the blending. False, with nothing set, for a pass that would be invisible.
bool BeginPass(const sPassContext& pass, const FcColour& tint, float opacity, bool emissive, const sBlend& blend) {
    if (std::abs(opacity) < kTolerance)
        return false;
    if (!IsOpaque(pass)) {
        SetLayerMaterial(tint, opacity, emissive);
        SetBlend(blend);
        return true;
    }

    // With nothing beneath it to multiply, a modulating layer leaves black.
    SetLayerMaterial(blend == kMultiply ? FcColour::Black() : tint, opacity, emissive && blend != kMultiply);
    FSetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, false);
    FSetRenderState(D3DRENDERSTATE_ALPHATESTENABLE, false);
    return true;
}

bool BeginLayerPass(const sPassContext& pass, const sBlend& blend) {
    const cLayer& layer = pass.Layer();
    return BeginPass(pass, layer.Tint(), layer.Alpha() * pass.shader.Alpha(),
                     layer.Flags().IsSet(cLayer::kSelfIlluminated), blend);
}

void BindLayerTexture(uint32_t stage, const cLayer& layer) {
    const FcRenderTypes::sTexture& texture = layer.Texture();
    g_p_gd->SetStageTexture(stage, texture.Image());
    FSetStageState(stage, D3DTSS_TEXCOORDINDEX, layer.TexCoordSet());
    g_p_gd->SetStageAddress(stage, layer.TexCoordSet(), texture.m_address_u, texture.m_address_v);
    g_p_gd->SetStageFilter(stage, texture.m_filter);
}

void UseOneStage(uint32_t colour_operation) {
    FCombineTexture(0, colour_operation, D3DTA_DIFFUSE);
    // Without this, the device would go on to whatever an earlier pass left in the second stage.
    FDisableStage(1);
}

template <const sBlend& kBlend>
bool SetUpColour(const sPassContext& pass) {
    if (!BeginLayerPass(pass, kBlend))
        return false;
    // With the first stage off, the lit material colour goes to the frame untextured.
    FDisableStage(0);
    return true;
}

/// Even as an opaque pass, its opacity scales its colour.
bool SetUpBlendedColour(const sPassContext& pass) {
    if (!SetUpColour<kOver>(pass))
        return false;
    // An opaque pass has just had its blending turned off; this turns it on again, with the frame
    // weighted by zero. A layer of opacity 0.25 then leaves a quarter of its lit colour and
    // nothing of the old frame.
    if (IsOpaque(pass))
        SetBlend(kOverBlack);
    return true;
}

template <const sBlend& kBlend>
bool SetUpTexture(const sPassContext& pass) {
    if (!BeginLayerPass(pass, kBlend))
        return false;
    BindLayerTexture(0, pass.Layer());
    UseOneStage(D3DTOP_MODULATE);
    return true;
}

bool SetUpDecal(const sPassContext& pass) {
    const cLayer& layer = pass.Layer();
    if (!BeginPass(pass, layer.Tint(), layer.Alpha() * pass.shader.Alpha(), false, kOver))
        return false;
    BindLayerTexture(0, layer);
    // Binding points the stage at the layer's own coordinate set, so the generated coordinates
    // have to be set after it.
    SetUpDecalTexGen(0, layer, pass.surface);
    UseOneStage(D3DTOP_MODULATE);
    return true;
}

/// Highlights take no notice of the shader's opacity: clear glass still shines.
bool BeginSpecularPass(const sPassContext& pass, const FcColour& shine_tint, float shine_opacity) {
    const cLayer& layer = pass.Layer();
    if (!BeginPass(pass, layer.Tint() * shine_tint, layer.Alpha() * shine_opacity, false, kAdd))
        return false;
    BindLayerTexture(0, layer);
    // Also false when there is no distant light to reflect. The material and blending are set by
    // then, but the next pass that is drawn sets its own.
    return SetUpSpecularTexGen(0, layer);
}

bool SetUpSpecular(const sPassContext& pass) {
    if (!BeginSpecularPass(pass, FcColour::White(), 1))
        return false;
    UseOneStage(D3DTOP_MODULATE);
    return true;
}

bool SetUpTintedSpecular(const sPassContext& pass) {
    // The shine layer has no texture here, so its tint and opacity go into the highlight's
    // material and one stage does for both layers.
    const cLayer& shine = pass.Layer(1);
    if (!BeginSpecularPass(pass, shine.Tint(), shine.Alpha()))
        return false;
    UseOneStage(pass.specular_operation);
    return true;
}

bool SetUpMappedSpecular(const sPassContext& pass) {
    const cLayer& shine = pass.Layer(1);
    if (!BeginSpecularPass(pass, shine.Tint(), shine.Alpha()))
        return false;
    FCombineTexture(0, D3DTOP_MODULATE, D3DTA_DIFFUSE);
    // The first stage makes the highlight, tinted by both layers; the second multiplies it by the
    // shine texture, which lies on the surface by its own coordinates and not by generated ones.
    BindLayerTexture(1, shine);
    FSetStageState(1, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
    FCombineTexture(1, pass.specular_operation, D3DTA_CURRENT);
    FDisableStage(2);
    return true;
}

// A longer run has to come before a shorter one that opens it. With St ahead of StM, the M would
// become a pass of its own and darken the whole frame instead of the highlight alone.
constexpr sPassPattern kPatterns[] = {
    {"StMt", 2, 2, 2, SetUpMappedSpecular},
    {"StM", 2, 1, 1, SetUpTintedSpecular},
    {"St", 1, 1, 1, SetUpSpecular},
    {"At", 1, 1, 1, SetUpTexture<kAdd>},
    {"Mt", 1, 1, 1, SetUpTexture<kMultiply>},
    {"Rt", 1, 1, 1, SetUpTexture<kOver>},
    {"Dt", 1, 1, 1, SetUpDecal},
    {"A", 1, 0, 0, SetUpColour<kAdd>},
    {"M", 1, 0, 0, SetUpColour<kMultiply>},
    {"R", 1, 0, 0, SetUpBlendedColour},
};

}  // namespace

std::span<const sPassPattern> FPassPatterns() {
    return kPatterns;
}
