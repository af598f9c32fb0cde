#pragma once

#include <array>
#include <cstdint>

#include "engine/utils/object/Object.h"
#include "engine/utils/text/String.h"
#include "game/Singleton.h"

/// The player's radio: conversations with other pilots, shown as a speaking head and its lines of text. The
/// master screens create it with the game and delete it at its end, so it outlives every world and pilot.
/// While a conversation waits for the player's answer, the player pilot's input goes to OnMessage instead.
/// Conversations come with their own containers; until then comms are never busy, and keep only the state
/// that the screens set.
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

    // No conversation is held yet, so none is in progress, awaits an answer or has a portrait.
    bool IsInConversation() const { return false; }
    /// A phrase, a response or a conversation is being shown.
    bool IsBusy() const { return false; }
    /// The player is choosing an answer.
    bool IsResponding() const { return false; }
    bool IsPortraitAvailable() const { return false; }
    /// The sim that the conversation is with, 0 for none.
    uint32_t ConversationSimID() const { return 0; }

    void SetPaused(bool paused) { m_paused = paused; }
    bool IsPaused() const { return m_paused; }
    /// While locked down no conversation may begin.
    void SetLockedDown(bool locked_down) { m_locked_down = locked_down; }
    bool IsLockedDown() const { return m_locked_down; }
    /// Ends the current conversation; AbortEnd finishes one that was aborted. Without one, nothing happens.
    void Abort(bool) {}
    void AbortEnd() {}

    /// The player's input while responding; nothing else is taken.
    void OnMessage(FcPtr<FmBase> message) override;
    void Tick() {}
    /// Within that rectangle of the screen, in pixels. Nothing shows outside a conversation.
    void RenderPortrait(int32_t, int32_t, int32_t, int32_t) const {}
    void RenderText(int32_t, int32_t, int32_t, int32_t) const {}

private:
    uint32_t m_display_mode = DM_None;
    bool m_heads_created = false;
    bool m_paused = false;
    bool m_locked_down = false;
};
