#pragma once

#include <optional>

#include "engine/graphics/renderer/Sprite.h"
#include "engine/utils/text/String.h"

/// The point that the mouse is at, and the image that shows it. The image's hotspot lies on the point.
class FcCursor {
public:
    FcCursor() { InitialiseSprite(); }
    /// `offset` is taken off every position that Update is given.
    FcCursor(const FcPoint<int>& point, const FcPoint<int>& offset);

    void Update(const FcPoint<int>& position);
    void Render() const;

    /// An empty request leaves the cursor without an image. A new image finds its place at the next Update.
    void Set(const FcString& texture_request, const FcPoint<int>& hotspot);
    void SetDefault() { InitialiseSprite(); }

    const FcPoint<int>& GetPoint() const { return m_point; }
    /// Null when there is no image.
    const FcSprite* Sprite() const { return m_sprite ? &*m_sprite : nullptr; }
    FcSprite* Sprite() { return m_sprite ? &*m_sprite : nullptr; }

protected:
    void InitialiseSprite();

private:
    FcPoint<int> m_point;
    FcPoint<int> m_offset;
    std::optional<FcSprite> m_sprite;
    FcPoint<int> m_hotspot;
};
