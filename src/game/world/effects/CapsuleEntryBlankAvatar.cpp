/*
 * Draws the glow that a sim flies through and works out when it has passed. Progress, the squared
 * distance from the entry point over the squared length, places the blank, picks its brightness
 * and tells Update when the sim is through. SetState begins a phase by taking the entry point
 * afresh; Update performs that phase's action, which switches the clip plane and may report to the
 * capsule space. The texture and the entry sound are shared between blanks and tied to how many
 * are alive.
 */
#include "game/world/effects/CapsuleEntryBlankAvatar.h"

#include <algorithm>

#include "engine/graphics/nodes/ClipPlaneNode.h"
#include "engine/graphics/nodes/LensFlareNode.h"
#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/graphics/scene/SceneGraph.h"
#include "engine/sim/body/Sim.h"
#include "engine/sim/world/World.h"
#include "engine/utils/maths/Random.h"
#include "game/pilots/player/PlayerPilot.h"
#include "game/sims/base/ThrusterSim.h"
#include "game/sims/objects/Waypoints.h"
#include "game/sims/ship/Ship.h"
#include "game/world/cluster/CapsuleSpace.h"
#include "game/world/effects/EffectTexture.h"
#include "game/world/effects/FFEffects.h"
#include "game/world/effects/LDAAvatar.h"

ZELK_REGISTER(icCapsuleEntryBlankAvatar, StaticProperty("sound_url", &m_sound_url),
              StaticProperty("sound_tunnel_url", &m_sound_tunnel_url), StaticProperty("feedback_url", &m_feedback_url),
              StaticProperty("flash_time", &m_flash_time));

// Each constructor raises this through TakeResources and the destructor lowers it, so a new
// constructor must call TakeResources too.
uint32_t icCapsuleEntryBlankAvatar::m_live_count = 0;

namespace {

using Engine = FcGraphicsEngine;

icEffectTexture& Texture() {
    static icEffectTexture texture("texture:/images/sfx/capsule_jump", "", Engine::TT_Colour, Engine::TQ_High, false);
    return texture;
}

/// The sound that each blank plays as it appears; the first blank makes it.
std::unique_ptr<FiSceneNode>& EntrySound() {
    static std::unique_ptr<FiSceneNode> sound;
    return sound;
}

const Engine::sPolygonState kDiscState(Engine::C_None, Engine::B_OnePlusOne, Engine::ZT_Less, false, false,
                                       {nullptr, Engine::TA_Clamp, Engine::TA_Tile, Engine::TF_Linear});

void PlayEntryFeedback() {
    if (const icFFEffects* effects = icFFEffects::Instance())
        if (FcForceFeedback* entry = effects->Effect(icFFEffects::CapsuleEntry))
            entry->Play(1, 1.0f, {});
}

}  // namespace

icCapsuleEntryBlankAvatar::icCapsuleEntryBlankAvatar() {
    SetRadius(1);
    SetRenderPosition(kRenderPosition);
    TakeResources();
}

icCapsuleEntryBlankAvatar::icCapsuleEntryBlankAvatar(FiSim* sim) : m_p_sim(sim) {
    SetRenderPosition(kRenderPosition);
    TakeResources();
    SetRadius(sim ? sim->Radius() : 1);
    MakeFlare();
    // Only what flies knows its proportions; anything else is taken as a ball.
    const float size = sim ? 2 * sim->BoundsRadius() : 0;
    m_width = m_height = m_length = size;
    if (const auto* flier = FCast<iiThrusterSim>(sim)) {
        m_width = flier->Width();
        m_height = flier->Height();
        // The length is never less than the bounding diameter: a radius of 40 gives 80, so a
        // reported length of 60 becomes 80, while width and height are taken as they are.
        m_length = std::max(flier->Length(), size);
    }
    FollowSim();
    const icPlayerPilot* pilot = icPlayerPilot::Instance();
    m_player = sim && pilot && pilot->Ship() && static_cast<const FiSim*>(pilot->Ship()) == sim;
    // The flash uses the sizes and the entry point, so it is made after both are set.
    MakeFlash();
}

icCapsuleEntryBlankAvatar::icCapsuleEntryBlankAvatar(const icCapsuleEntryBlankAvatar& other)
    : FiSceneNode(other),
      m_p_sim(other.m_p_sim),
      m_p_world(other.m_p_world),
      m_entry_point(other.m_entry_point),
      m_width(other.m_width),
      m_height(other.m_height),
      m_length(other.m_length),
      m_player(other.m_player) {
    SetRadius(1);
    TakeResources();
    if (other.m_p_flare)
        m_p_flare = FClone(*other.m_p_flare);
}

icCapsuleEntryBlankAvatar::~icCapsuleEntryBlankAvatar() {
    Texture().Release();
    if (--m_live_count == 0)
        EntrySound().reset();
}

std::unique_ptr<FcObject> icCapsuleEntryBlankAvatar::Clone() const {
    return std::make_unique<icCapsuleEntryBlankAvatar>(*this);
}

