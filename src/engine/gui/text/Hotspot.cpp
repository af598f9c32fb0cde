#include "engine/gui/text/Hotspot.h"

#include <algorithm>

FcString FcHotspot::PointInHotspot(const FcPoint<int>& point) const {
    const bool inside = std::ranges::any_of(m_rects, [&](const FcRect<int>& rect) { return rect.Contains(point); });
    return inside ? m_link : FcString();
}
