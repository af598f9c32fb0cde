/*
 * Keeps a sprite on a moving point: Set makes or drops the sprite, Update turns a position into
 * the sprite's corner, and Render draws it if there is one.
 */
#include "engine/gui/windows/Cursor.h"

namespace {

constexpr const char* kDefaultImage = "texture:/images/cursors/pre_alpha_cursor";
constexpr FcPoint<int> kDefaultHotspot(4, 4);
constexpr FcColour kTint(1, 0.749f, 0);
constexpr float kDepth = 0.1f;

}  // namespace

FcCursor::FcCursor(const FcPoint<int>& point, const FcPoint<int>& offset) : m_point(point), m_offset(offset) {
    InitialiseSprite();
}

void FcCursor::Update(const FcPoint<int>& position) {
    m_point = position - m_offset;
    if (m_sprite) {
        // With the point at (100, 80) and a hotspot of (4, 4), the corner goes to (96, 76).
        const FcPoint<float> corner = FToFloat(m_point - m_hotspot);
        m_sprite->SetPos(corner.x, corner.y, kDepth);
    }
}

void FcCursor::Render() const {
    if (m_sprite)
        m_sprite->Render();
}

void FcCursor::Set(const FcString& texture_request, const FcPoint<int>& hotspot) {
    m_sprite.reset();
    if (texture_request.IsEmpty())
        return;
    FcSprite& sprite = m_sprite.emplace();
    sprite.SetTexturePage(texture_request);
    sprite.SetTint(kTint);
    sprite.SetAdditive(true);
    m_hotspot = hotspot;
}

void FcCursor::InitialiseSprite() {
    Set(kDefaultImage, kDefaultHotspot);
    // The sprite exists here, since Set has just made it from a request that is not empty.
    m_sprite->SetFilter(true);
}
