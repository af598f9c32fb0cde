/*
 * Turns a shader's layers into a list of passes and sets the device up for each one. Adding a
 * layer or losing the device marks the list as stale, and `BeginRender` rebuilds it when the
 * shader is next drawn. For each surface `BeginRender` comes first, then `SetUpPass` for the
 * passes in order; they share a flag that tells whether anything has been drawn yet.
 */
#include "plugins/vidcore7/shading/ShaderD3D.h"

#include <cmath>

#include "plugins/vidcore7/device/GraphicsDeviceD3D.h"
#include "plugins/vidcore7/device/Messages.h"
#include "plugins/vidcore7/device/StateCache.h"

namespace {

/// By operator. Any other has no pattern.
constexpr std::string_view kOperatorLetters = "RAMSD";
constexpr char kUnknownOperator = '?';
constexpr char kTextured = 't';

/// The stages on which a pattern may have left a texture transform.
constexpr uint32_t kTransformedStages = 4;

/// The first pattern that the device can draw and that the text opens with, as far as the end of a layer.
const sPassPattern* MatchPattern(std::string_view text) {
    const D3DDEVICEDESC7& device = g_p_gd->DeviceDescription();
    for (const sPassPattern& pattern : FPassPatterns()) {
        // A "t" right after the match means that the pattern ends inside a layer. For StMt on a
        // device with one stage, StM is refused for that reason, so St matches and Mt is left for
        // a second pass.
        if (pattern.stages <= device.max_blend_stages && pattern.textures <= device.max_simultaneous_textures &&
            text.starts_with(pattern.text) && !text.substr(pattern.text.size()).starts_with(kTextured))
            return &pattern;
    }
    return nullptr;
}

}  // namespace

ZELK_REGISTER(fcShaderD3D);

bool fcShaderD3D::m_validated = false;
uint32_t fcShaderD3D::m_specular_operation = D3DTOP_MODULATE;

void fcShaderD3D::OnMessage(FcPtr<FmBase> message) {
    // Matching depends on the device's limits, so another device needs a new list.
    if (FCast<fmAboutToDestroyDevice>(message))
        m_passes_dirty = true;
    else if (!FCast<fmVidcore7>(message))
        Super::OnMessage(std::move(message));
}

void fcShaderD3D::AddLayer(std::unique_ptr<cLayer> layer) {
    m_layers.push_back(std::move(layer));
    m_passes_dirty = true;
}

std::string fcShaderD3D::PatternText() const {
    std::string text;
    for (const auto& layer : m_layers) {
        text += layer->Operator() < kOperatorLetters.size() ? kOperatorLetters[layer->Operator()] : kUnknownOperator;
        if (layer->Texture().Image())
            text += kTextured;
    }
    return text;
}

void fcShaderD3D::BuildPasses() {
    if (!m_validated)
        ValidatePatterns();
    m_passes.clear();
    m_additive_passes = 0;

    const std::string text = PatternText();
    std::string_view rest = text;
    // Layers and characters advance separately: in RtStM, Rt takes layer 0 and two characters,
    // then StM takes layers 1 and 2 and three characters.
    for (uint32_t layer = 0; !rest.empty();) {
        if (const sPattern* pattern = MatchPattern(rest)) {
            m_passes.push_back({layer, pattern});
            m_additive_passes += pattern->text.starts_with(kOperatorLetters[cLayer::OP_Add]);
            layer += pattern->layers;
            rest.remove_prefix(pattern->text.size());
        } else {
            ++layer;
            // A layer without a match goes together with its "t", which would otherwise be read as
            // a layer.
            rest.remove_prefix(rest.substr(1).starts_with(kTextured) ? 2 : 1);
        }
    }
    m_passes_dirty = false;
}

bool fcShaderD3D::BeginRender() {
    if (std::abs(m_alpha) < kTolerance)
        return false;
    if (m_passes_dirty)
        BuildPasses();
    const bool uses_depth = !(m_flags & kNoZTest) && m_global_z_test;
    SetSurfaceStates(uses_depth, uses_depth);
    m_first_pass_pending = true;
    return true;
}

void fcShaderD3D::SetSurfaceStates(bool depth_test, bool depth_write) {
    FSetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_CCW);
    FSetRenderState(D3DRENDERSTATE_LIGHTING, true);
    FSetRenderState(D3DRENDERSTATE_ZENABLE, depth_test ? g_p_gd->DepthMode() : D3DZB_FALSE);
    // Later passes draw the same triangles at the same depth, which a strict comparison would
    // reject.
    if (depth_test)
        FSetRenderState(D3DRENDERSTATE_ZFUNC, D3DCMP_LESSEQUAL);
    FSetRenderState(D3DRENDERSTATE_ZWRITEENABLE, depth_write);
}

bool fcShaderD3D::SetUpPass(uint32_t index, FiSurface& surface) {
    // A skipped pass leaves the flag up, so the next one that is drawn counts as the first and can
    // replace the frame.
    if (!SetUpPattern(m_passes[index], surface, m_first_pass_pending))
        return false;
    m_first_pass_pending = false;
    return true;
}

bool fcShaderD3D::SetUpPattern(const sPass& pass, FiSurface& surface, bool is_first_pass) const {
    // A transform left by a highlight or a decal would otherwise distort a plainly textured pass.
    for (uint32_t stage = 0; stage < kTransformedStages; ++stage)
        FSetStageState(stage, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
    return pass.p_pattern->set_up({*this, surface, pass.first_layer, is_first_pass, m_specular_operation});
}
