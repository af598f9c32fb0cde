#pragma once

#include "engine/graphics/nodes/SoundSettings.h"
#include "engine/graphics/scene/SceneNode.h"

/// Plays a sound at its place in the scene each time its "play_channel" rises above 0. Without a channel it plays
/// once, as soon as the listener is in range, and then deletes itself. So does a node that has no sound.
class FcSoundNode : public FiSceneNode {
    ZELK_CLASS(FcSoundNode, FiSceneNode)

public:
    FcSoundNode() = default;
    /// A copy has a sound of its own, which has yet to play.
    FcSoundNode(const FcSoundNode& other);

    std::unique_ptr<FcObject> Clone() const override;
    void OnPropertiesChanged() override;

    bool IsPlaying() const { return m_p_sound && m_p_sound->IsPlaying(); }

    void Prepare() override;
    void OnHide() override;

private:
    /// Whether the sound is to start in this frame.
    bool TakeTrigger();

    FcString m_url;
    FcSoundSettings m_settings;
    FcString m_play_channel;
    bool m_fired = false;  ///< The one play of a node without a channel has started.
    bool m_channel_was_up = false;
    std::unique_ptr<FiSound> m_p_sound;
};
