/*
 * Runs a one-line text entry that borrows the keyboard from the input mapper for as long as the
 * box is being drawn. TakeKeyboard sets the text and calls Activate; from then on each Draw shows
 * the line and lets HandleKeys drain the waiting keys. Draw and Update share m_drawn as a sign of
 * life: Draw raises it, Update checks and lowers it, and a frame without it ends in Deactivate.
 */
#include "game/presentation/hud/elements/EditBox.h"

#include "engine/frame/input/InputDevice.h"
#include "engine/frame/input/InputMapper.h"
#include "engine/frame/script/Args.h"
#include "engine/frame/script/ScriptEngine.h"
#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/sim/client/Client.h"
#include "engine/sim/net/NetworkDevice.h"
#include "engine/utils/native/Time.h"

ZELK_REGISTER(icHUDEditBoxElement);

namespace {

const FcColour kPureRed{1, 0, 0};

void FlushKeys() {
    if (FiInputDevice* input = FiInputDevice::Instance())
        input->Flush();
}

}  // namespace

icHUDEditBoxElement::~icHUDEditBoxElement() {
    // The mapper's ignore switch is set through a static call and is not tied to this object, so a
    // box destroyed while active has to switch the keyboard back on itself.
    if (m_active)
        Deactivate();
}

bool icHUDEditBoxElement::IsNetworkSession() {
    const FiNetworkDevice* device = FiNetworkDevice::Instance();
    return device && device->IsInSession();
}

void icHUDEditBoxElement::SetText(const FcString& text) {
    m_text = text;
    m_cursor = m_text.Length();
}

bool icHUDEditBoxElement::Activate() {
    // Only a network session draws the box, and only the box's draw reads the keys.
    if (!IsNetworkSession())
        return false;
    FcInputMapper::SetIgnoreKeyboard(true);
    // Keys pressed before the box opened are dropped, so that they don't turn up as typed text.
    FlushKeys();
    m_active = true;
    m_drawn = true;  // The frame in which it opens still counts as drawn.
    return true;
}

bool icHUDEditBoxElement::TakeKeyboard(const FcString& text) {
    SetText(text);
    return Activate();
}

void icHUDEditBoxElement::Deactivate() {
    // What is still waiting was meant for the box, so it is dropped before the mapper listens
    // again.
    FlushKeys();
    m_active = false;
    FcInputMapper::SetIgnoreKeyboard(false);
}

void icHUDEditBoxElement::Update() {
    if (m_active && !m_drawn)
        Deactivate();
    m_drawn = false;
}

void icHUDEditBoxElement::Draw() {
    if (!m_p_hud)
        return;
    if (m_active && IsNetworkSession()) {
        m_drawn = true;
        FcGraphicsEngine::Instance().SetColour(kPureRed);
        m_blink_time += FnTimeWin32::GameDeltaTimeSeconds();
        if (m_blink_time >= kBlinkSeconds) {
            m_blink_time = 0;
            m_cursor_char = m_cursor_char == '_' ? ' ' : '_';
        }
        DrawText(F_Medium, S_Bright, kLeft, kTop, ">" + m_text + FcString(m_cursor_char));
        HandleKeys();
    }
    if (m_cancelled) {
        m_cancelled = false;
        Deactivate();
    }
}

void icHUDEditBoxElement::Insert(char character) {
    // The cursor stands at the end of the text after SetText and moves with every edit, so this
    // limit on the cursor also limits what typing can add.
    if (m_cursor >= kLongestText)
        return;
    m_text = m_text.Left(m_cursor) + FcString(character) + m_text.Mid(m_cursor);
    ++m_cursor;
}

void icHUDEditBoxElement::HandleKeys() {
    FiInputDevice* input = FiInputDevice::Instance();
    const FcFont* font = m_fonts[F_Medium].font.Get();
    if (!input)
        return;
    // Return clears m_active and so ends the loop at once; Escape only raises m_cancelled, and
    // Draw closes the box after this method returns.
    for (char key = input->GetKey(); key != 0 && m_active; key = input->GetKey()) {
        // Signed, as the keys always were: codes of 128 and above are never shown.
        const int32_t code = static_cast<signed char>(key);
        if (font && code > int32_t(font->FirstChar()) && code < int32_t(font->LastChar())) {
            Insert(key);
        } else if (key == kReturn) {
            // The keyboard goes back before the script is called, so a script function that opens
            // the box again is not undone here. The text itself is kept.
            Deactivate();
            const FcClient* client = FcClient::Instance();
            if (client) {
                FcArgs args;
                args.AddString(m_text);
                FcScriptEngine::Instance().CallFunction(client->PackageName() + kReturnFunction, args);
            }
        } else if (key == kEscape) {
            SetText({});
            m_cancelled = true;
        } else if (key == kBackspace && m_cursor > 0) {
            m_text = m_text.Left(m_cursor - 1) + m_text.Mid(m_cursor);
            --m_cursor;
        }
    }
}
