/*
 * Turns settings, input and messages into action on the device, and keeps the static settings and
 * the global device pointer. Configuration writes m_settings through the registered properties;
 * OnPropertiesChanged then compares them with the m_applied_ copies and chooses between restarting
 * the device and reloading its textures, and sends a new gamma ramp if the brightness calls for
 * one. The copies are renewed after each comparison, or the same change would be acted on again.
 * The constructor and destructor bracket all this by setting and clearing g_p_gd.
 */
#include "plugins/vidcore7/device/GraphicsDeviceD3D.h"

#include "engine/frame/input/InputMapper.h"
#include "engine/frame/input/InputMessages.h"
#include "engine/frame/media/MovieDevice.h"
#include "engine/graphics/device/Errors.h"
#include "engine/utils/maths/Truncate.h"
#include "plugins/vidcore7/device/Messages.h"
#include "plugins/vidcore7/device/Trace.h"
#include "plugins/vidcore7/geometry/VertexQueueD3D.h"
#include "plugins/vidcore7/textures/TextureImageD3D.h"

namespace {

constexpr uint32_t kScreenShotCommand = 0;

constexpr float kNeutralBrightness = 0.5f;
// Also what BrightnessToGamma adds below neutral brightness, so that the darker half runs from
// this value up to 1.
constexpr float kLeastGamma = 0.5f;
constexpr float kGreatestGamma = 2;

/// The "gamma" is a plain factor on every level, and not a power.
GammaRamp ScaledRamp(float factor) {
    GammaRamp ramp;
    for (size_t i = 0; i < GammaRamp::kEntries; ++i) {
        // The clamp keeps the product within 16 bits. With a factor of 2 the ramp is at full level
        // from about half way; with 0.5 its last entry is 0.5 * 65535, cut to 32767.
        const float level = FClamped(static_cast<float>(i) * factor / (GammaRamp::kEntries - 1), 0, 1);
        ramp.red[i] = ramp.green[i] = ramp.blue[i] = FTruncate<uint16_t>(level * UINT16_MAX);
    }
    return ramp;
}

}  // namespace

// Static, so the values outlive any one device. The next device starts with what the last one
// left, except for the offsets, which the constructor clears.
sDeviceSettings fcGraphicsDeviceD3D::m_settings;

// clang-format off
ZELK_REGISTER(fcGraphicsDeviceD3D,
              StaticProperty("use_compressed_textures", &m_settings.use_compressed_textures),
              StaticProperty("texture_quality", &m_settings.texture_quality),
              StaticProperty("texture_size", &m_settings.texture_size),
              StaticProperty("z_depth", &m_settings.z_depth),
              StaticProperty("use_hardware_tnl", &m_settings.use_hardware_tnl),
              StaticProperty("vsync", &m_settings.vsync),
              StaticProperty("max_simultaneous_lights", &m_settings.max_simultaneous_lights),
              StaticProperty("use_multitexture", &m_settings.use_multitexture),
              StaticProperty("override_pixel_texel_offsets", &m_settings.override_pixel_texel_offsets),
              StaticProperty("pixel_offset_x", &m_settings.pixel_offset_x),
              StaticProperty("pixel_offset_y", &m_settings.pixel_offset_y),
              StaticProperty("texel_offset_x", &m_settings.texel_offset_x),
              StaticProperty("texel_offset_y", &m_settings.texel_offset_y),
              StaticProperty("attenuation", &m_settings.attenuation),
              StaticProperty("use_static_buffers", &m_settings.use_static_buffers),
              StaticProperty("use_trilinear", &m_settings.use_trilinear),
              StaticProperty("use_mipmaps", &m_settings.use_mipmaps),
              StaticProperty("use_alpha_test", &m_settings.use_alpha_test),
              StaticProperty("use_w_buffer", &m_settings.use_w_buffer),
              StaticProperty("use_fog", &m_settings.use_fog),
              StaticProperty("use_anisotropic_filtering", &m_settings.use_anisotropic_filtering),
              StaticProperty("use_modulate_2x", &m_settings.use_modulate_2x),
              StaticProperty("brightness", &m_settings.brightness),
              StaticProperty("video_memory_size", &m_settings.video_memory_size));
