#pragma once

#include "engine/graphics/device/RenderTypes.h"
#include "engine/utils/maths/Rect.h"

/// A textured rectangle on the screen, cut from a texture page: the mouse pointer, an icon, a window's corner.
/// It is placed by its handle, a point measured from its top left.
class FcSprite {
public:
    FcSprite() = default;
    FcSprite(const FcSprite&) = default;
    FcSprite& operator=(const FcSprite&) = default;
    virtual ~FcSprite() = default;

    /// Loads the page and takes its size. An empty request changes nothing.
    void SetTexturePage(const FcString& request);
    /// Takes the image's size too, unless it is null.
    void SetTexture(FiTextureImage* image);
    const FiTextureImage* Texture() const { return m_p_texture.Get(); }

    /// The part of the page that is shown, in texture coordinates.
    const FcRect<float>& PageArea() const { return m_page_area; }
    void SetPageArea(const FcRect<float>& area) { m_page_area = area; }

    const FcColour& Tint() const { return m_tint; }
    void SetTint(const FcColour& tint) { m_tint = tint; }
    /// From 0, opaque, to 1, invisible.
    float Transparency() const { return m_transparency; }
    void SetTransparency(float transparency) { m_transparency = transparency; }
    void SetAdditive(bool additive) { m_additive = additive; }
    void SetFilter(bool linear) { m_filter = linear ? FcRenderTypes::TF_Linear : FcRenderTypes::TF_None; }

    float X() const { return m_x; }
    float Y() const { return m_y; }
    float Z() const { return m_z; }
    void SetPos(float x, float y, float z);

    float Width() const { return m_width; }
    float Height() const { return m_height; }
    void SetWidth(float width) { m_width = width; }
    void SetHeight(float height) { m_height = height; }

    float XHandle() const { return m_x_handle; }
    float YHandle() const { return m_y_handle; }
    void SetHandle(float x, float y);

    /// Does nothing without a texture. It leaves its blend, filter, colour and depth settings in force.
    void Render() const;

private:
    FcRect<float> m_page_area{0, 0, 1, 1};
    FcColour m_tint = FcColour::White();
    float m_transparency = 0;
    bool m_additive = false;
    float m_x = 0;
    float m_y = 0;
    float m_z = 0.5f;
    float m_width = 0;
    float m_height = 0;
    float m_x_handle = 0;
    float m_y_handle = 0;
    FcPtr<FiTextureImage> m_p_texture;
    FcRenderTypes::eTextureFilter m_filter = FcRenderTypes::TF_None;
};
