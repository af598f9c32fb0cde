#pragma once

#include "engine/graphics/particles/ParticleEmitterNode.h"

class FcLightNode;
class FiSim;
class icDisruptorDynamics;

/// Electric bolts over a sim's models, as when a disruptor hits a ship or the alien infection takes it. It hangs
/// under the sim's avatar, fits its dynamics to the models there, keeps a flickering light that jumps from bolt to
/// bolt, and may carry a looping sound, which goes to its parent when the effect ends so that it can fade out.
/// Its description must give it an icDisruptorDynamics.
class icElectricEffectAvatar : public FcParticleEmitterNode {
    ZELK_CLASS(icElectricEffectAvatar, FcParticleEmitterNode)

public:
    /// The sound's channel, at 0.5 while the effect lives and 0 once it is gone.
    static constexpr const char* kSoundChannel = "disruptor";

    icElectricEffectAvatar();
    /// A copy has a light of its own and no sound, and counts its time from the copy.
    icElectricEffectAvatar(const icElectricEffectAvatar& other);
    ~icElectricEffectAvatar() override;

    std::unique_ptr<FcObject> Clone() const override;

    /// Gives the bolts the edges of the models under the sim's avatar, and stretches the node for a large sim.
    /// Nothing happens without an avatar, or without the emitter and its dynamics.
    void FitToSim(const FiSim& sim, float reference_size);
    /// How long the effect lasts from now; 0 is for ever. The time since it began goes on.
    void SetTime(float seconds);
    /// A new light becomes the one that follows the bolts; one made before stays, unlit by them.
    void AddLight();
    void RemoveLight();
    /// Null when the template makes no scene node.
    void AddSound(const FcString& request);
    void RemoveSound();

    FcLightNode* Light() const { return m_p_light; }
    FiSceneNode* Sound() const { return m_p_sound; }
    float Elapsed() const { return m_elapsed; }
    float Duration() const { return m_duration; }
    /// Null without an emitter or without the right dynamics.
    icDisruptorDynamics* Dynamics() const;

    void Prepare() override;
    void Build(FcSceneGraph& graph) override;

private:
    FiSceneNode* m_p_sound = nullptr;  ///< A child.
    float m_elapsed = 0;               ///< Seconds.
    float m_duration = 0;
    FcLightNode* m_p_light = nullptr;  ///< A child.
};
