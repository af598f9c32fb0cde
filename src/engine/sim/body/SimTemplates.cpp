// Building sims, and the subsims on them, from templates.

#include "engine/graphics/loader/AvatarLoader.h"
#include "engine/graphics/loader/Scene.h"
#include "engine/graphics/scene/SceneNode.h"
#include "engine/sim/body/Errors.h"
#include "engine/sim/body/PrototypeCache.h"
#include "engine/sim/body/Sim.h"
#include "engine/sim/body/SimSession.h"
#include "engine/sim/body/Subsim.h"
#include "engine/sim/body/TemplateReader.h"
#include "engine/utils/diagnostics/StatisticRegistry.h"
#include "engine/utils/diagnostics/StatisticTimer.h"
#include "engine/utils/diagnostics/Trace.h"

namespace {

constexpr FcTemplateReader::sErrors kErrors{SimError::kSimTemplateNotFound, SimError::kNotASimClass,
                                            SimError::kSimNotCreated};

/// A child or a subsim, as a template lists it.
struct sPart {
    FcString request;
    FcString null_name;
};

/// The list ends at the first empty request.
FcArray<sPart> ListedParts(const FcINIFile& file, const FcString& section) {
    FcArray<sPart> parts;
    for (const FcString& request : file.StringKeys(section, "template")) {
        if (request.IsEmpty())
            break;
        // Count is read before the part is added, so requests and nulls pair up by place from 0:
        // the third request, with two parts already listed, takes null 2.
        parts.Add({request, file.NumberedString(section, "null", parts.Count())});
    }
    return parts;
}

/// Where a null of a setup scene stands at the start.
std::optional<FcMotionTrack::sFrame> PoseOfNull(const FcScene& scene, const FcString& name) {
    // An empty name and an unknown one both give nullopt. A caller to whom the difference matters,
    // such as LoadChildren, must test the name itself.
    const FcScene::sNull* element = name.IsEmpty() ? nullptr : scene.FindElement(name);
    return element ? std::optional(element->motion.GetFrame(0)) : std::nullopt;
}

}  // namespace

bool FiSim::m_load_avatars = true;

// A machine that hosts a session loads no avatars. The answer can change while prototypes are
// cached, which is why sims made without their avatar are marked kAvatarPending.
bool FiSim::LoadAvatars() {
    return m_load_avatars && !FtSimSession::Current().is_server;
}

FcPrototypeCache<FiSim>& FiSim::Prototypes() {
    // Built on first use, so it is ready however early a caller comes. A prototype may have
    // children attached, hence DeleteTree and not a plain delete.
    static FcPrototypeCache<FiSim> prototypes(DoCreate, DeleteTree);
    return prototypes;
}

void FiSim::CreateCache() {
    Prototypes().Open();
}

void FiSim::DestroyCache() {
    Prototypes().Close();
}

bool FiSim::IsPrototype() const {
    // The cache holds whole trees by their root, so a child anywhere in a prototype counts as part
    // of one.
    return Prototypes().Holds(Root());
}

// While the cache is open, the template is loaded once and each request gets a clone of the
// prototype. While it is closed, each request loads the template anew. Either way the result is
// null if the template cannot be made into a sim.
std::unique_ptr<FiSim> FiSim::Create(const FcString& request) {
    static FcStatisticTimer timer("Sim creation", FcStatisticRegistry::Instance().LoadTimer());
    const FcScopedTimer timing(timer);

    if (!Prototypes().IsOpen())
        return DoCreate(request);
    const FiSim* prototype = Prototype(request);
    return prototype ? FClone(*prototype) : nullptr;
}

const FiSim* FiSim::Prototype(const FcString& request) {
    if (const FiSim* cached = Prototypes().Find(request)) {
        // A prototype loaded while avatars were off would hand its bare state on to its clones.
        // Once avatars are allowed it is retired, and the template is loaded again below.
        if (!cached->IsSimFlagSet(kAvatarPending) || !LoadAvatars())
            return cached;
        Prototypes().Retire(request);
    }
    return Preload(request);
}

const FiSim* FiSim::Preload(const FcString& request) {
    static FcStatisticTimer timer("Sim preloads", FcStatisticRegistry::Instance().LoadTimer());
    const FcScopedTimer timing(timer);
    return Prototypes().Preload(request);
}

std::unique_ptr<FiSim> FiSim::DoCreate(const FcString& request) {
    static FcStatisticTimer timer("Sim load", FcStatisticRegistry::Instance().LoadTimer());
    const FcScopedTimer timing(timer);

    FcTemplateReader reader(request);
    std::unique_ptr<FiSim> sim = reader.Instantiate<FiSim>(kErrors);
    if (!sim)
        return nullptr;
    sim->SetTemplateName(request);
    if (!sim->Load(reader.File())) {
        // Load may fail after some children were attached, so the whole tree has to go. Releasing
        // the pointer also leaves it null, which is what the caller then gets.
        DeleteTree(sim.release());
        FDebugTraceEngine(kTraceWarning, "Template \"%s\" lacks a part: nothing is made of it\n", request.CString());
        FDebugSignalError(SimError::kSimNotLoaded);
    }
    return sim;
}

