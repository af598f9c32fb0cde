#pragma once

#include <cstdint>

#include "engine/utils/text/String.h"

class FcFont;

/// One use of a font, with the request that loaded it. The font is held by its identifier, so the holder may
/// outlive the resource manager's fonts.
class FcWindowFont {
public:
    FcWindowFont() = default;
    FcWindowFont(const FcWindowFont& other);
    FcWindowFont& operator=(FcWindowFont other);
    ~FcWindowFont();

    /// An empty request, or one that gives no font, changes nothing.
    void Load(const FcString& request);

    /// 0 without a font.
    uint32_t ID() const { return m_id; }
    const FcString& Request() const { return m_request; }
    const FcFont* Get() const;

private:
    uint32_t m_id = 0;
    FcString m_request;
};
