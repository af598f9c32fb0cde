/*
 * A state machine driven by the play channel, with one sound for each of attack, early out,
 * sustain and decay. Each frame Prepare asks NextState where to go; on a change it stops the old
 * part and starts the new one, and otherwise it keeps the present part going and moves its sound
 * with the node. Only the sustain loops, and only it is started again when the listener comes back
 * into range.
 */
#include "engine/graphics/nodes/ThreePartSoundNode.h"

#include "engine/utils/native/Time.h"

namespace {

/// The sustain takes over this many seconds before the attack would end, so that there is no gap.
constexpr float kSustainLead = 0.5f;

}  // namespace

ZELK_REGISTER(FcThreePartSoundNode, Property("attack_url", &Self::m_urls, &sURLs::attack),
              Property("early_out_url", &Self::m_urls, &sURLs::early_out),
              Property("sustain_url", &Self::m_urls, &sURLs::sustain),
              Property("decay_url", &Self::m_urls, &sURLs::decay),
              Property("volume", &Self::m_settings, &FcSoundSettings::volume),
              Property("pitch_bend", &Self::m_settings, &FcSoundSettings::pitch_bend),
              Property("priority", &Self::m_settings, &FcSoundSettings::priority),
              Property("min_range", &Self::m_settings, &FcSoundSettings::min_range),
              Property("max_range", &Self::m_max_range), Property("play_channel", &Self::m_play_channel),
              Property("one_shot", &Self::m_one_shot));

FcThreePartSoundNode::FcThreePartSoundNode(const FcThreePartSoundNode& other)
    : FiSceneNode(other),
      m_urls(other.m_urls),
      m_settings(other.m_settings),
      m_max_range(other.m_max_range),
      m_play_channel(other.m_play_channel),
      m_one_shot(other.m_one_shot) {
    FcThreePartSoundNode::OnPropertiesChanged();
}

std::unique_ptr<FcObject> FcThreePartSoundNode::Clone() const {
    return std::make_unique<FcThreePartSoundNode>(*this);
}

void FcThreePartSoundNode::OnPropertiesChanged() {
    m_settings.Settle();
    m_sounds = {};
    CreateSound(eState::Attack, m_urls.attack);
    CreateSound(eState::EarlyOut, m_urls.early_out);
    CreateSound(eState::Sustain, m_urls.sustain);
    CreateSound(eState::Decay, m_urls.decay);
}

// Each sound that loads overwrites m_max_range, so the last to load, in the order of the calls
// above, sets the range for all the parts. The property's own value lasts only if none loads.
void FcThreePartSoundNode::CreateSound(eState state, const FcString& url) {
    std::unique_ptr<FiSound>& sound = m_sounds[static_cast<size_t>(state)];
    sound = m_settings.CreateSoundAtVolume(url);
    if (sound)
        m_max_range = sound->MaxRange();
}

void FcThreePartSoundNode::Prepare() {
    Super::Prepare();
    if (m_play_channel.IsEmpty())
        return;
    m_time_in_state += FnTimeWin32::GameDeltaTimeSeconds();

    const eState next = NextState(ChannelValue(FcMapKey<FcString>(m_play_channel)));
    if (next != m_state) {
        // Coming back to idle means that the early out or the decay is over, which ends a one-shot
        // node. Nothing may touch a member after the delete.
        if (next == eState::Idle && m_one_shot) {
            delete this;
            return;
        }
        // CurrentSound goes by m_state, so the old part has to be stopped before the state
        // changes.
        FStopSound(CurrentSound());
        m_state = next;
        return StartSound();
    }

    if (m_state == eState::Sustain)
        FollowListener();
    if (IsPlaying())
        FMoveSoundTo(*CurrentSound(), *this);
}

// Only decides, and changes nothing. Above 0 the channel asks for the attack, 0 ends the sound by
// way of the early out or the decay, and a negative value cuts to the early out, except for
// SWITCH_TO_SUSTAIN, which goes straight to the sustain.
FcThreePartSoundNode::eState FcThreePartSoundNode::NextState(float channel) const {
    switch (m_state) {
        case eState::Idle:
            if (channel > 0)
                return eState::Attack;
            if (channel == SWITCH_TO_SUSTAIN)
                return eState::Sustain;
            return channel < 0 ? eState::EarlyOut : eState::Idle;

        case eState::Attack:
            if (channel == 0)
                return eState::EarlyOut;
            // An attack of 2 seconds gives way after 1.5. IsPlaying is tested before the length,
            // so that only a sound that is playing is asked for it. An attack that never started,
            // being out of earshot or missing, passes to the sustain at the next frame.
            if (channel == SWITCH_TO_SUSTAIN || !IsPlaying() ||
                m_time_in_state + kSustainLead > CurrentSound()->Length())
                return eState::Sustain;
            return eState::Attack;

        case eState::Sustain:
            if (channel == 0)
                return eState::Decay;
            return channel < 0 && channel != SWITCH_TO_SUSTAIN ? eState::EarlyOut : eState::Sustain;

        case eState::EarlyOut:
        case eState::Decay:
            if (channel > 0)
                return eState::Attack;
            // A part that could not start is not playing either, so it falls back to idle at the
            // next frame.
            return IsPlaying() ? m_state : eState::Idle;
    }
    return m_state;
}

void FcThreePartSoundNode::StartSound() {
    FiSound* sound = CurrentSound();
    if (!sound || !FIsInEarshot(*this, m_max_range))
        return;
    FMoveSoundTo(*sound, *this);
    sound->Play(m_state == eState::Sustain);
    // Not reached when nothing starts, which does no harm: the time matters only to the attack,
    // and NextState leaves that anyway when it is not playing.
    m_time_in_state = 0;
}

// Starts the loop within m_max_range and stops it beyond 1.2 times that, so at 100 it goes on
// until 120. The state stays at sustain throughout, which is what lets the loop return.
void FcThreePartSoundNode::FollowListener() {
    if (!IsPlaying())
        StartSound();
    else if (!FIsInEarshot(*this, m_max_range * kLoopRangeMargin))
        CurrentSound()->Stop();
}

void FcThreePartSoundNode::OnHide() {
    // The state is kept, so a node hidden during its sustain takes the loop up again once Prepare
    // runs in earshot with the channel still holding it.
    FStopSound(CurrentSound());
    Super::OnHide();
}
