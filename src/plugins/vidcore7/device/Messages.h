#pragma once

#include "engine/utils/object/Message.h"

class IDirectDraw7;
class IDirectDrawSurface7;

/// The base of the messages by which the device tells textures, shaders and movie devices that its interfaces have
/// come or are about to go. Their sender is the device. The interfaces in them are not serialised.
class fmVidcore7 : public FmBase {
    ZELK_MESSAGE(fmVidcore7, FmBase, 0x650001)

public:
    fmVidcore7();
};

/// DirectDraw and its surfaces are about to be released.
class fmAboutToDestroyD3D : public fmVidcore7 {
    ZELK_MESSAGE(fmAboutToDestroyD3D, fmVidcore7, 0x650002)
};

/// The rendering device is about to be released or configured anew.
class fmAboutToDestroyDevice : public fmVidcore7 {
    ZELK_MESSAGE(fmAboutToDestroyDevice, fmVidcore7, 0x650003)
};

/// There is a new primary surface.
class fmJustCreatedD3D : public fmVidcore7 {
    ZELK_MESSAGE(fmJustCreatedD3D, fmVidcore7, 0x650004)

public:
    fmJustCreatedD3D() = default;
    fmJustCreatedD3D(IDirectDraw7* direct_draw, IDirectDrawSurface7* primary)
        : m_p_direct_draw(direct_draw), m_p_primary(primary) {}

    IDirectDraw7* DirectDraw() const { return m_p_direct_draw; }
    IDirectDrawSurface7* PrimarySurface() const { return m_p_primary; }

private:
    IDirectDraw7* m_p_direct_draw = nullptr;
    IDirectDrawSurface7* m_p_primary = nullptr;
};

/// The rendering device is ready.
class fmJustCreatedDevice : public fmVidcore7 {
    ZELK_MESSAGE(fmJustCreatedDevice, fmVidcore7, 0x650005)
};

/// A movie device sends the graphics device an empty one of these, and every movie device gets a filled one back.
class fmQueryDevice : public fmVidcore7 {
    ZELK_MESSAGE(fmQueryDevice, fmVidcore7, 0x650006)

public:
    fmQueryDevice() = default;
    fmQueryDevice(IDirectDraw7* direct_draw, IDirectDrawSurface7* primary, IDirectDrawSurface7* back_buffer)
        : m_p_direct_draw(direct_draw), m_p_primary(primary), m_p_back_buffer(back_buffer) {}

    IDirectDraw7* DirectDraw() const { return m_p_direct_draw; }
    IDirectDrawSurface7* PrimarySurface() const { return m_p_primary; }
    IDirectDrawSurface7* BackBuffer() const { return m_p_back_buffer; }

private:
    IDirectDraw7* m_p_direct_draw = nullptr;
    IDirectDrawSurface7* m_p_primary = nullptr;
    IDirectDrawSurface7* m_p_back_buffer = nullptr;
};
