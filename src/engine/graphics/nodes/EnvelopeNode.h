#pragma once

#include "engine/graphics/curves/Envelope.h"
#include "engine/graphics/scene/SceneNode.h"

/// Plays an envelope, in game time, into a channel for its descendants. Until it is given a "channel" it does
/// nothing, and its descendants are not prepared either.
class FcEnvelopeNode : public FiSceneNode {
    ZELK_CLASS(FcEnvelopeNode, FiSceneNode)

public:
    FcEnvelopeNode() = default;
    /// A copy plays from the start.
    FcEnvelopeNode(const FcEnvelopeNode& other);

    std::unique_ptr<FcObject> Clone() const override;
    void OnPropertiesChanged() override { AddChannel(m_channel, 0); }

    void SetEnvelope(const FcEnvelope& envelope) { m_envelope = envelope; }

    void Prepare() override;

private:
    FcString m_channel;
    FcEnvelope m_envelope;
    float m_time = 0;  ///< Seconds.
};
