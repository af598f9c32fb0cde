/*
 * Sends render states and texture stage states to the Direct3D device and remembers each value, so
 * that setting the same value again costs no driver call. FSetRenderState and FSetStageState
 * compare with the cache before sending, while the two default functions send their whole tables
 * without comparing. The comparison works only while the cache matches the device, so a new device
 * needs both default functions before the other setters are used.
 */
#include "plugins/vidcore7/device/StateCache.h"

#include <utility>

#include "platform/direct3d/Direct3D.h"
#include "plugins/vidcore7/device/Globals.h"

namespace {

constexpr uint32_t kAllBits = 0xFFFFFFFF;
constexpr uint32_t kFromMaterial = 0;

// Some states are floats that travel as raw bits; 0 is also the pattern of 0.0f, which serves fog
// start, end and density. A state that is not listed here would keep its old cache entry when a
// new device comes, so one that FSetRenderState is to handle belongs in the table.
constexpr std::pair<RenderState, uint32_t> kDefaultRenderStates[] = {
    {D3DRENDERSTATE_ANTIALIAS, false},
    {D3DRENDERSTATE_TEXTUREPERSPECTIVE, true},
    {D3DRENDERSTATE_ZENABLE, D3DZB_FALSE},
    {D3DRENDERSTATE_FILLMODE, D3DFILL_SOLID},
    {D3DRENDERSTATE_SHADEMODE, D3DSHADE_GOURAUD},
    {D3DRENDERSTATE_LINEPATTERN, 0},
    {D3DRENDERSTATE_ZWRITEENABLE, true},
    {D3DRENDERSTATE_ALPHATESTENABLE, false},
    {D3DRENDERSTATE_LASTPIXEL, true},
    {D3DRENDERSTATE_SRCBLEND, D3DBLEND_ONE},
    {D3DRENDERSTATE_DESTBLEND, D3DBLEND_ZERO},
    {D3DRENDERSTATE_CULLMODE, D3DCULL_CCW},
    {D3DRENDERSTATE_ZFUNC, D3DCMP_LESSEQUAL},
    {D3DRENDERSTATE_ALPHAREF, 0},
    {D3DRENDERSTATE_ALPHAFUNC, D3DCMP_ALWAYS},
    {D3DRENDERSTATE_DITHERENABLE, true},
    {D3DRENDERSTATE_ALPHABLENDENABLE, false},
    {D3DRENDERSTATE_FOGENABLE, false},
    {D3DRENDERSTATE_SPECULARENABLE, false},
    {D3DRENDERSTATE_STIPPLEDALPHA, false},
    {D3DRENDERSTATE_FOGCOLOR, kAllBits},
    {D3DRENDERSTATE_FOGTABLEMODE, D3DFOG_NONE},
    {D3DRENDERSTATE_FOGSTART, 0},
    {D3DRENDERSTATE_FOGEND, 0},
    {D3DRENDERSTATE_FOGDENSITY, 0},
    {D3DRENDERSTATE_EDGEANTIALIAS, false},
    {D3DRENDERSTATE_COLORKEYENABLE, false},
    {D3DRENDERSTATE_ZBIAS, 0},
    {D3DRENDERSTATE_RANGEFOGENABLE, false},
    {D3DRENDERSTATE_STENCILENABLE, false},
    {D3DRENDERSTATE_STENCILFAIL, D3DSTENCILOP_KEEP},
    {D3DRENDERSTATE_STENCILZFAIL, D3DSTENCILOP_KEEP},
    {D3DRENDERSTATE_STENCILPASS, D3DSTENCILOP_KEEP},
    {D3DRENDERSTATE_STENCILFUNC, D3DCMP_ALWAYS},
    {D3DRENDERSTATE_STENCILREF, 0},
    {D3DRENDERSTATE_STENCILMASK, kAllBits},
    {D3DRENDERSTATE_STENCILWRITEMASK, kAllBits},
    {D3DRENDERSTATE_TEXTUREFACTOR, kAllBits},
    {D3DRENDERSTATE_WRAP0, 0},
    {D3DRENDERSTATE_WRAP1, 0},
    {D3DRENDERSTATE_WRAP2, 0},
    {D3DRENDERSTATE_WRAP3, 0},
    {D3DRENDERSTATE_WRAP4, 0},
    {D3DRENDERSTATE_WRAP5, 0},
    {D3DRENDERSTATE_WRAP6, 0},
    {D3DRENDERSTATE_WRAP7, 0},
    {D3DRENDERSTATE_CLIPPING, true},
    {D3DRENDERSTATE_LIGHTING, true},
    {D3DRENDERSTATE_EXTENTS, false},
    {D3DRENDERSTATE_AMBIENT, 0},
    {D3DRENDERSTATE_FOGVERTEXMODE, D3DFOG_NONE},
    {D3DRENDERSTATE_COLORVERTEX, false},
    {D3DRENDERSTATE_LOCALVIEWER, false},
    {D3DRENDERSTATE_NORMALIZENORMALS, false},
    {D3DRENDERSTATE_COLORKEYBLENDENABLE, false},
    {D3DRENDERSTATE_DIFFUSEMATERIALSOURCE, kFromMaterial},
    {D3DRENDERSTATE_SPECULARMATERIALSOURCE, kFromMaterial},
    {D3DRENDERSTATE_AMBIENTMATERIALSOURCE, kFromMaterial},
    {D3DRENDERSTATE_EMISSIVEMATERIALSOURCE, kFromMaterial},
    {D3DRENDERSTATE_VERTEXBLEND, 0},
    {D3DRENDERSTATE_CLIPPLANEENABLE, 0},
};

// D3DTSS_ADDRESS sets both directions at once in Direct3D, while the cache holds it apart from
// ADDRESSU and ADDRESSV. All three are listed with the same value, so the cache entries agree with
// the device. The colour operation starts disabled on every stage, stage 0 included, until
// FCombineTexture turns it on.
constexpr std::pair<StageState, uint32_t> kDefaultStageStates[] = {
    {D3DTSS_COLOROP, D3DTOP_DISABLE},
    {D3DTSS_COLORARG1, D3DTA_TEXTURE},
    {D3DTSS_COLORARG2, D3DTA_CURRENT},
    {D3DTSS_ALPHAOP, D3DTOP_DISABLE},
    {D3DTSS_ALPHAARG1, D3DTA_TEXTURE},
    {D3DTSS_ALPHAARG2, D3DTA_CURRENT},
    {D3DTSS_BUMPENVMAT00, 0},
    {D3DTSS_BUMPENVMAT01, 0},
    {D3DTSS_BUMPENVMAT10, 0},
    {D3DTSS_BUMPENVMAT11, 0},
    {D3DTSS_TEXCOORDINDEX, 0},
    {D3DTSS_ADDRESS, D3DTADDRESS_WRAP},
    {D3DTSS_ADDRESSU, D3DTADDRESS_WRAP},
    {D3DTSS_ADDRESSV, D3DTADDRESS_WRAP},
    {D3DTSS_BORDERCOLOR, 0},
    {D3DTSS_MAGFILTER, D3DTFG_POINT},
    {D3DTSS_MINFILTER, D3DTFN_POINT},
    {D3DTSS_MIPFILTER, D3DTFP_POINT},
    {D3DTSS_MIPMAPLODBIAS, 0},
    {D3DTSS_MAXMIPLEVEL, 0},
    {D3DTSS_MAXANISOTROPY, 0},
    {D3DTSS_BUMPENVLSCALE, 0},
    {D3DTSS_BUMPENVLOFFSET, 0},
    {D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE},
};

// Writes the device and the cache together, which keeps them in step. The caller must make sure
// that there is a device.
void SendRenderState(RenderState state, uint32_t value) {
    g_p_d3d_device->SetRenderState(state, value);
    g_render_state_cache[state] = value;
}

void SendStageState(uint32_t stage, StageState state, uint32_t value) {
    g_p_d3d_device->SetTextureStageState(stage, state, value);
    g_texture_stage_state_cache[stage][state] = value;
}

}  // namespace

