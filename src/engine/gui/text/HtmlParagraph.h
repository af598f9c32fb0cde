#pragma once

#include <cstdint>
#include <memory>

#include "engine/gui/text/HtmlLine.h"

class fcCacheFlush;
class fcHtmlCharacter;
class fcHtmlImage;

/// A paragraph of a laid-out page. Items are added to its last line with their x already set; FitToBaseline gives
/// them their y once the paragraph is complete, because all its lines are as high as the tallest item in any.
class FcHtmlParagraph {
public:
    /// Starts with one empty line.
    explicit FcHtmlParagraph(FcTextWindow* window = nullptr);

    /// Reaches the lines and their items too.
    void SetWindow(FcTextWindow* window);

    void Add(std::unique_ptr<fcHtmlCharacter> character);
    void Add(std::unique_ptr<fcHtmlImage> image);
    void Add(std::unique_ptr<fcCacheFlush> flush);
    /// Starts a new line, even after an empty one. A line is centred only when it is ended.
    void EndLine();
    void MakeLastLineAHorizontalRule() { LastLine().MakeHorizontalRule(); }

    const FcList<FcHtmlLine>& Lines() const { return m_lines; }
    FcHtmlLine& LastLine() { return m_lines.Tail(); }
    char LastCharacter() const { return m_lines.Tail().LastCharacter(); }
    /// True while it has no item and no rule.
    bool Empty() const;

    int32_t MaxAscent() const { return m_max_ascent; }
    int32_t MaxDescent() const { return m_max_descent; }
    bool Centre() const { return m_centre; }
    void SetCentre(bool centre);
    /// The space below the paragraph.
    void SetGap(int32_t gap) { m_gap = gap; }

    /// Stacks the lines from `top` down, and returns where the next paragraph starts.
    int32_t FitToBaseline(int32_t top);
    void SetHotspots(FcList<FcHotspot>& hotspots) const;
    /// Draws the lines that reach into `clip`, which is measured from the top left of the window's view.
    void Render(const FcRect<int>& clip, const FcPoint<int>& view_offset) const;

private:
    static constexpr int32_t kDefaultGap = 10;
    static constexpr int32_t kLineSpacing = 1;

    void MakeRoom(int32_t ascent, int32_t descent);

    FcList<FcHtmlLine> m_lines;
    int32_t m_max_ascent = 0;
    int32_t m_max_descent = 0;
    FcTextWindow* m_p_window = nullptr;
    bool m_centre = false;
    int32_t m_gap = kDefaultGap;
};
