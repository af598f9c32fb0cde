/*
 * Prepare runs the node's whole life: it deletes a node that is finished or has no sound, silences
 * one out of earshot, and otherwise lets TakeTrigger say whether to start the sound.
 */
#include "engine/graphics/nodes/SoundNode.h"

ZELK_REGISTER(FcSoundNode, Property("url", &Self::m_url),
              Property("volume", &Self::m_settings, &FcSoundSettings::volume),
              Property("pitch_bend", &Self::m_settings, &FcSoundSettings::pitch_bend),
              Property("priority", &Self::m_settings, &FcSoundSettings::priority),
              Property("min_range", &Self::m_settings, &FcSoundSettings::min_range),
              Property("play_channel", &Self::m_play_channel));

FcSoundNode::FcSoundNode(const FcSoundNode& other)
    : FiSceneNode(other), m_url(other.m_url), m_settings(other.m_settings), m_play_channel(other.m_play_channel) {
    FcSoundNode::OnPropertiesChanged();
}

std::unique_ptr<FcObject> FcSoundNode::Clone() const {
    return std::make_unique<FcSoundNode>(*this);
}

void FcSoundNode::OnPropertiesChanged() {
    m_settings.Settle();
    m_p_sound.reset();
    m_p_sound = m_settings.CreateSoundAtVolume(m_url);
}

void FcSoundNode::Prepare() {
    Super::Prepare();
    if (!m_p_sound || (m_fired && !IsPlaying())) {
        // The object is gone after this, so nothing may touch a member, and a caller must not use
        // the node again.
        delete this;
        return;
    }
    // Comes before TakeTrigger, so that a trigger out of earshot is not used up: if the channel is
    // still up when the listener arrives, the sound starts then.
    if (!FIsInEarshot(*this, m_p_sound->MaxRange()))
        return FStopSound(m_p_sound.get());

    const bool start = TakeTrigger();
    if (start || IsPlaying())
        m_p_sound->SetPosition(WorldPosition());
    if (start) {
        FStopSound(m_p_sound.get());
        m_p_sound->Play(false);
    }
}

// Fires on the rise and not on the level: channel values of 0, 1, 1, 0, 2 in successive frames
// fire at the first 1 and at the 2.
bool FcSoundNode::TakeTrigger() {
    if (m_fired)
        return false;
    if (m_play_channel.IsEmpty())
        return m_fired = true;

    // A value that is no number neither arms nor fires.
    const float value = ChannelValue(FcMapKey<FcString>(m_play_channel));
    if (value <= 0)
        m_channel_was_up = false;
    if (!(value > 0) || m_channel_was_up)
        return false;
    return m_channel_was_up = true;
}

void FcSoundNode::OnHide() {
    FStopSound(m_p_sound.get());
    Super::OnHide();
}
