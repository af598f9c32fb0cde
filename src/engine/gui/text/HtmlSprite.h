#pragma once

#include "engine/graphics/renderer/Sprite.h"
#include "engine/gui/text/HtmlEntity.h"

/// An item that has a texture to show. It draws nothing itself.
class fcHtmlSprite : public fcHtmlEntity {
public:
    /// Whatever the type of the request, its path is loaded as a texture.
    fcHtmlSprite(FcTextWindow* window, eKind kind, const FcString& request);

    int32_t Width() const override { return FTruncate(m_sprite.Width()); }
    std::unique_ptr<fcHtmlEntity> Clone() const override { return std::make_unique<fcHtmlSprite>(*this); }

    const FcString& Request() const { return m_request; }
    const FcSprite& Sprite() const { return m_sprite; }

protected:
    FcSprite m_sprite;

private:
    FcString m_request;
};