bool FiSim::Load(const FcINIFile& file) {
    FcTemplateReader::LoadProperties(*this, file);
    // Each setter is given the field's own value, for the sake of what it derives from it. A mass
    // of 4 gives an inverse of 0.25, and a mass of 0 gives 0, which makes the sim immovable.
    SetMass(m_mass);
    SetMomentOfInertia(m_moment_of_inertia);
    SetRadius(m_radius);

    // The name is kept because SetSubsim loads the scene again to place a replacement.
    m_setup_scene_name = file.String("SetupScene", "name");
    FcScene scene;
    if (!m_setup_scene_name.IsEmpty() && !scene.Load(m_setup_scene_name))
        return false;
    // A missing avatar or a child that cannot be placed fails the whole sim. Subsims come last and
    // cannot fail it.
    if (!LoadAvatar(file) || !LoadChildren(file, scene))
        return false;
    LoadSubsims(file, scene);
    return true;
}

// False only if an avatar was wanted now and could not be loaded. Having none, or putting it off,
// counts as success.
bool FiSim::LoadAvatar(const FcINIFile& file) {
    const FcString name = FcTemplateReader::AvatarName(file);
    if (name.IsEmpty())
        return true;
    if (!LoadAvatars()) {
        SetSimFlag(kAvatarPending);
        return true;
    }

    FcAvatarLoader loader;
    std::unique_ptr<FiSceneNode> avatar = file.Boolean("Avatar", "bump_map")
                                              ? loader.LoadBumpMap(name, false, false, true)
                                              : loader.Load(name, false, false, true);
    if (!avatar)
        return false;
    AttachAvatar(std::move(avatar));
    return true;
}

bool FiSim::LoadChildren(const FcINIFile& file, const FcScene& scene) {
    for (const sPart& part : ListedParts(file, "Children")) {
        FiSim* child = Create(part.request).release();
        if (!child)
            continue;
        // A child without a null name takes the default frame. One that names a null which the
        // scene lacks gets no pose, and that fails the load.
        const auto pose = part.null_name.IsEmpty() ? FcMotionTrack::sFrame() : PoseOfNull(scene, part.null_name);
        if (!pose) {
            // The child is not attached yet, so the clean-up in DoCreate would not reach it.
            DeleteTree(child);
            return false;
        }
        AttachChild(child, pose->position, pose->orientation);
    }
    return true;
}

// Unlike a child, a subsim whose null is missing is still added, with the pose that it already
// has.
void FiSim::LoadSubsims(const FcINIFile& file, const FcScene& scene) {
    for (const sPart& part : ListedParts(file, "Subsims")) {
        FcSubsim* subsim = FcSubsim::Create(part.request).release();
        PlaceSubsimAtNull(subsim, scene, part.null_name);
        AddSubsim(subsim);
    }
}

void FiSim::PlaceSubsimAtNull(FcSubsim* subsim, const FcScene& scene, const FcString& null_name) const {
    if (const auto pose = PoseOfNull(scene, null_name); pose && subsim) {
        subsim->SetPosition(pose->position);
        subsim->SetOrientation(pose->orientation);
    }
}

bool FiSim::SetSubsim(uint32_t index, const FcString& request, const FcString& null_name) {
    // An index equal to the count appends. With three subsims, 0 to 2 replace, 3 adds a fourth,
    // and 4 is refused before anything is created.
    FcSubsim* subsim = index <= m_subsims.Count() ? FcSubsim::Create(request).release() : nullptr;
    if (!subsim)
        return false;
    if (FcScene scene; !null_name.IsEmpty() && !m_setup_scene_name.IsEmpty() && scene.Load(m_setup_scene_name))
        PlaceSubsimAtNull(subsim, scene, null_name);

    if (index >= m_subsims.Count()) {
        AddSubsim(subsim);
        return true;
    }

    // An override may reorder the subsims on hearing of the change, so the place is looked up again.
    FcSubsim* replaced = m_subsims[index];
    // The old subsim is still whole and in its place while the sim hears of its going. It is
    // deleted only once the list no longer points to it.
    OnDetachSubsim(*replaced);
    std::ranges::replace(m_subsims, replaced, subsim);
    delete replaced;
    // The link is made first, so that OnAttachSubsim is given a subsim that knows its sim.
    subsim->SetSim(this);
    OnAttachSubsim(*subsim);
    return true;
}
