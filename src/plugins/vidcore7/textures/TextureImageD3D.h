#pragma once

#include <cstdint>

#include "engine/graphics/device/TextureImage.h"
#include "platform/direct3d/Surface.h"
#include "plugins/vidcore7/device/Globals.h"

/// The resource type "texture": one texture surface, made from a ZTEX file or a bitmap in the format that the device
/// has chosen for the image's type and quality. It keeps the parameters of its first load, and loads itself again by
/// them whenever the rendering device is made anew. One that has no surface draws untextured.
class fcTextureImageD3D : public FiTextureImage {
    ZELK_CLASS(fcTextureImageD3D, FiTextureImage)

public:
    ~fcTextureImageD3D() override;

    void OnMessage(FcPtr<FmBase> message) override;

    /// Reads g_texture_load_parameters. No file at all is a success, and leaves the image as it was.
    bool Load(FiFile* file) override;
    void Default() override {}

    /// A bitmap reports the size of its surface, and a ZTEX file its own, whatever levels were dropped. 0 when empty.
    uint32_t Width() const override { return m_content.width; }
    uint32_t Height() const override { return m_content.height; }
    FcPoint<float> TexelOffset() const override { return m_texel_offset; }
    void* Surface() const override { return TextureSurface(); }

    IDirectDrawSurface7* TextureSurface() const { return m_content.surface.get(); }
    virtual FcRenderTypes::eTextureType TextureType() const { return m_parameters.type; }
    bool HasMipMaps() const { return m_parameters.mipmaps; }

    /// For the device's statistics.
    uint32_t ByteSize() const { return m_byte_size; }
    bool IsUsedThisFrame() const { return m_used_this_frame; }
    void SetUsedThisFrame(bool used) { m_used_this_frame = used; }

private:
    /// What reading a file gives; nothing on failure.
    struct sContent {
        SurfacePtr surface;
        uint32_t width = 0;
        uint32_t height = 0;
    };

    static sContent LoadBitmap(FiFile& file, const sTextureLoadParameters& parameters);
    /// In ZTEX.cpp. A companion file is not allowed a companion of its own.
    static sContent LoadZTEX(FiFile& file, const sTextureLoadParameters& parameters, bool is_companion = false);

    void SetContent(sContent content);
    void ReleaseSurface();
    void Reload();

    sTextureLoadParameters m_parameters;
    sContent m_content;
    FcPoint<float> m_texel_offset;
    uint32_t m_byte_size = 0;
    bool m_used_this_frame = false;
};
