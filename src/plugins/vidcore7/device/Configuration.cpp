/*
 * Sets a Direct3D device up for drawing. ConfigureDevice runs the steps in a fixed order: default
 * states, capabilities, lookup tables, then one Configure step for each feature. Apart from the
 * one for TnL, those steps weigh a user setting against what m_description reports, and leave the
 * decision in a member, a global or a render state. A failed table build ends the sequence with
 * false, while a missing feature merely leads to a simpler choice.
 */
#include <algorithm>

#include "plugins/vidcore7/device/GraphicsDeviceD3D.h"
#include "plugins/vidcore7/device/StateCache.h"
#include "plugins/vidcore7/device/Trace.h"

namespace {

constexpr uint32_t kMostAnisotropy = 4;
/// The alpha test drops only what is wholly transparent.
constexpr uint32_t kLeastVisibleAlpha = 1;

void Note(const char* line) {
    FTraceVidcore(kLogConfiguration, "%s\n", line);
}

void NoteSetting(const char* name, bool value) {
    FTraceVidcore(kLogConfiguration, "%s = %d\n", name, value);
}

// Hands its argument back, so that a capability can be logged and tested in one expression.
// Callers pass a masked flag word, which becomes true if the bit is set.
bool NoteSupport(bool supported, const char* feature) {
    FTraceVidcore(kLogConfiguration, "Device %s %s\n", supported ? "supports" : "does not support", feature);
    return supported;
}

}  // namespace

// The default states go first, because later steps set states of their own that the defaults could
// overwrite. ReadCapabilities must precede the Configure steps, since they decide from
// m_description.
bool fcGraphicsDeviceD3D::ConfigureDevice() {
    Note("Setting default render and texture stage states");
    SetDefaultStates();
    ReadCapabilities();
    ApplyWorkarounds();

    Note("Configuring device...");
    if (!BuildTextureFormatTables()) {
        FTraceVidcore(kLogVerdict, "Failed to build texture format lookup tables\n");
        return false;
    }
    if (!BuildRenderStateTables()) {
        FTraceVidcore(kLogVerdict, "Failed to build render state lookup tables\n");
        return false;
    }
    ConfigureDepthBuffer();
    ConfigureTnL();
    ConfigureAlphaTest();
    ConfigureMultitexture();
    ConfigureFog();
    // Changes entries of m_tables, and so has to come after both table builders.
    ConfigureAnisotropy();
    SetGamma(BrightnessToGamma());
    SendLastingState();
    Note("Device configuration finished");
    return true;
}

void fcGraphicsDeviceD3D::SetDefaultStates() {
    // The two calls below take no device argument, so the interfaces are published before them.
    PublishInterfaces();
    FSetDefaultRenderStates();
    FSetDefaultTextureStageStates();
}

void fcGraphicsDeviceD3D::ReadCapabilities() {
    FTraceVidcore(kLogProgress, "Reading D3D device identifier and description...\n");
    // Emptied first, so that nothing from an earlier device lingers if a query fills in nothing. A
    // zeroed description has no capability bits, and the tests below then read as unsupported.
    m_description = {};
    m_driver_caps = {};
    m_identifier = {};
    m_p_device->GetCaps(m_description);
    m_p_direct_draw->GetCaps(m_driver_caps);
    m_p_direct_draw->GetDeviceIdentifier(m_identifier);

    FTraceVidcore(kLogProgress, "Using driver \"%s\"\n", m_identifier.description.c_str());
    FTraceVidcore(kLogProgress, "(Vendor ID: %d Device ID: %d)\n", m_identifier.vendor_id, m_identifier.device_id);
    if (m_identifier.whql_level != 0)
        FTraceVidcore(kLogProgress, "Driver is WHQL certified (level %d)\n", m_identifier.whql_level);
    else
        FTraceVidcore(kLogProgress, "WARNING: Driver is not WHQL certified\n");
}

void fcGraphicsDeviceD3D::ConfigureDepthBuffer() {
    Note("Configuring depth buffer...");
    NoteSetting("use_w_buffer", m_settings.use_w_buffer);
    const bool supported = NoteSupport(m_description.raster_caps & D3DPRASTERCAPS_WBUFFER, "W-buffering");
    // W-buffering needs both the capability and the setting; either one missing gives the
    // Z-buffer. The choice is just stored here and not yet sent to the device.
    m_depth_mode = supported && m_settings.use_w_buffer ? D3DZB_USEW : D3DZB_TRUE;
    Note(m_depth_mode == D3DZB_USEW ? "Using W-buffer" : "Using Z-buffer");
}

