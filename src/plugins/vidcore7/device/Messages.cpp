/*
 * Registers the six messages about the device's interfaces and gives them the current graphics
 * device's ID, or 0 without one.
 */
#include "plugins/vidcore7/device/Messages.h"

#include "plugins/vidcore7/device/GraphicsDeviceD3D.h"

ZELK_REGISTER_MESSAGE(fmVidcore7);
ZELK_REGISTER_MESSAGE(fmAboutToDestroyD3D);
ZELK_REGISTER_MESSAGE(fmAboutToDestroyDevice);
ZELK_REGISTER_MESSAGE(fmJustCreatedD3D);
ZELK_REGISTER_MESSAGE(fmJustCreatedDevice);
ZELK_REGISTER_MESSAGE(fmQueryDevice);

fmVidcore7::fmVidcore7() : FmBase(g_p_gd ? g_p_gd->ID() : 0) {}
