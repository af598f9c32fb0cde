#include "game/world/effects/ElectricEffectAvatar.h"

#include "engine/graphics/nodes/LightNode.h"
#include "engine/graphics/nodes/ModelNode.h"
#include "engine/graphics/particles/ParticleDraw.h"
#include "engine/sim/body/Sim.h"
#include "engine/utils/native/Time.h"
#include "game/world/effects/DisruptorDynamics.h"

ZELK_REGISTER(icElectricEffectAvatar);

namespace {

/// Every model node under the node, with its model.
void FindModels(const FiSceneNode& node, std::vector<const FcModelNode*>& found) {
    if (const auto* model = FCast<FcModelNode>(&node); model && model->Model())
        found.push_back(model);
    for (const FiSceneNode* child : node.ChildNodes())
        FindModels(*child, found);
}

}  // namespace

icElectricEffectAvatar::icElectricEffectAvatar() {
    AddLight();
}

icElectricEffectAvatar::icElectricEffectAvatar(const icElectricEffectAvatar& other)
    : FcParticleEmitterNode(other), m_duration(other.m_duration) {
    AddLight();
}

icElectricEffectAvatar::~icElectricEffectAvatar() {
    if (m_p_light) {
        m_p_light->Enable(false);
        delete std::exchange(m_p_light, nullptr);
    }
    RemoveSound();
}

std::unique_ptr<FcObject> icElectricEffectAvatar::Clone() const {
    return std::make_unique<icElectricEffectAvatar>(*this);
}

icDisruptorDynamics* icElectricEffectAvatar::Dynamics() const {
    return Emitter() ? FCast<icDisruptorDynamics>(Emitter()->Dynamics()) : nullptr;
}

void icElectricEffectAvatar::FitToSim(const FiSim& sim, float reference_size) {
    const FiSceneNode* avatar = sim.Avatar();
    icDisruptorDynamics* dynamics = Dynamics();
    if (!avatar || !dynamics)
        return;

    // From the world into the avatar's frame.
    const FcMatrix3x3 inverse = avatar->Orientation().Inverse();
    FcVector position;
    avatar->FindWorldPosition(position);
    const FcMatrix4x4 into_avatar(-position * inverse, inverse);
    std::vector<const FcModelNode*> models;
    FindModels(*avatar, models);
    for (const FcModelNode* model : models) {
        if (!model->Model()->Surfaces().IsEmpty())
            dynamics->AddModel(*model->Model(), model->WorldTransform() * into_avatar, sim.Radius());
    }
    SetScale({std::max(sim.Radius() / reference_size, 1.0f), 1, 1});
}

void icElectricEffectAvatar::SetTime(float seconds) {
    m_duration = seconds;
    if (FiParticleEmitter* emitter = Emitter())
        emitter->SetTime(seconds);
}

void icElectricEffectAvatar::AddLight() {
    auto light = std::make_unique<FcLightNode>();
    light->SetType(FcRenderTypes::LT_Point);
    light->SetColour(FcColour::Black());
    FcEnvelope intensity;
    intensity.AddKeyframe(0, 10, false);
    light->SetIntensity(intensity);
    m_p_light = Adopt(std::move(light));
}

void icElectricEffectAvatar::RemoveLight() {
    delete std::exchange(m_p_light, nullptr);
}

void icElectricEffectAvatar::AddSound(const FcString& request) {
    auto sound = FCast<FiSceneNode>(FcObject::Create(request));
    if (!sound) {
        m_p_sound = nullptr;
        return;
    }
    sound->AddChannel(kSoundChannel, 0.5f);
    m_p_sound = Adopt(std::move(sound));
}

void icElectricEffectAvatar::RemoveSound() {
    FiSceneNode* sound = std::exchange(m_p_sound, nullptr);
    if (!sound)
        return;
    RemoveChild(sound);
    // The parent keeps the sound, so that it can fade out.
    if (FcTree* parent = Parent()) {
        parent->AddChild(sound);
        sound->SetChannelValue(kSoundChannel, 0);
    } else {
        delete sound;
    }
}

void icElectricEffectAvatar::Prepare() {
    m_elapsed += FnTimeWin32::GameDeltaTimeSeconds();
    if (m_p_sound)
        m_p_sound->SetChannelValue(kSoundChannel, 0.5f);
    PrepareEffect();
}

void icElectricEffectAvatar::Build(FcSceneGraph& graph) {
    if (m_p_light) {
        if (m_duration != 0 && m_elapsed >= m_duration) {
            m_p_light->Enable(false);
        } else if (icDisruptorDynamics* dynamics = Dynamics()) {
            // The light jumps to another bolt every frame, and so flickers over the whole effect.
            if (const FiParticleDraw* draw = Emitter()->Draw())
                m_p_light->SetColour(draw->Colour());
            m_p_light->SetRange(WorldRadius() * 0.25f);
            m_p_light->SetTransform(dynamics->NextLightPosition(), FcMatrix3x3());
        }
    }
    FcParticleEmitterNode::Build(graph);
}
