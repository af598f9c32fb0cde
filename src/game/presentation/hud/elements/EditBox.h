#pragma once

#include "game/presentation/hud/core/ElementBases.h"

/// The line in which a player of a network game types a taunt. Given the keyboard, the box shows its text with a
/// blinking cursor and reads the typed characters itself, while the input mapper ignores the keyboard's commands:
/// Return hands the text to the game's script as "ClientTauntReturn" of its package, Escape closes the box and
/// forgets the text.
///
/// The box takes the keyboard only in a network session, and only while it is drawn: a frame in which it is not
/// drawn (a page is up, the remote-link view, no network session any more) gives the keyboard back, and so does
/// the end of the HUD.
class icHUDEditBoxElement : public iiHUDOverlayElement {
    ZELK_CLASS(icHUDEditBoxElement, iiHUDOverlayElement)

public:
    static constexpr uint32_t kLongestText = 54;
    static constexpr float kBlinkSeconds = 0.4f;
    static constexpr float kLeft = 150;
    static constexpr float kTop = 40;
    static constexpr const char* kReturnFunction = ".ClientTauntReturn";
    static constexpr char kReturn = 13;
    static constexpr char kEscape = 27;
    static constexpr char kBackspace = 8;

    icHUDEditBoxElement() = default;
    ~icHUDEditBoxElement() override;
    icHUDEditBoxElement(const icHUDEditBoxElement&) = delete;
    icHUDEditBoxElement& operator=(const icHUDEditBoxElement&) = delete;

    void SetText(const FcString& text);
    /// Takes the keyboard; outside a network session it refuses and answers false.
    bool Activate();
    void Deactivate();
    /// Starts from the text and takes the keyboard, as Activate does.
    bool TakeKeyboard(const FcString& text) override;
    /// A frame that passed since the last without the box drawn gives the keyboard back.
    void Update() override;
    void Draw() override;

    bool IsActive() const { return m_active; }
    const FcString& Text() const { return m_text; }

    /// Whether a network game runs on this machine: a network device that takes part in a session, as host or
    /// client.
    static bool IsNetworkSession();

private:
    void HandleKeys();
    void Insert(char character);

    uint32_t m_cursor = 0;
    FcString m_text;
    bool m_active = false;
    bool m_cancelled = false;
    float m_blink_time = 0;
    char m_cursor_char = '_';
    bool m_drawn = false;  ///< Since the last update.
};