void fcGraphicsDeviceD3D::ConfigureTnL() {
    Note("Configuring TnL support...");
    // Judged by the identifier of the device that was really created, not by the setting
    // use_hardware_tnl, which is a preference that the driver search may not be able to meet.
    m_hardware_tnl = m_description.guid == IID_IDirect3DTnLHalDevice;
    if (!m_hardware_tnl)
        return Note("Using D3D software T&L pipe");
    Note("Using a T&L hardware device");
    FSetRenderState(D3DRENDERSTATE_LOCALVIEWER, true);
    FSetRenderState(D3DRENDERSTATE_NORMALIZENORMALS, true);
}

void fcGraphicsDeviceD3D::ConfigureAlphaTest() {
    Note("Configuring alpha test support...");
    NoteSetting("use_alpha_test", m_settings.use_alpha_test);
    // The mask binds tighter than the logical operator, so this reads as the setting and the
    // capability bit together.
    g_alpha_test_available = m_settings.use_alpha_test && m_description.alpha_compare_caps & D3DPCMPCAPS_GREATEREQUAL;
    if (!g_alpha_test_available)
        return;
    Note("Alpha test supported and enabled");
    // With a reference of 1 the comparison passes alpha 1 to 255 and rejects alpha 0.
    FSetRenderState(D3DRENDERSTATE_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    FSetRenderState(D3DRENDERSTATE_ALPHAREF, kLeastVisibleAlpha);
}

void fcGraphicsDeviceD3D::ConfigureMultitexture() {
    Note("Configuring single-pass-multiple-texture support...");
    NoteSetting("use_multitexture", m_settings.use_multitexture);
    FTraceVidcore(kLogConfiguration, "Device supports %d stages using %d textures\n", m_description.max_blend_stages,
                  m_description.max_simultaneous_textures);
    if (m_settings.use_multitexture)
        return;
    Note("use_multitexture is 0 - lying about number of available blend stages");
    // Overwrites the reported limits themselves, so that whatever reads m_description later sees a
    // device with a single stage. The trace above has to come first to log the true figures.
    m_description.max_blend_stages = 1;
    m_description.max_simultaneous_textures = 1;
}

void fcGraphicsDeviceD3D::ConfigureFog() {
    Note("Configuring fog support...");
    NoteSetting("use_fog", m_settings.use_fog);
    const bool table_fog = NoteSupport(m_description.raster_caps & D3DPRASTERCAPS_FOGTABLE, "per-pixel fog");
    const bool vertex_fog = NoteSupport(m_description.raster_caps & D3DPRASTERCAPS_FOGVERTEX, "per-vertex fog");

    // The engine gives its fog distances in eye space, which fog by z would misread.
    const bool w_fog = m_description.raster_caps & D3DPRASTERCAPS_WFOG;
    if (w_fog) {
        Note("Device using eye space fog");
    } else {
        Note("Device using z based fog");
        Note("Turning fog off");
    }
    // Needs the setting, eye space fog and at least one of the two fog kinds. A device with table
    // fog but no eye space fog ends up with false here, although the branches below still choose a
    // fog mode for it.
    m_fog_available = m_settings.use_fog && w_fog && (table_fog || vertex_fog);

    // Pixel fog is preferred where both kinds are offered; vertex fog is the fallback.
    if (!m_settings.use_fog) {
        Note("Disabling fog");
    } else if (table_fog) {
        Note("Selecting linear pixel fog...");
        FSetRenderState(D3DRENDERSTATE_FOGTABLEMODE, D3DFOG_LINEAR);
    } else if (vertex_fog) {
        Note("Selecting linear vertex fog...");
        FSetRenderState(D3DRENDERSTATE_FOGVERTEXMODE, D3DFOG_LINEAR);
    } else {
        Note("No fog support available");
    }
}

void fcGraphicsDeviceD3D::ConfigureAnisotropy() {
    Note("Configuring anisotropic filtering support");
    NoteSetting("use_anisotropic_filtering", m_settings.use_anisotropic_filtering);
    FTraceVidcore(kLogConfiguration, "Device supports up to %d levels of anisotropy\n", m_description.max_anisotropy);

    // The lower of the device's limit and kMostAnisotropy: a device offering 16 gets 4, one
    // offering 2 gets 2. With the setting off the level is 0, whatever the device offers.
    const uint32_t level =
        m_settings.use_anisotropic_filtering ? std::min(m_description.max_anisotropy, kMostAnisotropy) : 0;
    if (level > 0) {
        Note("Enabling anisotropic filtering");
    } else {
        Note("Disabling anisotropic filtering");
        // Without anisotropy, linear filtering is mapped to the plain linear filters. Otherwise
        // the entries stay as the table builders left them.
        m_tables.magnify[TF_Linear] = D3DTFG_LINEAR;
        m_tables.minify[TF_Linear] = D3DTFN_LINEAR;
    }
    for (uint32_t stage = 0; stage < kTextureStageCount; ++stage)
        FSetStageState(stage, D3DTSS_MAXANISOTROPY, level);
}
