/*
 * Each frame Prepare works out the volume from the settings and the channel, asks ShouldPlay
 * whether that is worth hearing from here, and starts, moves or stops the loop to match.
 * OnPropertiesChanged makes the sound anew, and copying goes through it as well.
 */
#include "engine/graphics/nodes/LoopSoundNode.h"

namespace {

/// A loop starts above this volume, and then plays on all the way down to silence.
constexpr float kStartingVolume = 0.1f;

}  // namespace

ZELK_REGISTER(FcLoopSoundNode, Property("url", &Self::m_url),
              Property("volume", &Self::m_settings, &FcSoundSettings::volume),
              Property("pitch_bend", &Self::m_settings, &FcSoundSettings::pitch_bend),
              Property("priority", &Self::m_settings, &FcSoundSettings::priority),
              Property("min_range", &Self::m_settings, &FcSoundSettings::min_range),
              Property("volume_channel", &Self::m_volume_channel));

FcLoopSoundNode::FcLoopSoundNode(const FcLoopSoundNode& other)
    : FiSceneNode(other), m_url(other.m_url), m_settings(other.m_settings), m_volume_channel(other.m_volume_channel) {
    FcLoopSoundNode::OnPropertiesChanged();
}

std::unique_ptr<FcObject> FcLoopSoundNode::Clone() const {
    return std::make_unique<FcLoopSoundNode>(*this);
}

void FcLoopSoundNode::OnPropertiesChanged() {
    m_settings.Settle();
    // The old sound is let go before the new one is made, so that the two never exist together.
    m_p_sound.reset();
    m_p_sound = m_settings.CreateSound(m_url);
    m_evaluator.SetChannel(m_volume_channel);
}

void FcLoopSoundNode::Prepare() {
    Super::Prepare();
    if (!m_p_sound)
        return;

    const float volume = m_settings.volume * (m_volume_channel.IsEmpty() ? 1 : m_evaluator.Evaluate(this));
    if (!ShouldPlay(volume))
        return FStopSound(m_p_sound.get());

    m_p_sound->SetVolume(volume);
    FMoveSoundTo(*m_p_sound, *this);
    if (!m_p_sound->IsPlaying())
        m_p_sound->Play(true);
}

// Needs a sound, which Prepare has checked. Starting is stricter than going on: with a range of 50
// the loop starts within 50 at a volume above 0.1, but then plays until the listener is beyond 60
// or the volume reaches 0.
bool FcLoopSoundNode::ShouldPlay(float volume) const {
    const float range = m_p_sound->MaxRange();
    if (m_p_sound->IsPlaying())
        return volume > 0 && FIsInEarshot(*this, range * kLoopRangeMargin);
    return volume > kStartingVolume && FIsInEarshot(*this, range);
}

void FcLoopSoundNode::OnHide() {
    FStopSound(m_p_sound.get());
    Super::OnHide();
}
