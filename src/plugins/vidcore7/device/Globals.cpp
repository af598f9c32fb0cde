/*
 * Defines the plug-in's shared pointers and values in their starting state: no device, no
 * interfaces, and OpenGLDisplaySystem as the opener.
 */
#include "plugins/vidcore7/device/Globals.h"

fcGraphicsDeviceD3D* g_p_gd = nullptr;
std::unique_ptr<IDisplaySystem> (*g_p_open_display)(HWND window) = OpenGLDisplaySystem;

IDirectDraw7* g_p_direct_draw = nullptr;
IDirectDrawSurface7* g_p_back_buffer = nullptr;
IDirect3D7* g_p_direct3d = nullptr;
IDirect3DDevice7* g_p_d3d_device = nullptr;

uint32_t g_total_video_memory = 0;
bool g_alpha_test_available = false;
sTextureLoadParameters g_texture_load_parameters;
