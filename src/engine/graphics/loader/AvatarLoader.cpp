/*
 * Turns a LightWave scene into a tree of scene nodes. A load normalises the request, reads the
 * scene and walks its elements from the roots, building the children of an element before its own
 * node. An element that gives no node is replaced by a group if it has children to carry. A null
 * that names another scene starts an inner loader, linked to this one so that cycles can be found
 * and the number of scenes limited. The methods that make nodes read the request and the camera
 * and light flags from the loader, so DoLoad sets these before it builds.
 */
#include "engine/graphics/loader/AvatarLoader.h"

#include <algorithm>
#include <filesystem>

#include "engine/graphics/model/SceneCommandParser.h"
#include "engine/graphics/nodes/AnimationNode.h"
#include "engine/graphics/nodes/CameraNode.h"
#include "engine/graphics/nodes/ChannelSwitchNode.h"
#include "engine/graphics/nodes/DetailLevelNode.h"
#include "engine/graphics/nodes/DetailSwitchNode.h"
#include "engine/graphics/nodes/EnvelopeNode.h"
#include "engine/graphics/nodes/LensFlareNode.h"
#include "engine/graphics/nodes/LightNode.h"
#include "engine/graphics/nodes/ModelNode.h"
#include "engine/graphics/nodes/MotionNode.h"
#include "engine/resources/manager/ResourceManager.h"
#include "engine/utils/diagnostics/StatisticRegistry.h"
#include "engine/utils/diagnostics/StatisticTimer.h"

