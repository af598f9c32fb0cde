#pragma once

#include <cstdint>
#include <memory>

#include "engine/graphics/device/RenderTypes.h"
#include "platform/direct3d/DisplaySystem.h"

class fcGraphicsDeviceD3D;
class IDirect3D7;
class IDirect3DDevice7;
class IDirectDrawSurface7;

/// The device, while there is one.
extern fcGraphicsDeviceD3D* g_p_gd;

/// How the device opens the display when it is bound to a window. It starts as OpenGLDisplaySystem.
extern std::unique_ptr<IDisplaySystem> (*g_p_open_display)(HWND window);

/// The device's interfaces, for the plug-in's other classes. All are null while it has no rendering device.
extern IDirectDraw7* g_p_direct_draw;
extern IDirectDrawSurface7* g_p_back_buffer;
extern IDirect3D7* g_p_direct3d;
extern IDirect3DDevice7* g_p_d3d_device;

/// In bytes, of the driver that was examined last.
extern uint32_t g_total_video_memory;
/// The device can test alpha, and the settings allow it.
extern bool g_alpha_test_available;

/// What the device's LoadTexture was asked for. The resource manager passes an image nothing but its file.
struct sTextureLoadParameters {
    FcString request;
    FcString alpha_request;
    FcRenderTypes::eTextureType type = FcRenderTypes::TT_Colour;
    FcRenderTypes::eTextureQuality quality = FcRenderTypes::TQ_Normal;
    bool mipmaps = false;
};
extern sTextureLoadParameters g_texture_load_parameters;
