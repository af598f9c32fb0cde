/*
 * Runs an electric effect as an emitter node with a light and a sound as children. FitToSim feeds
 * the sim's model edges to the dynamics; after that Prepare advances the clock and refreshes the
 * sound channel, while Build moves the light to the next bolt position or switches it off once the
 * duration has passed. The light and sound pointers refer to children in the tree, so code that
 * deletes or moves either child must clear its pointer too.
 */
#include "game/world/effects/ElectricEffectAvatar.h"

#include "engine/graphics/model/Model.h"
#include "engine/graphics/nodes/LightNode.h"
#include "engine/graphics/particles/ParticleDraw.h"
#include "engine/sim/body/Sim.h"
#include "engine/utils/native/Time.h"
#include "game/sims/base/Sim.h"
#include "game/world/effects/DisruptorDynamics.h"

ZELK_REGISTER(icElectricEffectAvatar);

icElectricEffectAvatar::icElectricEffectAvatar() {
    AddLight();
}

icElectricEffectAvatar::icElectricEffectAvatar(const icElectricEffectAvatar& other)
    : FcParticleEmitterNode(other), m_duration(other.m_duration) {
    // The copied tree holds copies of the original's light and sound, which would go on unlit and unheard of.
    FiSceneNode* copy = FirstChildNode();
    // The two child lists are walked in step, which relies on the copied tree keeping the
    // original's child order. The next sibling is read before the delete, because the link cannot
    // be read from a deleted node.
    for (const FiSceneNode* child = other.FirstChildNode(); child && copy; child = child->NextSiblingNode()) {
        FiSceneNode* next = copy->NextSiblingNode();
        if (child == other.m_p_light || child == other.m_p_sound)
            delete copy;
        copy = next;
    }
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
    // A world point p becomes (p - position) * inverse. Multiplied out, that is p * inverse plus
    // the translation -position * inverse passed here.
    const FcMatrix4x4 into_avatar(-position * inverse, inverse);
    FcCompactArray<iiSim::sModelData> models;
    iiSim::FindModels(*avatar, models);
    for (const iiSim::sModelData& record : models) {
        if (!record.model->Surfaces().IsEmpty())
            dynamics->AddModel(*record.model, record.transform * into_avatar, sim.Radius());
    }
    // Only x carries the ratio, and it never shrinks the node: with a reference size of 100, a
    // radius of 300 gives 3, while a radius of 50 gives 0.5, which is raised to 1.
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
    // Black until Build copies the colour of the emitter's draw object.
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
    // The pointer is cleared first, so a second call, such as the destructor's after an explicit
    // removal, does nothing.
    FiSceneNode* sound = std::exchange(m_p_sound, nullptr);
    if (!sound)
        return;
    // The sound must leave this node before it joins the parent, or it would still belong to a
    // tree that may be about to be destroyed.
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
        // A duration of 0 skips this test and the light runs on. With a duration of 5, the light
        // goes off in the first Build at which the elapsed time is 5 or more. Below, a non-null
        // Dynamics also proves that Emitter is not null, so the emitter is used without a test of
        // its own.
        if (m_duration != 0 && m_elapsed >= m_duration) {
            m_p_light->Enable(false);
        } else if (icDisruptorDynamics* dynamics = Dynamics()) {
            // The light jumps to another bolt every frame, and so flickers over the whole effect.
            if (const FiParticleDraw* draw = Emitter()->Draw())
                m_p_light->SetColour(draw->Colour());
            // Taken anew in each Build, so the range follows changes in the node's size.
            m_p_light->SetRange(WorldRadius() * 0.25f);
            m_p_light->SetTransform(dynamics->NextLightPosition(), FcMatrix3x3());
        }
    }
    FcParticleEmitterNode::Build(graph);
}
