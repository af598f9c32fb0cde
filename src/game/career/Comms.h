#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/utils/object/Object.h"
#include "engine/utils/text/String.h"
#include "game/Singleton.h"
#include "game/career/Conversation.h"

class icShip;

/// The player's radio: conversations with other pilots, shown as a speaking head and its lines of text. The
/// master screens create it with the game and delete it at its end, so it outlives every world and pilot.
/// While a conversation waits for the player's answer, the player pilot's input goes to OnMessage instead.
///
/// Each line said in the current conversation (the chat of a network game is one) is shown as a phrase for a
/// while that grows with its length: comms are busy while it shows, and RenderText writes it, its speaker first.
/// The time runs on game time in Tick and stands still while comms are paused. Heads, portraits and answers come
/// with the conversations' own containers; until then there is none of them.
class icComms : public iiSingleton<icComms> {
    ZELK_CLASS(icComms, iiSingleton<icComms>)

public:
    /// One answer that the player may give.
    struct sResponse {
        FcString key;
        FcString text;
        int32_t number = 0;
        std::array<uint8_t, 16> data{};
    };

    enum eDisplayMode : uint32_t { DM_None = 0, DM_Flight = 1 };

    /// Becomes the instance.
    icComms() = default;
    ~icComms() override = default;

    void SetDisplayMode(uint32_t mode) { m_display_mode = mode; }
    uint32_t DisplayMode() const { return m_display_mode; }
    /// The speaking heads for that display mode; they stay until DestroyHeads.
    void CreateHeads(uint32_t mode);
    void DestroyHeads() { m_heads_created = false; }
    bool HeadsCreated() const { return m_heads_created; }

    /// A conversation for the sim with that identifier (0 for none). Comms own it until it ends; Begin makes it
    /// the current one. The flag asks for one that the player may not leave, which no conversation is yet.
    icConversation* CreateConversation(uint32_t sim_id, bool locked);
    /// Null when there is none.
    icConversation* CurrentConversation() const { return m_p_current; }
    /// Who said the current conversation's last line; empty without one.
    FcString Speaker() const;
    /// The ship of that speaker, when it is one and still lives.
    icShip* SpeakerShip() const;

    // No conversation with a head is held yet, so none is in progress, awaits an answer or has a portrait.
    bool IsInConversation() const { return false; }
    /// A phrase, a response or a conversation is being shown.
    bool IsBusy() const { return IsPhraseShown(); }
    /// The last line said is still on show.
    bool IsPhraseShown() const { return m_phrase_seconds > 0; }
    /// The player is choosing an answer.
    bool IsResponding() const { return false; }
    bool IsPortraitAvailable() const { return false; }
    /// The sim that the current conversation is with, 0 for none.
    uint32_t ConversationSimID() const { return m_p_current ? m_p_current->SimID() : 0; }

    void SetPaused(bool paused) { m_paused = paused; }
    bool IsPaused() const { return m_paused; }
    /// While locked down no conversation may begin.
    void SetLockedDown(bool locked_down) { m_locked_down = locked_down; }
    bool IsLockedDown() const { return m_locked_down; }
    /// Ends the current conversation; AbortEnd finishes one that was aborted. Without one, nothing happens.
    void Abort(bool);
    void AbortEnd() { EndConversations(); }

    /// The player's input while responding; nothing else is taken.
    void OnMessage(FcPtr<FmBase> message) override;
    /// Once a frame: the phrase on show runs its time.
    void Tick();
    /// Within that rectangle of the screen, in pixels. Nothing shows outside a conversation.
    void RenderPortrait(int32_t, int32_t, int32_t, int32_t) const {}
    /// The phrase on show, word-wrapped in the HUD's medium font; what does not fit below is left out.
    void RenderText(int32_t left, int32_t top, int32_t right, int32_t bottom) const;

    // How long a phrase shows: a least time and a share for each character, in seconds of game time.
    static constexpr float kPhraseLeastSeconds = 3;
    static constexpr float kPhraseSecondsPerCharacter = 0.06f;

private:
    friend class icConversation;

    void Begin(icConversation& conversation) { m_p_current = &conversation; }
    /// A line was said in that conversation; only the current one's show.
    void OnLineSaid(const icConversation& conversation);
    void EndConversations();

    FcArray<std::unique_ptr<icConversation>> m_conversations;
    icConversation* m_p_current = nullptr;
    float m_phrase_seconds = 0;  ///< Left to show the current conversation's last line.
    uint32_t m_display_mode = DM_None;
    bool m_heads_created = false;
    bool m_paused = false;
    bool m_locked_down = false;
};
