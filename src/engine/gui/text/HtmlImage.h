#pragma once

#include "engine/gui/text/HtmlSprite.h"

/// A picture within a line. It shows the top left part of its texture at one texel to a pixel, and never stretches.
class fcHtmlImage : public fcHtmlSprite {
public:
    /// Top stands on the baseline, Middle straddles it and Bottom hangs from it.
    enum class eAlignment : int32_t { Top, Middle, Bottom };

    static constexpr int32_t kOwnSize = -1;

    /// A size that is negative, or more than the texture has, gives the texture's own. Without a texture it is 0.
    fcHtmlImage(FcTextWindow* window, const FcString& request, eAlignment alignment, int32_t width = kOwnSize,
                int32_t height = kOwnSize);

    int32_t Width() const override { return m_width; }
    std::unique_ptr<fcHtmlEntity> Clone() const override { return std::make_unique<fcHtmlImage>(*this); }
    void SetX(int32_t x) override;
    void SetY(int32_t y) override;
    void Render(const FcRect<int>& clip, int32_t ascent) override;

    int32_t Ascent() const { return m_ascent; }
    int32_t Descent() const { return m_descent; }
    /// The room that it takes on the canvas.
    FcRect<int> Area() const { return {X(), Y() - m_ascent, X() + m_width, Y() + m_descent}; }

private:
    /// To a point measured from the top left of the window's view.
    void MoveSprite(const FcPoint<int>& point);
    /// Fits the sprite's size and page area to a part of the image, measured from the image's top left.
    void CropSprite(const FcRect<int>& part);

    int32_t m_width = 0;
    int32_t m_ascent = 0;
    int32_t m_descent = 0;
    FcPoint<float> m_texture_extent;  ///< The texture coordinates of the bottom right corner.
};
