#pragma once

#include <cstdint>

/// The section "fcGraphicsDeviceD3D" of the configuration. Each feature is used only where the driver has it.
struct sDeviceSettings {
    enum eTextureQuality : int32_t { kLowQuality, kNormalQuality, kHighQuality };
    static constexpr uint32_t kMostLights = 8;

    bool use_compressed_textures = true;
    int32_t texture_quality = kNormalQuality;
    int32_t texture_size = 0;  ///< How many top levels a mip-mapped texture of normal quality loses.
    int32_t z_depth = 0;       ///< Bits. 0 takes the colour depth.
    bool use_hardware_tnl = true;
    bool vsync = false;
    int32_t max_simultaneous_lights = 4;
    bool use_multitexture = true;

    bool override_pixel_texel_offsets = false;  ///< The next four replace the offsets that are known for the chip.
    float pixel_offset_x = 0;
    float pixel_offset_y = 0;
    float texel_offset_x = 1;
    float texel_offset_y = 1;

    float attenuation = 0;  ///< Kept in the file, and without effect.
    bool use_static_buffers = false;
    bool use_trilinear = false;
    bool use_mipmaps = true;
    bool use_alpha_test = true;
    bool use_w_buffer = true;
    bool use_fog = true;
    bool use_anisotropic_filtering = true;
    bool use_modulate_2x = true;
    float brightness = 0.5f;
    int32_t video_memory_size = 0;  ///< Bytes. Above 0, it replaces what the driver reports.
};
