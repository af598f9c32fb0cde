#pragma once

#include <cstdint>
#include <memory>

#include "engine/gui/text/HtmlEntity.h"
#include "engine/utils/containers/List.h"

class FcHotspot;

/// One line of a paragraph: the items on one baseline from left to right, or else a horizontal rule. A copy has
/// clones of the items.
class FcHtmlLine {
public:
    static constexpr int32_t HorizontalRuleAscent() { return 2; }
    static constexpr int32_t HorizontalRuleDescent() { return 2; }

    explicit FcHtmlLine(FcTextWindow* window = nullptr) : m_p_window(window) {}
    FcHtmlLine(const FcHtmlLine& other);
    FcHtmlLine(FcHtmlLine&&) = default;
    FcHtmlLine& operator=(const FcHtmlLine& other) { return *this = FcHtmlLine(other); }
    FcHtmlLine& operator=(FcHtmlLine&&) = default;

    /// Reaches the items too.
    void SetWindow(FcTextWindow* window);

    void Add(std::unique_ptr<fcHtmlEntity> entity) { m_entities.AddTail(std::move(entity)); }
    const FcList<std::unique_ptr<fcHtmlEntity>>& Entities() const { return m_entities; }
    bool Empty() const { return m_entities.IsEmpty(); }
    /// Null on an empty line.
    fcHtmlEntity* LastHtmlEntity() const { return Empty() ? nullptr : m_entities.Tail().get(); }
    /// 0 unless the last item is a character.
    char LastCharacter() const;
    /// Makes the next character start a run of its own, without adding an item.
    void EndRun();

    bool IsHorizontalRule() const { return m_horizontal_rule; }
    void MakeHorizontalRule() { m_horizontal_rule = true; }
    void SetCentre(bool centre) { m_centre = centre; }
    /// Moves a centred line to the middle of that width, if it fits there.
    void EndLine(int32_t width);

    /// The baseline.
    int32_t YOffset() const { return m_y_offset; }
    void SetYOffsets(int32_t baseline);
    void SetLineHeight(int32_t ascent, int32_t descent);

    /// Adds the characters that have a link, extending the last hotspot while the link stays the same.
    void SetHotspots(FcList<FcHotspot>& hotspots) const;
    /// `clip` is measured from the top left of the window's view.
    void Render(const FcRect<int>& clip, int32_t ascent) const;

private:
    void RenderRule(const FcRect<int>& clip) const;

    FcList<std::unique_ptr<fcHtmlEntity>> m_entities;
    FcTextWindow* m_p_window = nullptr;
    int32_t m_y_offset = 0;
    bool m_centre = false;
    bool m_horizontal_rule = false;
    int32_t m_ascent = 0;
    int32_t m_descent = 0;
};
