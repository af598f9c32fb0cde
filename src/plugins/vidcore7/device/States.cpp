/*
 * Carries the engine's drawing state to the Direct3D device. Enumerated values are translated by
 * m_tables, which BuildRenderStateTables must have filled, and many states then pass through the
 * cached setters, so repeating them costs no driver call. The world, view and projection
 * transforms, lights, fog and fill mode are also kept in m_lasting, even while there is no device,
 * and SendLastingState replays them. Textures, blending, depth settings and the viewport are not
 * kept there, so a new device must be given them again.
 */
#include <algorithm>
#include <bit>

#include "engine/utils/config/DeveloperMode.h"
#include "plugins/vidcore7/device/Conversions.h"
#include "plugins/vidcore7/device/GraphicsDeviceD3D.h"
#include "plugins/vidcore7/device/StateCache.h"
#include "plugins/vidcore7/textures/TextureImageD3D.h"

namespace {

/// Data files and scripts supply some of the engine's values, so one may lie outside its enumeration.
template <size_t kSize>
uint32_t LookUp(const std::array<uint32_t, kSize>& table, uint32_t value) {
    // An index outside the table, say 7 in a table of 4, reads entry 0. That entry is a mild
    // choice where it matters: no blending, no depth test, no culling.
    return table[value < kSize ? value : 0];
}

D3DLIGHT7 TranslateLight(const FcRenderTypes::sLight& light) {
    D3DLIGHT7 result{.diffuse = FToFloat3(light.m_colour.GetRGB())};
    // Besides the colour, only what the type needs is filled in: a direction for directional and
    // distant lights, a position and a range for point lights.
    if (light.m_type == FcRenderTypes::LT_Directional || light.m_type == FcRenderTypes::LT_Distant) {
        result.type = D3DLIGHT_DIRECTIONAL;
        result.direction = FToFloat3(light.m_direction);
    } else if (light.m_type == FcRenderTypes::LT_Point) {
        result.type = D3DLIGHT_POINT;
        result.position = FToFloat3(light.m_position);
        result.range = light.m_range;
    }
    return result;
}

}  // namespace

PrimitiveType fcGraphicsDeviceD3D::TranslatePrimitiveType(ePrimitiveType type) const {
    return static_cast<PrimitiveType>(LookUp(m_tables.primitive_type, type));
}

void fcGraphicsDeviceD3D::SetCull(eCull cull) {
    FSetRenderState(D3DRENDERSTATE_CULLMODE, LookUp(m_tables.cull, cull));
}

void fcGraphicsDeviceD3D::SetBlend(eBlend blend) {
    const uint32_t source = LookUp(m_tables.source_blend, blend);
    FSetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, source != 0);
    // Alpha testing goes with blending by source alpha: B_AlphaPlusOne turns it on where it is
    // available, B_OnePlusOne turns it off.
    FSetRenderState(D3DRENDERSTATE_ALPHATESTENABLE, g_alpha_test_available && source == D3DBLEND_SRCALPHA);
    if (source == 0)
        return;
    FSetRenderState(D3DRENDERSTATE_SRCBLEND, source);
    // Only a non-zero source gets this far, and a blend outside the table cannot give one, so the
    // plain index is within range.
    FSetRenderState(D3DRENDERSTATE_DESTBLEND, m_tables.destination_blend[blend]);
}

void fcGraphicsDeviceD3D::SetZTest(eZTest test) {
    const uint32_t function = LookUp(m_tables.depth_test, test);
    // With D3DZB_FALSE Direct3D writes no depth either, whatever SetZWrite asked for. The
    // comparison function then keeps its last value, since nothing uses it.
    FSetRenderState(D3DRENDERSTATE_ZENABLE, function ? m_depth_mode : D3DZB_FALSE);
    if (function)
        FSetRenderState(D3DRENDERSTATE_ZFUNC, function);
}

void fcGraphicsDeviceD3D::SetZWrite(bool write) {
    FSetRenderState(D3DRENDERSTATE_ZWRITEENABLE, write);
}

void fcGraphicsDeviceD3D::SetUseTextureAlpha(bool use) {
    // D3DTOP_SELECTARG2 passes on the second argument's alpha alone, which is the diffuse alpha
    // after ResetRenderState.
    FSetStageState(0, D3DTSS_ALPHAOP, use ? D3DTOP_MODULATE : D3DTOP_SELECTARG2);
}

