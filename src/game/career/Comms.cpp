/*
 * Keeps the radio's conversations and shows the last line of the current one for a limited time.
 * OnLineSaid starts the phrase's clock, Tick runs it down, and RenderText wraps and draws the line
 * while time is left. Ending the conversations clears the current pointer, the clock and the list
 * together.
 */
#include "game/career/Comms.h"

#include <algorithm>
#include <memory>

#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/utils/native/Time.h"
#include "engine/utils/object/Message.h"
#include "game/presentation/hud/toolkit/HUDElement.h"
#include "game/sims/ship/Ship.h"

ZELK_REGISTER(icComms);

void icComms::CreateHeads(uint32_t mode) {
    m_display_mode = mode;
    m_heads_created = true;
}

void icComms::OnMessage(FcPtr<FmBase>) {}

// The list owns the conversation, so the returned pointer is good only until EndConversations
// clears the list.
icConversation* icComms::CreateConversation(uint32_t sim_id, bool) {
    return m_conversations.Add(std::make_unique<icConversation>(sim_id)).get();
}

FcString icComms::Speaker() const {
    return m_p_current && !m_p_current->Lines().IsEmpty() ? m_p_current->Lines().Last().name : FcString();
}

icShip* icComms::SpeakerShip() const {
    return m_p_current && !m_p_current->Lines().IsEmpty() ? FFind<icShip>(m_p_current->Lines().Last().speaker_id)
                                                          : nullptr;
}

void icComms::Abort(bool) {
    EndConversations();
}

void icComms::EndConversations() {
    // This points into the list, so it is dropped before Clear destroys what it points to.
    m_p_current = nullptr;
    m_phrase_seconds = 0;
    m_conversations.Clear();
}

void icComms::OnLineSaid(const icConversation& conversation) {
    if (&conversation != m_p_current || conversation.Lines().IsEmpty())
        return;
    const float characters = float(conversation.Lines().Last().text.Length());
    // A new line restarts the clock rather than adding to it: 50 characters show for 3 + 0.06 * 50
    // = 6 seconds.
    m_phrase_seconds = kPhraseLeastSeconds + kPhraseSecondsPerCharacter * characters;
}

void icComms::Tick() {
    if (m_paused || m_phrase_seconds <= 0)
        return;
    m_phrase_seconds = std::max(m_phrase_seconds - FnTimeWin32::GameDeltaTimeSeconds(), 0.0f);
}

namespace {

/// The words of the text from `start` on that fit in the width, at least one; `start` moves past them.
FcString NextLine(const FcString& text, uint32_t& start, float width) {
    FcString line;
    uint32_t at = start;
    while (at < text.Length()) {
        uint32_t end = at;
        while (end < text.Length() && text[end] != ' ')
            ++end;
        FcString candidate = line.IsEmpty() ? text.Mid(at, end - at) : line + " " + text.Mid(at, end - at);
        float w = 0;
        float h = 0;
        iiHUDElement::MeasureText(iiHUDElement::F_Medium, candidate, w, h);
        // The first word is taken even when it is too wide; otherwise the line would stay empty
        // and `start` would never move on.
        if (!line.IsEmpty() && w > width)
            break;
        line = std::move(candidate);
        at = end;
        // Skipping the spaces here lets the next line begin with a word.
        while (at < text.Length() && text[at] == ' ')
            ++at;
    }
    start = at;
    return line;
}

}  // namespace

void icComms::RenderText(int32_t left, int32_t top, int32_t right, int32_t bottom) const {
    if (!IsPhraseShown() || !m_p_current || m_p_current->Lines().IsEmpty() || right <= left)
        return;
    const icConversation::sLine& said = m_p_current->Lines().Last();
    float width = 0;
    float line_height = 0;
    iiHUDElement::MeasureText(iiHUDElement::F_Medium, said.text, width, line_height);
    // Without a positive line height, y would never advance down the rectangle.
    if (line_height <= 0)
        return;
    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    float y = float(top);
    engine.SetColour(iiHUDElement::kOrange);
    iiHUDElement::DrawText(iiHUDElement::F_Medium, iiHUDElement::S_Bright, float(left), y, said.name);
    y += line_height;
    engine.SetColour(iiHUDElement::kGreen);
    // NextLine moves `start`; the loop ends with the text or when another whole line would pass
    // the bottom.
    for (uint32_t start = 0; start < said.text.Length() && y + line_height <= float(bottom); y += line_height) {
        const FcString line = NextLine(said.text, start, float(right - left));
        iiHUDElement::DrawText(iiHUDElement::F_Medium, iiHUDElement::S_Normal, float(left), y, line);
    }
}
