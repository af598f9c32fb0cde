/*
 * Builds subsims from templates and keeps each one's pose relative to the sim that carries it.
 * Create clones a cached prototype while the cache is open, and otherwise goes through DoCreate
 * and Load each time. A change of position or orientation is passed on to the avatar, if there is
 * one, and the world pose is worked out from the sim's on request. SetSim makes and breaks the
 * link to the sim and calls the attach and detach hooks around it.
 */
#include "engine/sim/body/Subsim.h"

#include "engine/graphics/loader/AvatarLoader.h"
#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/graphics/scene/SceneNode.h"
#include "engine/sim/body/Errors.h"
#include "engine/sim/body/PrototypeCache.h"
#include "engine/sim/body/Sim.h"
#include "engine/sim/body/TemplateReader.h"
#include "engine/utils/archive/MathsArchive.h"
#include "engine/utils/diagnostics/StatisticRegistry.h"
#include "engine/utils/diagnostics/StatisticTimer.h"
#include "engine/utils/diagnostics/Trace.h"

ZELK_REGISTER(FcSubsim);

namespace {

constexpr FcTemplateReader::sErrors kErrors{SimError::kSubsimTemplateNotFound, SimError::kNotASubsimClass,
                                            SimError::kSubsimNotCreated};

/// As a share of the sim's radius.
constexpr float kDebugAxisLength = 0.25f;

// The line starts at the origin of the engine's current transform, so the caller must set that
// first.
void DrawAxis(FcGraphicsEngine& engine, const FcVector& end, const FcColour& colour) {
    engine.SetColour(colour);
    engine.Begin(FcGraphicsEngine::PT_Lines);
    engine.AddVertex(FcVector());
    engine.AddVertex(end);
    engine.End();
}

}  // namespace

FcPrototypeCache<FcSubsim>& FcSubsim::Prototypes() {
    // A subsim is deleted on its own, as it has no tree of children to take along.
    static FcPrototypeCache<FcSubsim> prototypes(DoCreate, [](FcSubsim* subsim) { delete subsim; });
    return prototypes;
}

void FcSubsim::CreateCache() {
    Prototypes().Open();
}

void FcSubsim::DestroyCache() {
    Prototypes().Close();
}

std::unique_ptr<FcSubsim> FcSubsim::Create(const FcString& request) {
    if (!Prototypes().IsOpen())
        return DoCreate(request);
    const FcSubsim* prototype = Prototype(request);
    return prototype ? FClone(*prototype) : nullptr;
}

const FcSubsim* FcSubsim::Prototype(const FcString& request) {
    if (const FcSubsim* cached = Prototypes().Find(request)) {
        // A prototype that went without its avatar serves only as long as avatars are off. After
        // that it is loaded anew, or its clones would stay bare.
        if (!cached->m_avatar_pending || !FiSim::LoadAvatars())
            return cached;
        Prototypes().Retire(request);
    }
    return Preload(request);
}

const FcSubsim* FcSubsim::Preload(const FcString& request) {
    return Prototypes().Preload(request);
}

std::unique_ptr<FcSubsim> FcSubsim::DoCreate(const FcString& request) {
    static FcStatisticTimer timer("Subsim load", FcStatisticRegistry::Instance().LoadTimer());
    const FcScopedTimer timing(timer);

    FcTemplateReader reader(request);
    std::unique_ptr<FcSubsim> subsim = reader.Instantiate<FcSubsim>(kErrors);
    if (!subsim)
        return nullptr;
    subsim->SetTemplateName(request);
    if (!subsim->Load(reader.File())) {
        subsim.reset();
        FDebugSignalError(SimError::kSubsimNotLoaded);
    }
    return subsim;
}

// The sim passed in is not kept. The link is made by SetSim, which also calls OnAttach.
FcSubsim::FcSubsim(FiSim*) {}

// The link to the sim is not copied, so a clone belongs to no sim until SetSim is called.
FcSubsim::FcSubsim(const FcSubsim& other)
    : FcObject(other),
      m_avatar_pending(other.m_avatar_pending),
      m_position(other.m_position),
      m_orientation(other.m_orientation),
      m_template_name(other.m_template_name) {
    // Each clone gets an avatar of its own, and none at all on a machine that does not load them.
    if (other.m_p_avatar && FiSim::LoadAvatars())
        AttachAvatar(FClone(*other.m_p_avatar));
}