void fcGraphicsDeviceD3D::SetStageTexture(uint32_t stage, FiTextureImage* image) {
    auto* texture = FCast<fcTextureImageD3D>(image);
    // m_stage_textures stands for what the device has bound, so without a device nothing is
    // recorded, and a texture that is already bound is not sent again.
    if (!m_p_device || texture == m_stage_textures[stage])
        return;
    m_stage_textures[stage] = texture;
    ++m_counters.texture_changes;
    m_p_device->SetTexture(stage, texture ? texture->TextureSurface() : nullptr);
    if (!texture)
        return;

    // The mip filter depends on the texture, so it is chosen at binding and not in SetStageFilter.
    // A texture without mip maps must not filter between levels.
    FSetStageState(stage, D3DTSS_MIPFILTER,
                   texture->HasMipMaps() ? m_tables.mip_filter[m_settings.use_trilinear] : D3DTFP_NONE);
    // The flag makes a texture count once, however often it is bound: newly bound to two stages,
    // it adds 2 to texture_changes but 1 to active_textures.
    if (FcDeveloperMode::m_enabled && !texture->IsUsedThisFrame()) {
        texture->SetUsedThisFrame(true);
        ++m_counters.active_textures;
        m_counters.active_texture_bytes += texture->ByteSize();
    }
}

void fcGraphicsDeviceD3D::UnbindTexture(const fcTextureImageD3D* image) {
    // The same texture may sit on several stages, so the loop does not stop at the first match.
    for (uint32_t stage = 0; stage < kTextureStageCount; ++stage) {
        if (m_stage_textures[stage] == image)
            SetStageTexture(stage, nullptr);
    }
}

void fcGraphicsDeviceD3D::SetStageAddress(uint32_t stage, uint32_t wrap_index, eTextureAddress u, eTextureAddress v) {
    if (u != TA_Wrap)
        FSetStageState(stage, D3DTSS_ADDRESSU, LookUp(m_tables.address, u));
    if (v != TA_Wrap)
        FSetStageState(stage, D3DTSS_ADDRESSV, LookUp(m_tables.address, v));
    // These flags belong to a set of texture coordinates and not to a stage. They make Direct3D
    // interpolate the short way round, so that 0.9 to 0.1 passes through 1.0 and not 0.5. With u
    // wrapped and v clamped, only D3DWRAPCOORD_0 is set.
    if (wrap_index < kMaxTexCoordSets) {
        FSetRenderState(static_cast<RenderState>(D3DRENDERSTATE_WRAP0 + wrap_index),
                        (u == TA_Wrap ? D3DWRAPCOORD_0 : 0) | (v == TA_Wrap ? D3DWRAPCOORD_1 : 0));
    }
}

void fcGraphicsDeviceD3D::SetStageFilter(uint32_t stage, eTextureFilter filter) {
    FSetStageState(stage, D3DTSS_MAGFILTER, LookUp(m_tables.magnify, filter));
    FSetStageState(stage, D3DTSS_MINFILTER, LookUp(m_tables.minify, filter));
}

void fcGraphicsDeviceD3D::ResetRenderState() {
    // Leaves one active stage that multiplies its texture by the diffuse colour, using the
    // untransformed coordinates of set 0. Blending, depth and fog keep their values.
    FSetStageState(0, D3DTSS_TEXCOORDINDEX, 0);
    FSetStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
    FDisableStage(1);
    FCombineTexture(0, D3DTOP_MODULATE, D3DTA_DIFFUSE);
    FSetRenderState(D3DRENDERSTATE_LIGHTING, false);
    SetStageTexture(0, nullptr);
}

void fcGraphicsDeviceD3D::SetFillMode(uint32_t mode) {
    m_lasting.fill_mode = mode;
    if (m_p_device)
        m_p_device->SetRenderState(D3DRENDERSTATE_FILLMODE, mode);
}