namespace {

using FtNode = FcAvatarLoader::FtNode;
using sLight = FcScene::sLight;

constexpr uint32_t kExtensionLength = 4;  ///< ".lwo"
/// Star filters from this number on have more than four points.
constexpr int32_t kFirstManyPointedStar = 5;

/// A long chain of scenes would exhaust the stack, and a few that each include the next many times, the memory.
constexpr uint32_t kMaxIncludeDepth = 16;
// The depth limit alone is not enough: if each scene included the next one twice, 16 levels would
// make 131070 loads.
constexpr uint32_t kMaxIncludes = 4096;

// The timer is made on first use, so it is ready for whichever load comes first.
FcStatisticTimer& LoadTimer() {
    static FcStatisticTimer timer("Avatar load", FcStatisticRegistry::Instance().LoadTimer());
    return timer;
}

template <typename Node>
std::unique_ptr<Node> MakeWith(const FcObject::FtValueMap& properties) {
    auto node = std::make_unique<Node>();
    node->SetProperties(properties);
    return node;
}

// Looks at the nodes themselves and not below them, since BuildGraph has already put deeper levels
// under a switch of their own.
bool HasDetailLevel(const std::vector<FtNode>& nodes) {
    return std::ranges::any_of(nodes, [](const FtNode& node) { return FCast<FcDetailLevelNode>(node.get()); });
}

void AdoptAll(FiSceneNode& parent, std::vector<FtNode> children) {
    for (FtNode& child : children)
        parent.Adopt(std::move(child));
}

/// Puts the nodes under a new one, which chooses between them if some are detail levels.
FtNode Wrap(std::vector<FtNode> nodes) {
    FtNode wrapper;
    // The nodes must be examined before AdoptAll moves them away.
    if (HasDetailLevel(nodes))
        wrapper = std::make_unique<FcDetailSwitchNode>();
    else
        wrapper = std::make_unique<FcSceneNode>();
    AdoptAll(*wrapper, std::move(nodes));
    return wrapper;
}

// A track with one keyframe or none is a fixed pose and needs no motion node.
bool IsAnimated(const FcMotionTrack& motion) {
    return motion.KeyframeCount() > 1;
}

FtNode MakeMotionNode(const FcMotionTrack& motion) {
    auto node = std::make_unique<FcMotionNode>();
    node->SetMotion(motion);
    return node;
}

/// The node for an element that is there only to place its children.
FtNode MakeGroup(const FcMotionTrack& motion) {
    if (IsAnimated(motion))
        return MakeMotionNode(motion);
    FtNode group = std::make_unique<FcSceneNode>();
    FPoseNode(*group, motion, 0);
    return group;
}

/// Returns the node itself, or a new parent that carries it along.
FtNode ApplyMotion(FtNode node, const FcMotionTrack& motion) {
    // An animation node takes the track itself, even one with a single keyframe. This test has to
    // come first, or an animated track would put the node under a carrier.
    if (auto* animation = FCast<FcAnimationNode>(node.get())) {
        animation->SetMotion(motion);
    } else if (IsAnimated(motion)) {
        FtNode carrier = MakeMotionNode(motion);
        carrier->Adopt(std::move(node));
        return carrier;
    } else if (FCast<FcDetailLevelNode>(node.get())) {
        // Artists lay the levels out side by side, but they all belong in one place.
        node->SetTransform({}, FcMatrix3x3());
    } else {
        FPoseNode(*node, motion, 0);
    }
    return node;
}

// The star filter wins when random streaks are set as well. Filter 4 gives Star, and filter 5
// gives ManyPointedStar.
FcLensFlareNode::eStyle FlareStyle(const sLight& light) {
    using eStyle = FcLensFlareNode::eStyle;
    if (light.flare_options & sLight::kStarFilter)
        return light.star_filter < kFirstManyPointedStar ? eStyle::Star : eStyle::ManyPointedStar;
    return light.flare_options & sLight::kRandomStreaks ? eStyle::Streaks : eStyle::Glow;
}

uint32_t FlareOptions(const sLight& light) {
    uint32_t options = FcLensFlareNode::kWhiteCentre;
    if (light.flare_options & sLight::kAnamorphicStreak)
        options |= FcLensFlareNode::kStreak;
    if (light.flare_options & sLight::kReflections)
        options |= FcLensFlareNode::kReflections;
    if (light.type == sLight::eType::Spot)
        options |= FcLensFlareNode::kSpot;
    if (light.flare_fade & sLight::kFadeWithDistance)
        options |= FcLensFlareNode::kFixedSize;
    if (light.flare_fade & sLight::kFadeWithScale)
        options |= FcLensFlareNode::kScaleFade;
    return options;
}

FtNode MakeFlare(const sLight& light) {
    auto flare = std::make_unique<FcLensFlareNode>();
    flare->SetColour(light.colour);
    flare->SetIntensity(light.flare_intensity);
    flare->SetStyle(FlareStyle(light));
    flare->SetOptions(FlareOptions(light));
    if (light.flare_options & sLight::kAnamorphicDistortion)
        flare->SetAnamorphicDistortion(light.distortion_factor);
    // This distance goes with kFixedSize, which FlareOptions sets from the same flag.
    if (light.flare_fade & sLight::kFadeWithDistance)
        flare->SetNominalDistance(light.flare_nominal_distance);
    return flare;
}

/// Sees through "." and "..", with which a scene could name itself in ever new ways.
bool IsSameScene(const FcString& a, const FcString& b) {
    // The comparison works on the text alone and needs no file: "lws:/ships/../ships/raider" is
    // the same scene as "lws:/ships/raider".
    return std::filesystem::path(a.View()).lexically_normal() == std::filesystem::path(b.View()).lexically_normal();
}

}  // namespace

FtNode FcAvatarLoader::Load(const FcString& request, bool make_cameras, bool make_lights, bool always_wrap) {
    const FcScopedTimer timing(LoadTimer());
    return DoLoad(request, make_cameras, make_lights, always_wrap);
}

FtNode FcAvatarLoader::LoadBumpMap(const FcString& request, bool make_cameras, bool make_lights, bool always_wrap) {
    // The switch belongs to FcModel and not to this loader, so it also covers the models of
    // included scenes.
    FcModel::SetLoadBumpMap(true);
    FtNode avatar = Load(request, make_cameras, make_lights, always_wrap);
    FcModel::SetLoadBumpMap(false);
    return avatar;
}

