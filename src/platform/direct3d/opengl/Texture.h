#pragma once

#include <epoxy/gl.h>

#include "platform/direct3d/Surface.h"
#include "platform/direct3d/opengl/Context.h"

/// One level of a texture; it owns the levels below it. Whatever its format, OpenGL gets 8 bits a channel, decoded
/// when the level is unlocked. A texture in system memory stays out of OpenGL and serves only as a source for Blt.
class fcTextureGL final : public IDirectDrawSurface7 {
public:
    /// The OpenGL texture that all the levels share.
    class cStorage;

    static HRESULT Create(const ContextPtr& context, const DDSURFACEDESC2& description, SurfacePtr& surface);

    fcTextureGL(std::shared_ptr<cStorage> storage, const DDSURFACEDESC2& description, GLint level);

    DDSURFACEDESC2 GetSurfaceDesc() const override { return m_description; }
    HRESULT GetAttachedSurface(uint32_t caps, SurfacePtr& surface) override;
    void EnumAttachedSurfaces(const AttachedCallback& callback) override;
    HRESULT Lock(uint32_t flags, LockedPixels& pixels) override;
    HRESULT Unlock() override;
    HRESULT Blt(const ScreenRect* area, IDirectDrawSurface7& source, uint32_t flags) override;

    /// 0 for a texture in system memory.
    GLuint Name() const;

private:
    HRESULT UploadFrom(const fcTextureGL& source);

    std::shared_ptr<cStorage> m_p_storage;
    DDSURFACEDESC2 m_description;
    GLint m_level = 0;
    std::shared_ptr<fcTextureGL> m_p_next_level;
    std::vector<uint8_t> m_bytes;  ///< Held while locked, and for good in system memory.
};