void icCapsuleEntryBlankAvatar::TakeResources() {
    Texture().Acquire();
    // If no sound node can be made, the pointer stays null and PlaySound adds nothing.
    if (m_live_count++ == 0)
        EntrySound() = FCast<FiSceneNode>(FcObject::Create(m_sound_url));
}

void icCapsuleEntryBlankAvatar::MakeFlare() {
    m_p_flare = std::make_unique<FcLensFlareNode>();
    m_p_flare->SetStyle(FcLensFlareNode::eStyle::Star);
    m_p_flare->SetOptions(11);
    m_p_flare->SetColour(FcColour::White());
    // Render passes progress in as the flare's time, so these keys run over progress rather than
    // seconds. The closing key falls on the first step past 1.
    FcEnvelope intensity;
    float t = 0;
    for (; t <= 1.0f; t += 0.1f)
        intensity.AddKeyframe(t, FnRandom::Uniform(0.8f, 1.2f), true);
    intensity.AddKeyframe(t, 0, false);
    m_p_flare->SetIntensity(intensity);
    m_p_flare->SetNominalDistance(100);
    m_p_flare->SetAnamorphicDistortion(5);
}

FiSim* icCapsuleEntryBlankAvatar::MakeFlash() const {
    FcWorld* world = m_p_sim ? m_p_sim->World() : nullptr;
    // A flash time of zero or less turns flashes off, and without a world there is nowhere to put
    // one.
    if (!(m_flash_time > 0) || !world)
        return nullptr;
    auto flash = std::make_unique<icTimedWaypoint>();
    flash->SetLifetime(m_flash_time);
    flash->SetMass(m_p_sim->Mass());
    flash->SetVelocity(-m_p_sim->Velocity());
    flash->SetSensorType(iiSim::eSensorType(0));
    flash->SetIndestructible(true);
    flash->ClearSimFlag(FcFlags{FiSim::kKeepWhenUninteresting | FiSim::kCreateOnServer});

    auto flare = std::make_unique<FcLensFlareNode>();
    flare->SetStyle(FcLensFlareNode::eStyle::Star);
    flare->SetOptions(kFlashFlareOptions);
    flare->SetColour(kFlashColour);
    const float size = std::max(m_width, m_height);
    flare->SetScale({size, size, size});
    // It swells to full in the first third of its life and dies away over the rest.
    FcEnvelope intensity;
    intensity.AddKeyframe(0, 0, true);
    intensity.AddKeyframe(m_flash_time / 3, 1.0f, true);
    intensity.AddKeyframe(m_flash_time, 0, false);
    flare->SetIntensity(intensity);
    flare->SetNominalDistance(100);
    flash->AttachAvatar(std::move(flare));

    // Ownership passes to the world in the next statement, so a plain pointer is kept for placing
    // the flash and for the caller.
    FiSim* placed = flash.get();
    world->AddSim(flash.release());
    // One length ahead of where the sim went in, along its nose.
    FcMatrix3x3 axes;
    axes.SetRotation(m_p_sim->Orientation());
    // For a length of 80 the flash stands 80 units along the nose axis, which is where a sim
    // flying straight ahead reaches progress 1.
    placed->SetPosition(m_entry_point + FcDoubleVector(axes.Row(2) * m_length));
    return placed;
}

void icCapsuleEntryBlankAvatar::Announce(FiSceneNode& avatar) const {
    if (m_player)
        PlayEntryFeedback();
    PlaySound(avatar);
}

void icCapsuleEntryBlankAvatar::PlaySound(FiSceneNode& avatar) const {
    if (const std::unique_ptr<FiSceneNode>& sound = EntrySound())
        avatar.Adopt(FClone(*sound));
}

void icCapsuleEntryBlankAvatar::FollowSim() {
    // Positions in two worlds cannot be compared, so a change of world takes a new entry point and
    // progress falls back to 0.
    if (m_p_sim && m_p_sim->World() != m_p_world) {
        m_entry_point = m_p_sim->Position();
        m_p_world = m_p_sim->World();
    }
}

double icCapsuleEntryBlankAvatar::Progress() {
    FollowSim();
    // Without a sim or a length there is nothing to measure or divide by, and the blank stays at
    // its start.
    if (!m_p_sim || !(m_length > 0))
        return 0;
    const double length = m_length;
    // The ratio is squared, so it does not grow evenly: with a length of 80, 40 units travelled
    // give 0.25 and 80 give 1. Direction is lost, so moving backwards counts as well.
    return (m_entry_point - m_p_sim->Position()).LengthSquared() / (length * length);
}

FcVector icCapsuleEntryBlankAvatar::Offset() {
    // At a length of 80 this is 40 ahead of the centre at progress 0, 20 ahead at 0.25 and 40
    // behind at 1; past 1 it keeps going back.
    return {0, 0, (0.5f - float(Progress())) * m_length};
}

FcClipPlaneNode* icCapsuleEntryBlankAvatar::Plane() const {
    const auto* effect = FCast<icCapsuleEffectNode>(ParentNode());
    return effect ? effect->ClipPlane() : nullptr;
}

