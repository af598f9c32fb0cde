/*
 * Describes a rendering device as a kind, sets of capability bits and numeric limits. Each group
 * of constants belongs to the field named above it and starts its bits afresh, so a constant means
 * nothing when tested against another field: D3DPMISCCAPS_CULLNONE and D3DPRASTERCAPS_WBUFFER are
 * both 1. A default description is a null device that claims no capability.
 */
#pragma once

#include <cstdint>

/// Names a kind of rendering device.
enum DeviceGUID : uint32_t {
    // The values count up from 0 in this order, so a name inserted in the middle renumbers those
    // after it.
    IID_IDirect3DNullDevice,
    IID_IDirect3DRampDevice,
    IID_IDirect3DRGBDevice,
    IID_IDirect3DMMXDevice,
    IID_IDirect3DRefDevice,
    IID_IDirect3DHALDevice,
    IID_IDirect3DTnLHalDevice,
};

// D3DDEVICEDESC7::render_bit_depths
constexpr uint32_t DDBD_16 = 1 << 0;
constexpr uint32_t DDBD_24 = 1 << 1;
constexpr uint32_t DDBD_32 = 1 << 2;

// D3DDEVICEDESC7::misc_caps
constexpr uint32_t D3DPMISCCAPS_CULLNONE = 1 << 0;
constexpr uint32_t D3DPMISCCAPS_CULLCW = 1 << 1;
constexpr uint32_t D3DPMISCCAPS_CULLCCW = 1 << 2;

// D3DDEVICEDESC7::raster_caps
constexpr uint32_t D3DPRASTERCAPS_WBUFFER = 1 << 0;
constexpr uint32_t D3DPRASTERCAPS_FOGTABLE = 1 << 1;
constexpr uint32_t D3DPRASTERCAPS_FOGVERTEX = 1 << 2;
constexpr uint32_t D3DPRASTERCAPS_WFOG = 1 << 3;

// D3DDEVICEDESC7::depth_compare_caps and alpha_compare_caps
constexpr uint32_t D3DPCMPCAPS_LESS = 1 << 0;
// Each comparison has its own bit: LESS does not imply LESSEQUAL.
constexpr uint32_t D3DPCMPCAPS_LESSEQUAL = 1 << 1;
constexpr uint32_t D3DPCMPCAPS_GREATER = 1 << 2;
constexpr uint32_t D3DPCMPCAPS_GREATEREQUAL = 1 << 3;

// D3DDEVICEDESC7::source_blend_caps and destination_blend_caps
constexpr uint32_t D3DPBLENDCAPS_ONE = 1 << 0;
constexpr uint32_t D3DPBLENDCAPS_SRCALPHA = 1 << 1;
constexpr uint32_t D3DPBLENDCAPS_INVSRCALPHA = 1 << 2;

// D3DDEVICEDESC7::filter_caps
constexpr uint32_t D3DPTFILTERCAPS_MAGFPOINT = 1 << 0;
// Magnifying, minifying and mip filters are separate bits. Linear for the first two is 2 + 16 =
// 18.
constexpr uint32_t D3DPTFILTERCAPS_MAGFLINEAR = 1 << 1;
constexpr uint32_t D3DPTFILTERCAPS_MAGFANISOTROPIC = 1 << 2;
constexpr uint32_t D3DPTFILTERCAPS_MINFPOINT = 1 << 3;
constexpr uint32_t D3DPTFILTERCAPS_MINFLINEAR = 1 << 4;
constexpr uint32_t D3DPTFILTERCAPS_MINFANISOTROPIC = 1 << 5;
constexpr uint32_t D3DPTFILTERCAPS_MIPFPOINT = 1 << 6;
constexpr uint32_t D3DPTFILTERCAPS_MIPFLINEAR = 1 << 7;

// D3DDEVICEDESC7::address_caps
constexpr uint32_t D3DPTADDRESSCAPS_WRAP = 1 << 0;
constexpr uint32_t D3DPTADDRESSCAPS_CLAMP = 1 << 1;
constexpr uint32_t D3DPTADDRESSCAPS_BORDER = 1 << 2;

// D3DDEVICEDESC7::texture_op_caps
constexpr uint32_t D3DTEXOPCAPS_MODULATE2X = 1 << 4;

/// What a rendering device can do.
struct D3DDEVICEDESC7 {
    DeviceGUID guid = IID_IDirect3DNullDevice;
    // A set of DDBD bits, not a number of bits: 16 and 32 together are 1 + 4 = 5.
    uint32_t render_bit_depths = 0;

    uint32_t misc_caps = 0;
    uint32_t raster_caps = 0;
    uint32_t depth_compare_caps = 0;
    uint32_t alpha_compare_caps = 0;
    // Source and destination share the blend constants but are answered apart. Ordinary alpha
    // blending needs SRCALPHA here and INVSRCALPHA in the destination field.
    uint32_t source_blend_caps = 0;
    uint32_t destination_blend_caps = 0;
    uint32_t filter_caps = 0;
    uint32_t address_caps = 0;
    uint32_t texture_op_caps = 0;

    uint32_t min_texture_width = 0;
    uint32_t min_texture_height = 0;
    uint32_t max_anisotropy = 0;
    // Stages and textures have separate limits, since a stage can work without a texture of its
    // own.
    uint32_t max_blend_stages = 0;
    uint32_t max_simultaneous_textures = 0;
    uint32_t max_active_lights = 0;
};
