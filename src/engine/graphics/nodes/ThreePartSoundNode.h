#pragma once

#include <array>

#include "engine/graphics/nodes/SoundSettings.h"
#include "engine/graphics/scene/SceneNode.h"

/// The sound of something that starts up, runs and winds down. When its "play_channel" rises above 0 it plays an
/// attack and then loops a sustain. When the channel returns to 0 it plays a decay, or an early-out if the attack had
/// not finished. Any of the four may be left out. With "one_shot" the node deletes itself at the end.
class FcThreePartSoundNode : public FiSceneNode {
    ZELK_CLASS(FcThreePartSoundNode, FiSceneNode)

public:
    enum class eState : uint32_t { Idle, Attack, EarlyOut, Sustain, Decay };

    /// Values for the channel: the first skips the attack, and the second goes from silence or from the sustain to
    /// the early-out.
    static constexpr float SWITCH_TO_SUSTAIN = -2;
    static constexpr float SWITCH_TO_EARLY_OUT = -1;

    FcThreePartSoundNode() = default;
    /// A copy has sounds of its own, and is idle.
    FcThreePartSoundNode(const FcThreePartSoundNode& other);

    std::unique_ptr<FcObject> Clone() const override;
    void OnPropertiesChanged() override;

    const FcString& PlayChannel() const { return m_play_channel; }

    void Prepare() override;
    void OnHide() override;

private:
    static constexpr size_t kStateCount = static_cast<size_t>(eState::Decay) + 1;

    struct sURLs {
        FcString attack;
        FcString early_out;
        FcString sustain;
        FcString decay;
    };

    void CreateSound(eState state, const FcString& url);
    FiSound* CurrentSound() const { return m_sounds[static_cast<size_t>(m_state)].get(); }
    bool IsPlaying() const { return CurrentSound() && CurrentSound()->IsPlaying(); }
    eState NextState(float channel) const;
    void StartSound();
    /// Stops the sustain when the listener leaves, and starts it again when they come back.
    void FollowListener();

    sURLs m_urls;
    FcSoundSettings m_settings;
    float m_max_range = 0;  ///< That of the sounds, once there are any.
    FcString m_play_channel;
    bool m_one_shot = false;

    eState m_state = eState::Idle;
    float m_time_in_state = 0;                                   ///< Seconds since a sound last started.
    std::array<std::unique_ptr<FiSound>, kStateCount> m_sounds;  ///< By state.
};