// Zeroes do not describe a fresh device. Direct3D 7 starts with lighting on, so a first request to
// set D3DRENDERSTATE_LIGHTING to false would match the cached 0 and not be sent, if the defaults
// had not gone out before.
std::array<uint32_t, kRenderStateCount> g_render_state_cache{};
std::array<std::array<uint32_t, kStageStateCount>, kTextureStageCount> g_texture_stage_state_cache{};

void FSetRenderState(RenderState state, uint32_t value) {
    if (g_p_d3d_device && g_render_state_cache[state] != value)
        SendRenderState(state, value);
}

void FSetStageState(uint32_t stage, StageState state, uint32_t value) {
    if (g_p_d3d_device && g_texture_stage_state_cache[stage][state] != value)
        SendStageState(stage, state, value);
}

// The alpha is multiplied whatever the colour operation is: a texture alpha of 0.5 and an argument
// alpha of 0.5 give 0.25. All six calls go through the cache, so a change of the argument alone
// sends just two states.
void FCombineTexture(uint32_t stage, uint32_t colour_operation, uint32_t argument) {
    FSetStageState(stage, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    FSetStageState(stage, D3DTSS_COLORARG2, argument);
    FSetStageState(stage, D3DTSS_COLOROP, colour_operation);
    FSetStageState(stage, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    FSetStageState(stage, D3DTSS_ALPHAARG2, argument);
    FSetStageState(stage, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
}

void FDisableStage(uint32_t stage) {
    // Direct3D stops at the first stage whose colour operation is D3DTOP_DISABLE, so the stages
    // after it can keep their settings.
    FSetStageState(stage, D3DTSS_COLOROP, D3DTOP_DISABLE);
    FSetStageState(stage, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
}

void FSetDefaultRenderStates() {
    // FSetRenderState would not do here: it would skip a state whose cached value, left from an
    // earlier device, happens to equal the default.
    for (const auto& [state, value] : kDefaultRenderStates)
        SendRenderState(state, value);
}

void FSetDefaultTextureStageStates() {
    for (uint32_t stage = 0; stage < kTextureStageCount; ++stage) {
        for (const auto& [state, value] : kDefaultStageStates)
            SendStageState(stage, state, value);
    }
}
