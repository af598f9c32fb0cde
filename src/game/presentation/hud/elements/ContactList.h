#pragma once

#include "game/presentation/hud/core/ElementBases.h"
#include "game/presentation/hud/toolkit/AnimatedText.h"

/// A panel in the bottom right corner that lists the player's sensor contacts as rows of text, six at a time:
/// faction, type, range and name. The target's row is bright, the others dim; a name longer than its column is
/// shortened and ends in a full stop. With more than six contacts a thumb shows where
/// the rows lie, and the list scrolls to keep the target's row in view. Without a working sensor the panel goes.
class icHUDContactList : public iiHUDBlockElement {
    ZELK_CLASS(icHUDContactList, iiHUDBlockElement)

public:
    static constexpr uint32_t m_font = F_Small;
    static constexpr uint32_t m_line_chars = 30;
    static constexpr uint32_t kRows = 6;
    static constexpr uint32_t kColumnChars = 5;  ///< Each of faction, type and range.
    static constexpr uint32_t kNameChars = 13;
    static constexpr uint32_t kNameColumn = 18;  ///< Characters before the name.
    static constexpr uint32_t kNoRow = 0xFFFFFFFFu;
    static constexpr float kTop = 19;  ///< The first row, under the title.
    static constexpr float kLeft = 3;

    icHUDContactList();

    void Draw() override;
    /// The list for the ship whose sensor decides whether it shows; null shows nothing.
    void DrawFor(const class icShip* ship);

    uint32_t Selected() const { return m_selected; }
    uint32_t First() const { return m_first; }
    const icHUDShortenedText& NameCaption() const { return m_name_caption; }
    /// The text of a row: faction, type and range, each cut to a column of five, then the name shortened to its
    /// column. The target's row leaves the name out, for its caption stands there.
    static FcString RowText(const FcString& faction, const FcString& type, const FcString& range, const FcString& name,
                            bool target = false);

private:
    void UpdateSelection(uint32_t count);
    void DrawThumb(uint32_t count) const;

    float m_line_height = 16;
    uint32_t m_selected = 0;
    uint32_t m_first = 0;
    uint32_t m_last_count = 0;
    icHUDShortenedText m_name_caption;
};