void icCapsuleEntryBlankAvatar::SetState(eState state) {
    // Coming out is shown afresh, with a sound and a jolt of its own.
    if (m_state != eState::Emerging && state == eState::Emerging) {
        if (m_player)
            PlayEntryFeedback();
        if (const FcClipPlaneNode* plane = Plane(); plane && plane->FirstChildNode())
            PlaySound(*plane->FirstChildNode());
        MakeFlash();
    }
    m_state = state;
    if (m_p_sim)
        m_entry_point = m_p_sim->Position();
    // This acts at once only if the last phase's action was still open; with m_done set, Update
    // returns early. Clearing the flag afterwards lets the new phase act on the next call.
    Update(0);
    m_done = false;
}

void icCapsuleEntryBlankAvatar::Update(float seconds) {
    // Progress is read before the early return, so a change of world is noticed even when the
    // phase is done.
    const double progress = Progress();
    if (m_done)
        return;
    FcClipPlaneNode* plane = Plane();
    switch (m_state) {
        case eState::Finished:
            if (plane)
                plane->Enable(false);
            m_done = true;
            break;
        case eState::Emerging:
            if (plane)
                plane->Enable(true);
            if (icCapsuleSpace* space = icCapsuleSpace::Instance())
                space->OnEffectExit();
            m_done = true;
            break;
        case eState::Entering:
            if (progress <= 1)
                return;
            // The timer runs only once the sim is through. With frames of 0.5 seconds, the third
            // brings the player's wait to 1.5, which is not yet enough, and the fourth goes on.
            // Other sims do not wait.
            m_timer += seconds;
            if (m_player && m_timer <= kPlayerEntryWait)
                return;
            // The capsule space may not be ready to take the player yet; the blank then stays as it is.
            if (icCapsuleSpace* space = icCapsuleSpace::Instance(); space && space->OnEffectEnter()) {
                if (plane)
                    plane->Enable(false);
                SetState(eState::Finished);
            }
            // SetState leaves the flag cleared, so it has to be set after that call. A refusal
            // sets it too: the capsule space is asked once, and not again until the next SetState.
            m_done = true;
            break;
    }
}

void icCapsuleEntryBlankAvatar::Prepare() {
    SetPosition(Offset());
    FiSceneNode::Prepare();
}

void icCapsuleEntryBlankAvatar::Build(FcSceneGraph& graph) {
    if (m_state == eState::Finished)
        return;
    graph.PushOntoDisplayList(this);
    FiSceneNode::Build(graph);
}

void icCapsuleEntryBlankAvatar::Render(FcGraphicsEngine& engine) {
    const float size = std::max(m_width, m_height);
    const auto progress = float(Progress());
    const float brightness = m_brightness.GetValue(std::abs(progress));
    FcMatrix4x4 transform;
    FindWorldTransform(transform);
    engine.SetTransform(transform);

    if (m_p_flare) {
        const float flare_size = size / 128;
        // The flare is held by this class and is not a child node, so it is given the world
        // transform by hand and drawn from here.
        m_p_flare->SetTransform(transform.Translation(), transform.GetRotation(), {flare_size, flare_size, flare_size});
        m_p_flare->MarkTransformDirty();
        m_p_flare->SetOptions(11);
        m_p_flare->SetAnamorphicDistortion(brightness * 5);
        m_p_flare->SetTime(progress);
        m_p_flare->SetColour({0.3f, 0.3f, 0.3f});
        m_p_flare->Render(engine);
    }

    const FcLensFlareNode::sStyleTexture style =
        FcLensFlareNode::GetStyleTexture(FcLensFlareNode::eStyle::ManyPointedStar);
    engine.SetZTest(Engine::ZT_LessEqual);
    engine.SetBlend(Engine::B_OnePlusOne);
    engine.SetTextureImage(style.image);
    engine.SetColour(FcColour::White());
    // This is half the quad's side: a size of 30 at brightness 0.8 gives 240, and brightness 0
    // shrinks the quad to a point.
    const float h = brightness * size * 10;
    const auto corner = [&](uint32_t index, float x, float y) {
        engine.SetTexCoord(style.corners[index].u, style.corners[index].v);
        engine.AddVertex(x, y, 0);
    };
    engine.Begin(Engine::PT_TriangleStrip);
    corner(0, h, h);
    corner(1, -h, h);
    corner(3, h, -h);
    corner(2, -h, -h);
    engine.End();

    engine.SetColour(FcColour::White());
    // This state brings a null image and a blend of its own, so the texture and the blend are set
    // after it.
    engine.SetPolygonState(kDiscState);
    engine.SetZWrite(false);
    engine.SetTextureImage(Texture().Image());
    engine.SetBlend(Engine::B_AlphaPlusOne);
    engine.SetTransform(transform);
    // The second argument runs from 0.5 at progress 0 to 1 at progress 1.
    icLDAAvatar::DrawGlowDisc(engine, (progress + 1) / 2, brightness * size * 2.5f);
}
