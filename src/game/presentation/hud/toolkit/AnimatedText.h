#pragma once

#include <cstdint>

#include "engine/utils/text/String.h"

/// A one-line caption that animates inside a box of the HUD: it is drawn once a frame by its owner, and setting
/// its text or its width starts the animation again. Both kinds wait a second before they move.
class iiHUDAnimatedText {
public:
    enum eState : uint32_t { AS_Finished, AS_Waiting, AS_Starting, AS_Running };

    static constexpr float kWaitSeconds = 1;
    static constexpr float kPixelsPerSecond = 30;      ///< How fast a ticker scrolls;
    static constexpr float kCharactersPerSecond = 30;  ///< and how fast a typewriter types.

    iiHUDAnimatedText(uint32_t font, float width) : m_font(font), m_box_width(width) {}
    virtual ~iiHUDAnimatedText() = default;

    virtual void Draw(uint32_t style, float x, float y) = 0;
    virtual void Restart() = 0;

    void SetText(const FcString& text);
    void SetWidth(float width);
    const FcString& Text() const { return m_text; }
    float BoxWidth() const { return m_box_width; }
    eState State() const { return m_state; }
    /// Seconds after which a typed caption goes, once typed; 0 keeps it.
    void SetHoldTime(float seconds) { m_hold_time = seconds; }

protected:
    void UpdateDelay();

    eState m_state = AS_Finished;
    FcString m_text;
    uint32_t m_font = 0;
    float m_box_width = 0;
    float m_text_height = 0;
    float m_text_width = 0;
    float m_elapsed = 0;
    float m_hold_time = 0;
    uint32_t m_cursor_count = 0;
    float m_cursor_fade_start = 0;
};

/// A ticker: a text wider than its box scrolls out to the left and comes in again from the right.
class icHUDScrollingText : public iiHUDAnimatedText {
public:
    using iiHUDAnimatedText::iiHUDAnimatedText;

    void Draw(uint32_t style, float x, float y) override;
    void Restart() override;
};

/// A name in a box that may be too small for it, such as a target's beside the reticle: it does not move, and a
/// name too long for the box is shortened (iiHUDElement::FitText), so that it reads from its start, whole or
/// marked as cut, and never as a piece from its middle.
class icHUDShortenedText : public iiHUDAnimatedText {
public:
    using iiHUDAnimatedText::iiHUDAnimatedText;

    void Draw(uint32_t style, float x, float y) override;
    /// On a backing, for a caption over the world, so that no icon or glare beneath it shows through.
    void DrawBacked(uint32_t style, float x, float y);
    void Restart() override { m_state = AS_Finished; }
    /// What Draw shows.
    FcString Shown() const;
};

/// A caption typed out a character at a time behind a blinking cursor, which fades once the text is whole.
class icHUDTypewriterText : public iiHUDAnimatedText {
public:
    static constexpr float kBlinksPerSecond = 4;
    static constexpr uint32_t kCursorFrames = 12;  ///< Frames that the cursor shows once the text is typed.
    static constexpr float kCursorFade = 0.15f;    ///< Seconds.

    using iiHUDAnimatedText::iiHUDAnimatedText;

    void Draw(uint32_t style, float x, float y) override;
    void Restart() override;  /// A caption typed over its own whole text, drawn dim beneath it, goes without the
                              /// cursor, which would only
    /// hide the letter that comes next. The typing and its timing are the same either way.
    void SetCursorShown(bool shown) { m_cursor_shown = shown; }

private:
    /// The cursor after text that ends at x, fading by `fade` seconds.
    void DrawCursor(float x, float y, float fade) const;

    bool m_cursor_shown = true;
};
