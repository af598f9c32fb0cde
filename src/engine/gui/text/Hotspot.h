#pragma once

#include "engine/utils/containers/List.h"
#include "engine/utils/maths/Rect.h"
#include "engine/utils/text/String.h"

/// A stretch of a page's text that can take the focus. It is either a link, which holds the request that it leads
/// to, or an anchor (a "tag"), which holds a name that the program can seek.
class FcHotspot {
public:
    /// An anchor's link is this followed by its name.
    static constexpr const char* kAnchorMark = "-";

    FcHotspot() = default;
    explicit FcHotspot(const FcString& link) : m_link(link), m_tag(link.StartsWith(kAnchorMark)) {}

    const FcString& Link() const { return m_link; }
    bool IsTag() const { return m_tag; }
    void SetTag(bool tag) { m_tag = tag; }

    bool Selected() const { return m_selected; }
    void Select() { m_selected = true; }
    void Deselect() { m_selected = false; }

    /// One for each character, on the window's canvas and in the order of the text.
    const FcList<FcRect<int>>& ClickableRects() const { return m_rects; }
    void AddLink(const FcRect<int>& rect) { m_rects.AddTail(rect); }
    /// The link when the point lies in a rectangle or on its edge; otherwise empty.
    FcString PointInHotspot(const FcPoint<int>& point) const;

private:
    FcString m_link;
    FcList<FcRect<int>> m_rects;
    bool m_selected = false;
    bool m_tag = false;
};