void fcGraphicsDeviceD3D::SetTransform(eTransformKind which, const FcMatrix4x4& matrix) {
    // A kind other than the three below goes out with this cast, so its enumerator must equal
    // Direct3D's own number. It is not kept in m_lasting either.
    auto state = static_cast<TransformState>(which);
    if (which == TK_World) {
        state = D3DTRANSFORMSTATE_WORLD;
        m_lasting.world = matrix;
    } else if (which == TK_View) {
        state = D3DTRANSFORMSTATE_VIEW;
        m_lasting.view = matrix;
    } else if (which == TK_Projection) {
        state = D3DTRANSFORMSTATE_PROJECTION;
        m_lasting.projection = matrix;
    }
    if (m_p_device)
        m_p_device->SetTransform(state, FToMatrix4(matrix));
}

void fcGraphicsDeviceD3D::SetViewport(const sViewport& viewport, bool clear) {
    if (!m_p_device)
        return;
    const ScreenRect area{viewport.m_x, viewport.m_y, viewport.m_width, viewport.m_height};
    m_p_device->SetViewport(area);
    // Only depth is cleared, to the far value 1, and only inside the viewport. The colour 0 has no
    // effect without D3DCLEAR_TARGET.
    if (clear)
        m_p_device->Clear(area, D3DCLEAR_ZBUFFER, 0, 1);
}

uint32_t fcGraphicsDeviceD3D::MaxLights() const {
    // The smaller number wins: 8 from the device and 4 from the settings give 4. A negative
    // setting becomes a huge unsigned number, so the device's figure is used.
    return std::min(m_description.max_active_lights, static_cast<uint32_t>(m_settings.max_simultaneous_lights));
}

void fcGraphicsDeviceD3D::SetLights(const FcCompactArray<sLight>& lights) {
    m_lasting.lights.assign(lights.begin(), lights.end());
    SendLights();
}

void fcGraphicsDeviceD3D::SendLights() {
    if (!m_p_device)
        return;
    // This runs to the device's own limit, or lowering the setting would leave the lights beyond it burning.
    const size_t count = std::min<size_t>(m_lasting.lights.size(), MaxLights());
    // With 3 lights, MaxLights() at 4 and a device limit of 8, lights 0 to 2 are set and enabled,
    // and 3 to 7 are switched off.
    for (uint32_t i = 0; i < std::min(m_description.max_active_lights, sDeviceSettings::kMostLights); ++i) {
        if (i < count)
            m_p_device->SetLight(i, TranslateLight(m_lasting.lights[i]));
        m_p_device->LightEnable(i, i < count);
    }
}

void fcGraphicsDeviceD3D::EnableFog(bool enable) {
    m_lasting.fog_enabled = enable;
    if (m_fog_available)
        FSetRenderState(D3DRENDERSTATE_FOGENABLE, enable);
}

bool fcGraphicsDeviceD3D::FogEnabled() const {
    // The answer comes from what was sent, so a request that EnableFog merely kept because fog is
    // unavailable does not show here.
    return g_render_state_cache[D3DRENDERSTATE_FOGENABLE] != 0;
}

void fcGraphicsDeviceD3D::SetFogParameters(const sFogParameters& fog) {
    m_lasting.fog = fog;
    if (!m_fog_available)
        return;
    // States are 32-bit integers, so a float is sent as its bit pattern: 1.0f goes as 0x3F800000.
    // A numeric conversion would send 1, which the device would read as a number close to 0.
    FSetRenderState(D3DRENDERSTATE_FOGSTART, std::bit_cast<uint32_t>(fog.m_start));
    FSetRenderState(D3DRENDERSTATE_FOGEND, std::bit_cast<uint32_t>(fog.m_end));
    FSetRenderState(D3DRENDERSTATE_FOGCOLOR, FPackColour(fog.m_colour));
}

void fcGraphicsDeviceD3D::SendLastingState() {
    // This belongs after the default states, which would otherwise overwrite the fog and the fill
    // mode. The fog also goes through the cache, which must match the device by then.
    SetTransform(TK_World, m_lasting.world);
    SetTransform(TK_View, m_lasting.view);
    SetTransform(TK_Projection, m_lasting.projection);
    SendLights();
    EnableFog(m_lasting.fog_enabled);
    // Without kept parameters nothing is sent, and the fog states stay at their defaults.
    if (m_lasting.fog)
        SetFogParameters(*m_lasting.fog);
    SetFillMode(m_lasting.fill_mode);
}
