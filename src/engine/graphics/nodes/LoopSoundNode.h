#pragma once

#include "engine/graphics/nodes/SoundSettings.h"
#include "engine/graphics/scene/ChannelEvaluator.h"
#include "engine/graphics/scene/SceneNode.h"

/// Keeps a sound looping, such as the hum of an engine, for as long as it is loud enough and the listener is in
/// range. Its "volume_channel" is an expression that scales the volume.
class FcLoopSoundNode : public FiSceneNode {
    ZELK_CLASS(FcLoopSoundNode, FiSceneNode)

public:
    FcLoopSoundNode() = default;
    /// A copy has a sound of its own.
    FcLoopSoundNode(const FcLoopSoundNode& other);

    std::unique_ptr<FcObject> Clone() const override;
    void OnPropertiesChanged() override;

    void Prepare() override;
    void OnHide() override;

private:
    bool ShouldPlay(float volume) const;

    FcString m_url;
    FcSoundSettings m_settings;
    FcString m_volume_channel;
    std::unique_ptr<FiSound> m_p_sound;
    FcChannelEvaluator m_evaluator;
};