FcSubsim::~FcSubsim() = default;

std::unique_ptr<FcObject> FcSubsim::Clone() const {
    return std::make_unique<FcSubsim>(*this);
}

void FcSubsim::Serialise(FcArchive& archive) {
    Super::Serialise(archive);
    // The order of these values is the archive's format, for reading as well as writing.
    archive << m_position << m_orientation << m_p_sim;
}

bool FcSubsim::Load(const FcINIFile& file) {
    FcTemplateReader::LoadProperties(*this, file);

    const FcString avatar_name = FcTemplateReader::AvatarName(file);
    if (avatar_name.IsEmpty())
        return true;
    // A subsim whose avatar cannot be loaded is still made, whereas FiSim::LoadAvatar fails the
    // sim in that case.
    if (FiSim::LoadAvatars())
        AttachAvatar(FcAvatarLoader().Load(avatar_name, false, false, true));
    else
        m_avatar_pending = true;
    return true;
}

// Setting the same sim again does nothing, so the hooks do not run twice. OnDetach is called only
// when null is passed.
void FcSubsim::SetSim(FiSim* sim) {
    if (sim == m_p_sim)
        return;
    if (sim) {
        // The pointer is set before OnAttach and cleared after OnDetach, so both hooks can reach
        // the sim through it.
        m_p_sim = sim;
        OnAttach(sim);
    } else {
        OnDetach(m_p_sim);
        m_p_sim = nullptr;
    }
}

void FcSubsim::SetPosition(const FcVector& position) {
    m_position = position;
    PlaceAvatar();
}

void FcSubsim::SetOrientation(const FcUnitQuaternion& orientation) {
    m_orientation = orientation;
    PlaceAvatar();
}

FcDoubleVector FcSubsim::WorldPosition() const {
    // Without a sim, the local pose is taken as the world pose.
    return m_p_sim ? m_p_sim->PointToWorld(m_position) : FcDoubleVector(m_position);
}

FcUnitQuaternion FcSubsim::WorldOrientation() const {
    // The sim's orientation stands on the left, which matches how FiSim::SetOrientation takes a
    // child's orientation out of its parent's.
    return m_p_sim ? m_p_sim->Orientation() * m_orientation : m_orientation;
}

void FcSubsim::AttachAvatar(std::unique_ptr<FiSceneNode> avatar) {
    DetachAvatar().release();
    m_p_avatar = std::move(avatar);
    PlaceAvatar();
}

std::unique_ptr<FiSceneNode> FcSubsim::DetachAvatar() {
    if (m_p_avatar)
        m_p_avatar->SetAutoDelete(true);
    return m_p_avatar.Take();
}

void FcSubsim::PlaceAvatar() {
    // Does nothing without an avatar, so the pose may be set first. AttachAvatar calls this again
    // to catch up.
    if (m_p_avatar)
        m_p_avatar->SetTransform(m_position, m_orientation);
}

// Draws the subsim's axes where the sim's avatar stands in the scene, so a sim without an avatar
// shows none.
void FcSubsim::DebugRender() {
    const FiSceneNode* sim_avatar = m_p_sim ? m_p_sim->Avatar() : nullptr;
    if (!sim_avatar)
        return;
    FcVector sim_position;
    FcMatrix3x3 sim_orientation;
    sim_avatar->FindWorldPosition(sim_position);
    sim_avatar->FindWorldOrientation(sim_orientation);

    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    // Vectors multiply matrices from the left here, so the subsim's own rotation comes first and
    // the sim's second, the reverse of the quaternion product in WorldOrientation.
    engine.SetTransform({sim_position + m_position * sim_orientation, FcMatrix3x3(m_orientation) * sim_orientation});
    // A sim with a radius of 40 gets axes 10 long.
    const float length = kDebugAxisLength * m_p_sim->Radius();
    DrawAxis(engine, FcVector::AxisX() * length, FcColour::Red());
    DrawAxis(engine, FcVector::AxisY() * length, FcColour::Green());
    DrawAxis(engine, FcVector::AxisZ() * length, FcColour::Blue());
}