// clang-format on

fcGraphicsDeviceD3D::sTextureSettings fcGraphicsDeviceD3D::sTextureSettings::Current() {
    // The order must be that of the struct's members. Two are bool and two int32_t, so a swap
    // within a pair would compile unnoticed.
    return {m_settings.use_compressed_textures, m_settings.use_mipmaps, m_settings.texture_quality,
            m_settings.texture_size};
}

// The applied copies start equal to the settings, so the first OnPropertiesChanged acts only on
// what has changed since.
fcGraphicsDeviceD3D::fcGraphicsDeviceD3D()
    : m_applied_textures(sTextureSettings::Current()),
      m_applied_hardware_tnl(m_settings.use_hardware_tnl),
      m_applied_gamma(BrightnessToGamma()) {
    // Binding loads the configuration again, so only offsets that it names will be other than 0.
    m_settings.pixel_offset_x = m_settings.pixel_offset_y = 0;
    m_settings.texel_offset_x = m_settings.texel_offset_y = 0;
    g_p_gd = this;
    // There is no rendering device yet, so this sets all four global interfaces to null.
    PublishInterfaces();
    RegisterInputCommands();
}

fcGraphicsDeviceD3D::~fcGraphicsDeviceD3D() {
    UnregisterInputCommands();
    // g_p_gd stays set until the window is released, because other classes reach the device
    // through it.
    if (IsBound())
        UnbindFromWindow();
    g_p_gd = nullptr;
}

void fcGraphicsDeviceD3D::RegisterInputCommands() {
    FcInputMapper::Instance().Register(ID(), "fcGraphicsDeviceD3D.TakeScreenShot", kScreenShotCommand,
                                       FcInputMapper::PRESSED);
}

void fcGraphicsDeviceD3D::UnregisterInputCommands() {
    FcInputMapper::Instance().UnregisterRecipient(ID());
}

void fcGraphicsDeviceD3D::OnMessage(FcPtr<FmBase> message) {
    if (const auto* button = FCast<FmInputButton>(message)) {
        // The request is only noted here. Or-ing keeps an earlier request when a message for
        // another command follows it.
        m_screenshot_requested |= button->Command() == kScreenShotCommand;
    } else if (FCast<fmVidcore7>(message)) {
        // The pointers are lent: the device goes on owning the objects. Any that do not exist at
        // the moment are sent as null.
        const auto answer = FMakePtr<fmQueryDevice>(m_p_direct_draw.get(), m_p_primary.get(), m_p_back_buffer.get());
        FiMovieDevice::StaticClass()->BroadcastMessage(answer, true);
    }
}

void fcGraphicsDeviceD3D::OnPropertiesChanged() {
    // Clamping comes before the comparison below, so a quality beyond the limit does not count as
    // a change when the limit is already in use.
    FClamp(m_settings.texture_quality, sDeviceSettings::kLowQuality, sDeviceSettings::kHighQuality);
    FClamp(m_settings.max_simultaneous_lights, 1, sDeviceSettings::kMostLights);
    // Without the override, the offsets in use stay as they are.
    if (m_settings.override_pixel_texel_offsets) {
        m_pixel_offset = {m_settings.pixel_offset_x, m_settings.pixel_offset_y};
        m_texel_offset = {m_settings.texel_offset_x, m_settings.texel_offset_y};
    }

    // A restart also tells the textures to follow and configures the device, so a texture change
    // made at the same time needs no reload of its own.
    if (m_settings.use_hardware_tnl != m_applied_hardware_tnl) {
        Terminate();
        Initialise();
    } else if (sTextureSettings::Current() != m_applied_textures && m_initialised) {
        // Reloading configures a live rendering device. Before initialisation the new values are
        // just recorded, and Initialise configures with them later.
        ReloadTextures();
    }
    m_applied_hardware_tnl = m_settings.use_hardware_tnl;
    m_applied_textures = sTextureSettings::Current();

    if (const float gamma = BrightnessToGamma(); gamma != m_applied_gamma) {
        SetGamma(gamma);
        m_applied_gamma = gamma;
    }
    // Without DDFLIP_NOVSYNC a flip waits for the vertical retrace.
    m_flip_flags = m_settings.vsync ? 0 : DDFLIP_NOVSYNC;
}

