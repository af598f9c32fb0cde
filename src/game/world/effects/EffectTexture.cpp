/*
 * Loads shared effect images on demand and drops them when their last user leaves or the graphics
 * device goes. Acquire and Release must be paired, since the user count alone decides when the
 * image goes. Each texture enters itself in one static list, which the device's release hook
 * walks.
 */
#include "game/world/effects/EffectTexture.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<icEffectTexture*>& Textures() {
    // First reached from inside a texture's constructor, so the list outlives static textures and
    // their destructors can still erase from it.
    static std::vector<icEffectTexture*> textures;
    return textures;
}

}  // namespace

icEffectTexture::icEffectTexture(const char* request, const char* alpha_request, Engine::eTextureType type,
                                 Engine::eTextureQuality quality, bool mipmaps)
    : m_request(request), m_alpha_request(alpha_request), m_type(type), m_quality(quality), m_mipmaps(mipmaps) {
    static const FiGraphicsDevice::cReleaseHook release_hook(ReleaseAll);
    Textures().push_back(this);
}

icEffectTexture::~icEffectTexture() {
    std::erase(Textures(), this);
}

// The user counts stay untouched, so the next Image call with a device loads again for the
// instances still alive.
void icEffectTexture::ReleaseAll() {
    for (icEffectTexture* texture : Textures()) {
        texture->m_p_image = nullptr;
        texture->m_requested = false;
    }
}

void icEffectTexture::Acquire() {
    if (m_users++ == 0)
        Image();
}

void icEffectTexture::Release() {
    if (m_users > 0 && --m_users == 0) {
        m_p_image = nullptr;
        m_requested = false;
    }
}

FiTextureImage* icEffectTexture::Image() {
    if (!m_requested && FiGraphicsDevice::Instance()) {
        // Set before the load, so that a failed load is not tried again on every draw.
        m_requested = true;
        m_p_image = FLoadEffectTexture(m_request, m_alpha_request, m_type, m_quality, m_mipmaps);
    }
    return m_p_image.Get();
}

FcPtr<FiTextureImage> FLoadEffectTexture(const FcString& request, const FcString& alpha_request,
                                         FcRenderTypes::eTextureType type, FcRenderTypes::eTextureQuality quality,
                                         bool mipmaps) {
    FiGraphicsDevice* device = FiGraphicsDevice::Instance();
    return device ? device->LoadTexture(request, alpha_request, type, quality, mipmaps) : nullptr;
}