FtNode FcAvatarLoader::DoLoad(const FcString& request, bool make_cameras, bool make_lights, bool always_wrap) {
    // The search for a cycle starts at the outer loader, because m_request here already names the
    // new scene. Only scenes still being loaded count, so two nulls side by side may include the
    // same one.
    if (!FcResourceManager::NormaliseRequest(request, m_request) || (m_p_outer && m_p_outer->IsLoading(m_request)))
        return nullptr;
    if (FcResourceManager::Type(m_request) == "ini")
        return FiSceneNode::Create(m_request);

    // Only the outermost load starts the count again. An inner loader keeps the number that
    // HandleSceneCommand gave it.
    if (!m_p_outer)
        m_included_count = 0;
    m_make_cameras = make_cameras;
    m_make_lights = make_lights;
    FcScene scene;
    if (!scene.Load(m_request))
        return nullptr;
    // Included scenes have loaders of their own, so their times do not replace these.
    m_start_time = scene.StartTime();
    m_end_time = scene.EndTime();
    return BuildRoots(scene.Roots(), always_wrap);
}

FtNode FcAvatarLoader::BuildRoots(const FcScene::FtElements& roots, bool always_wrap) {
    if (roots.empty())
        return nullptr;
    // A single root returns here, whatever always_wrap says. The flag matters only when there are
    // several roots and just one of them gives a node.
    if (roots.size() == 1)
        return BuildGraph(*roots.front());

    std::vector<FtNode> nodes = BuildEach(roots);
    return nodes.size() == 1 && !always_wrap ? std::move(nodes.front()) : Wrap(std::move(nodes));
}

// Keeps the order of the elements and leaves out those that give nothing.
std::vector<FtNode> FcAvatarLoader::BuildEach(const FcScene::FtElements& elements) {
    std::vector<FtNode> nodes;
    for (const auto& element : elements) {
        if (FtNode node = BuildGraph(*element))
            nodes.push_back(std::move(node));
    }
    return nodes;
}

FtNode FcAvatarLoader::BuildGraph(const FcScene::sNull& element) {
    std::vector<FtNode> children = BuildEach(element.children);
    // One detail level is enough to put all the children under a switch, which then takes their
    // place as the only child. The exchange leaves the vector empty and ready for it.
    if (HasDetailLevel(children)) {
        FtNode detail_switch = Wrap(std::exchange(children, {}));
        children.push_back(std::move(detail_switch));
    }

    // The children are adopted before the motion is applied, because ApplyMotion may return a
    // carrier above the node, and they belong to the node itself.
    if (FtNode node = MakeNode(element)) {
        AdoptAll(*node, std::move(children));
        return ApplyMotion(std::move(node), element.motion);
    }
    if (children.empty())
        return nullptr;
    // The element has no node, but its motion still places its children, so a group takes it over.
    FtNode group = MakeGroup(element.motion);
    AdoptAll(*group, std::move(children));
    return group;
}

FtNode FcAvatarLoader::MakeNode(const FcScene::sNull& element) {
    // The casts rely on the kind matching the element's real type. A wrong kind would read members
    // that are not there.
    switch (element.kind) {
        case FcScene::eKind::Null: return MakeSpecialNull(element.name, element);
        case FcScene::eKind::Object: return MakeModel(element.name);
        case FcScene::eKind::Light: return MakeLight(static_cast<const sLight&>(element));
        case FcScene::eKind::Camera: return MakeCamera(static_cast<const FcScene::sCamera&>(element));
    }
    return nullptr;
}

FtNode FcAvatarLoader::MakeModel(const FcString& object_name) {
    // The model lies beside the scene, wherever the artist kept the object.
    FcString file = object_name.Mid(object_name.ReverseFind('\\') + 1).ToLowerCase();
    file.TrimRight(kExtensionLength);

    auto node = std::make_unique<FcModelNode>();
    // For the scene "lws:/ships/raider", the object "C:\Objects\Wing.LWO" becomes "wing", and the
    // request is "Model:/ships/wing".
    node->LoadModel("Model" + Folder().Mid(m_request.Find(':')) + file);
    return node;
}

