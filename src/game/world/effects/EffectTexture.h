#pragma once

#include "engine/graphics/device/GraphicsDevice.h"

/// A texture that the live instances of one effect class share. The first instance to be made loads it and the
/// last to go lets it go; an instance older than the device asks again when it draws. When the device goes, every
/// such texture is let go with it.
class icEffectTexture {
public:
    using Engine = FcRenderTypes;

    icEffectTexture(const char* request, const char* alpha_request, Engine::eTextureType type,
                    Engine::eTextureQuality quality, bool mipmaps);
    ~icEffectTexture();
    icEffectTexture(const icEffectTexture&) = delete;
    icEffectTexture& operator=(const icEffectTexture&) = delete;

    /// One more instance uses it.
    void Acquire();
    /// One fewer; the last lets the image go.
    void Release();
    /// Null without a device, or when the image cannot be loaded.
    FiTextureImage* Image();

private:
    static void ReleaseAll();

    const char* m_request;
    const char* m_alpha_request;
    Engine::eTextureType m_type;
    Engine::eTextureQuality m_quality;
    bool m_mipmaps;
    uint32_t m_users = 0;
    bool m_requested = false;  ///< From the present device.
    FcPtr<FiTextureImage> m_p_image;
};

/// Loads an image through the device, or gives null without one.
FcPtr<FiTextureImage> FLoadEffectTexture(const FcString& request, const FcString& alpha_request,
                                         FcRenderTypes::eTextureType type, FcRenderTypes::eTextureQuality quality,
                                         bool mipmaps);
