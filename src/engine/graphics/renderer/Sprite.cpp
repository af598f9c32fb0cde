/*
 * Keeps a sprite's texture, size and position, and draws it as one rectangle through the shared
 * graphics engine.
 */
#include "engine/graphics/renderer/Sprite.h"

#include "engine/graphics/device/GraphicsDevice.h"
#include "engine/graphics/renderer/GraphicsEngine.h"

void FcSprite::SetTexturePage(const FcString& request) {
    if (request.IsEmpty())
        return;
    FiGraphicsDevice* device = FiGraphicsDevice::Instance();
    // Without a device the texture becomes null, the old size stays, and Render draws nothing.
    SetTexture(device ? device->LoadTexture(request, {}, FcRenderTypes::TT_Colour, FcRenderTypes::TQ_Normal, false)
                      : nullptr);
}

void FcSprite::SetTexture(FiTextureImage* image) {
    m_p_texture = image;
    if (image) {
        m_width = float(image->Width());
        m_height = float(image->Height());
    }
}

void FcSprite::SetPos(float x, float y, float z) {
    m_x = x;
    m_y = y;
    m_z = z;
}

void FcSprite::SetHandle(float x, float y) {
    m_x_handle = x;
    m_y_handle = y;
}

void FcSprite::Render() const {
    if (!m_p_texture)
        return;
    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    engine.SetBlend(m_additive ? FcGraphicsEngine::B_AlphaPlusOne : FcGraphicsEngine::B_AlphaPlusInvAlpha);
    // The engine takes opacity, so a transparency of 0.25 becomes an alpha of 0.75.
    engine.SetAlpha(1 - m_transparency);
    engine.SetColour(m_tint);
    engine.SetTextureFilter(m_filter);
    engine.SetZTest(FcGraphicsEngine::ZT_None);
    engine.SetZWrite(false);
    // The handle lands on the sprite's position: x 100 with a handle of 8 puts the left edge at
    // 92.
    engine.BillBoard(m_x - m_x_handle, m_y - m_y_handle, m_z, m_width, m_height, m_p_texture.Get(), m_page_area);
}