// The flare is made first, since it may be all that the light gives. If there is a light node as
// well, the flare becomes its child and moves with it.
FtNode FcAvatarLoader::MakeLight(const sLight& light) {
    FtNode flare = light.lens_flare ? MakeFlare(light) : nullptr;
    if (!m_make_lights && !light.name.Contains('<'))
        return flare;

    auto node = std::make_unique<FcLightNode>();
    node->SetName(light.name);
    node->SetIntensity(light.intensity);
    node->SetColour(light.colour);
    if (light.type == sLight::eType::Distant)
        node->SetType(light.name.Contains("spec") ? FcGraphicsEngine::LT_Distant : FcGraphicsEngine::LT_Directional);
    else if (light.type != sLight::eType::Unknown)
        node->SetRange(light.range.GetValue(0));
    if (flare)
        node->Adopt(std::move(flare));
    return node;
}

FtNode FcAvatarLoader::MakeCamera(const FcScene::sCamera& camera) {
    if (!m_make_cameras)
        return nullptr;
    auto node = std::make_unique<FcCameraNode>();
    node->SetZoomFactor(camera.zoom_factor);
    return node;
}

FtNode FcAvatarLoader::MakeSpecialNull(const FcString& name, const FcScene::sNull& element) {
    FcSceneCommandParser parser;
    // A name that is no command, or a command not listed below, gives null. BuildGraph then treats
    // the element as a plain group for its children.
    if (!parser.Parse(name))
        return nullptr;

    const FcString& command = parser.Command();
    const FtValueMap& properties = parser.Properties();
    if (command == "anim")
        return HandleAnimationCommand(properties);
    if (command == "switch")
        return HandleChannelSwitchCommand(properties);
    if (command == "detail_switch")
        return HandleDetailSwitchCommand(properties);
    if (command == "envelope")
        return HandleEnvelopeNodeCommand(properties, element);
    if (command == "node")
        return HandleGenericNodeCommand(properties);
    if (command == "scene")
        return HandleSceneCommand(properties);
    return nullptr;
}

FtNode FcAvatarLoader::HandleAnimationCommand(const FtValueMap& properties) {
    return MakeWith<FcAnimationNode>(properties);
}

FtNode FcAvatarLoader::HandleChannelSwitchCommand(const FtValueMap& properties) {
    return MakeWith<FcChannelSwitchNode>(properties);
}

FtNode FcAvatarLoader::HandleDetailSwitchCommand(const FtValueMap& properties) {
    return MakeWith<FcDetailLevelNode>(properties);
}

FtNode FcAvatarLoader::HandleEnvelopeNodeCommand(const FtValueMap& properties, const FcScene::sNull& element) {
    auto node = MakeWith<FcEnvelopeNode>(properties);
    // The envelope comes from the element's dissolve and not from the command, so the properties
    // alone are not enough here.
    node->SetEnvelope(element.dissolve);
    return node;
}

FtNode FcAvatarLoader::HandleSceneCommand(const FtValueMap& properties) {
    const FcString name = properties.Get("name").String();
    // The outermost loader has depth 0, so scenes can be nested 16 deep below it. An include
    // beyond either limit is left out, and the rest of the scene still loads.
    if (name.IsEmpty() || m_depth == kMaxIncludeDepth || m_included_count == kMaxIncludes)
        return nullptr;

    FcAvatarLoader inner;
    inner.m_p_outer = this;
    inner.m_depth = m_depth + 1;
    // The total is handed down and then taken back, so that scenes side by side share one limit.
    // From a count of 3 the inner loader starts at 4. If it includes two more, it ends at 6, and
    // this loader goes on from there.
    inner.m_included_count = m_included_count + 1;
    FtNode included = inner.Load(Folder() + name, m_make_cameras, m_make_lights, true);
    m_included_count = inner.m_included_count;
    return included;
}

// Keeps the final separator, so a name can be added directly: "lws:/ships/raider" gives
// "lws:/ships/". Without a slash the colon ends the folder, and "lws:raider" gives "lws:".
FcString FcAvatarLoader::Folder() const {
    return m_request.Left(std::max(m_request.ReverseFind('/'), m_request.Find(':')) + 1);
}

// Asks each outer loader in turn, up to the outermost, so a cycle through several scenes is found
// too.
bool FcAvatarLoader::IsLoading(const FcString& request) const {
    return IsSameScene(request, m_request) || (m_p_outer && m_p_outer->IsLoading(request));
}