void fcGraphicsDeviceD3D::ReloadTextures() {
    const FcClass* textures = fcTextureImageD3D::StaticClass();
    // The rendering device survives this. The message only makes the textures let go, so that they
    // load again under the configuration made in between. Shaders and movies are not told.
    textures->BroadcastMessage(FMakePtr<fmAboutToDestroyDevice>(), false);
    ConfigureDevice();
    textures->BroadcastMessage(FMakePtr<fmJustCreatedDevice>(), false);
}

float fcGraphicsDeviceD3D::BrightnessToGamma() {
    const float brightness = m_settings.brightness;
    // Both halves meet at 1 for neutral brightness: 0 gives 0.5, 0.25 gives 0.75, 0.5 gives 1,
    // 0.75 gives 1.5 and 1 gives 2. Brightness outside 0 to 1 is caught by the clamp.
    const float gamma = brightness < kNeutralBrightness ? brightness + kLeastGamma : brightness / kNeutralBrightness;
    return FClamped(gamma, kLeastGamma, kGreatestGamma);
}

void fcGraphicsDeviceD3D::SetGamma(float gamma) {
    FTraceVidcore(kLogProgress, "Setting gamma to %g\n", gamma);
    // The ramp belongs to the primary surface, so without one there is nothing to set it on.
    if (!m_p_direct_draw || !m_p_primary)
        return FTraceVidcore(kLogProgress, "Unable to set gamma - no primary surface\n");
    if (!(m_driver_caps.caps2 & DDCAPS2_PRIMARYGAMMA))
        return FTraceVidcore(kLogProgress, "Device doesn't support gamma control\n");

    // Failing to get the control or to apply the ramp is only logged, and the device carries on
    // with the levels it had.
    IDirectDrawGammaControl* control = nullptr;
    if (FCheck(m_p_primary->QueryGammaControl(control), "Unable to obtain IDirectDrawGammaControl from primary surface",
               kLogProgress))
        FCheck(control->SetGammaRamp(ScaledRamp(gamma)), "Unable to apply gamma ramp", kLogProgress);
}

bool fcGraphicsDeviceD3D::HasCapability(uint8_t flags) const {
    // Indexed by the bit number in flags: bit 0 asks for the first mask, bit 1 for the second and
    // bit 2 for the third. Higher bits are ignored.
    constexpr uint32_t kCapsByBit[] = {DDCAPS_BLTQUEUE | DDCAPS_CANBLTSYSMEM, DDCAPS_BLTSTRETCH | DDCAPS_CANBLTSYSMEM,
                                       DDCAPS_NOHARDWARE};
    for (size_t bit = 0; bit < std::size(kCapsByBit); ++bit) {
        // One capability out of the mask is enough, and so is one requested bit: flags of 5 gives
        // true if either the first or the third mask matches. Flags of 0 gives false.
        if (flags & 1 << bit && m_driver_caps.caps & kCapsByBit[bit])
            return true;
    }
    return false;
}

bool fcGraphicsDeviceD3D::CheckInitialised() const {
    // Binding is tested first, so an unbound device reports kNotBound and not the less telling
    // kNotInitialised.
    return FRequire(IsBound(), GraphicsDeviceError::kNotBound) &&
           FRequire(m_initialised, GraphicsDeviceError::kNotInitialised);
}
