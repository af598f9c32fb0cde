/*
 * Turns the text of a scene file into trees of elements. Read looks up one word at a time, and the
 * handler found for it takes its values from the same text; words that a handler leaves are looked
 * up in their turn. A keyword that creates an element appends it to m_roots and gives it the next
 * number in m_elements. Later keywords fill in that element through OnCurrent, and ParentObject
 * may move it from the roots to its parent. A handler that returns false ends the reading, but the
 * trees built so far are still handed over.
 */
#include "engine/graphics/loader/SceneReader.h"

#include <algorithm>
#include <type_traits>

#include "engine/graphics/loader/Errors.h"
#include "engine/utils/diagnostics/Trace.h"

namespace {

using eLightType = FcScene::sLight::eType;

// What the file's numbers mean, counting from 0.
constexpr eLightType kLightTypes[] = {eLightType::Distant, eLightType::Point, eLightType::Spot};
constexpr FeExtendMode kEndBehaviours[] = {FeExtendMode::Oscillate, FeExtendMode::Hold, FeExtendMode::Repeat};

constexpr int32_t kMaxStarFilter = 10;
// Brings a colour component from the range 0 to 255 into 0 to 1, so 51 becomes 0.2.
constexpr float kColourLevel = 1.0f / 255;

}  // namespace

// A handler that takes sNull accepts an element of any kind, since all derive from it; any other
// needs the exact kind. The static_cast relies on that test, which the || makes sure comes first.
// Returning true without a call lets the reading go on.
template <typename Element>
bool FcSceneReader::CallOnCurrent(bool (Self::*handler)(Element&)) {
    if (m_elements.empty())
        return true;
    sNull& current = *m_elements.back().element;
    const bool fits = std::is_same_v<Element, sNull> || current.kind == Element::kKind;
    return !fits || (this->*handler)(static_cast<Element&>(current));
}

const FcSceneReader::FtKeywordTable& FcSceneReader::MakeKeywordTableAvailable() {
    static const FtKeywordTable m_keyword_parsers = {
        {"FramesPerSecond", &Self::ParseFramesPerSecond},
        {"FirstFrame", &Self::ParseFirstFrame},
        {"LastFrame", &Self::ParseLastFrame},
        {"LoadObject", &Self::ParseLoadObject},
        {"AddNullObject", &Self::ParseNullObject},
        {"CameraMotion", &Self::ParseCameraMotion},
        {"AddLight", &Self::ParseAddLight},
        {"ParentObject", &Self::ParseParentObject},
        {"TargetObject", &Self::ParseTargetObject},
        {"ObjectMotion", &Self::OnCurrent<&Self::ParseObjectMotion>},
        {"ObjDissolve", &Self::OnCurrent<&Self::ParseObjDissolve>},
        {"PivotPoint", &Self::OnCurrent<&Self::ParsePivotPoint>},
        {"Plugin", &Self::OnCurrent<&Self::ParsePlugin>},
        {"ZoomFactor", &Self::OnCurrent<&Self::ParseZoomFactor>},
        {"LightName", &Self::OnCurrent<&Self::ParseLightName>},
        {"LightMotion", &Self::OnCurrent<&Self::ParseLightMotion>},
        {"LightColor", &Self::OnCurrent<&Self::ParseLightColour>},
        {"LgtIntensity", &Self::OnCurrent<&Self::ParseLightIntensity>},
        {"LightType", &Self::OnCurrent<&Self::ParseLightType>},
        {"LightFalloff", &Self::OnCurrent<&Self::ParseLightFalloff>},
        {"LightRange", &Self::OnCurrent<&Self::ParseLightRange>},
        {"ConeAngle", &Self::OnCurrent<&Self::ParseConeAngle>},
        {"EdgeAngle", &Self::OnCurrent<&Self::ParseEdgeAngle>},
        {"LensFlare", &Self::OnCurrent<&Self::ParseLensFlare>},
        {"FlareIntensity", &Self::OnCurrent<&Self::ParseFlareIntensity>},
        {"FlareDissolve", &Self::OnCurrent<&Self::ParseFlareDissolve>},
        {"LensFlareFade", &Self::OnCurrent<&Self::ParseLensFlareFade>},
        {"FlareNominalDistance", &Self::OnCurrent<&Self::ParseFlareNominalDistance>},
        {"LensFlareOptions", &Self::OnCurrent<&Self::ParseLensFlareOptions>},
        {"FlareStarFilter", &Self::OnCurrent<&Self::ParseFlareStarFilter>},
        {"FlareDistortFactor", &Self::OnCurrent<&Self::ParseFlareDistortFactor>},
        {"FlareRandStreakInt", &Self::OnCurrent<&Self::ParseFlareRandStreakInt>},
        {"FlareRandStreakDens", &Self::OnCurrent<&Self::ParseFlareRandStreakDens>},
        {"FlareRandStreakSharp", &Self::OnCurrent<&Self::ParseFlareRandStreakSharp>},
    };
    return m_keyword_parsers;
}

FcScene::FtElements FcSceneReader::Read() {
    const FtKeywordTable& parsers = MakeKeywordTableAvailable();
    // At the end of the text GetToken gives an empty word, which matches no keyword, and RanOut
    // then stops the loop.
    while (!RanOut()) {
        const auto parser = parsers.find(GetToken());
        if (parser != parsers.end() && !(this->*parser->second)())
            break;
    }
    return std::move(m_roots);
}

// Every element starts as the last of the roots. Later only the owning pointer moves, never the
// element itself, so the raw pointer in m_elements stays good.
FcScene::sNull& FcSceneReader::AddNewElement(std::unique_ptr<sNull> element) {
    m_elements.push_back({element.get()});
    // The element is already in m_elements, so ElementCount() is its own number. Children that
    // named this number earlier are handed over here.
    if (auto waiting = m_pending_children.extract(ElementCount()))
        element->children = std::move(waiting.mapped());
    return *m_roots.emplace_back(std::move(element));
}

// The name is read before the element is added, so a failure at the end of the text uses up no
// number.
bool FcSceneReader::AddNamedElement(std::unique_ptr<sNull> element) {
    if (!GetName(element->name))
        return false;
    AddNewElement(std::move(element));
    return true;
}

bool FcSceneReader::ParseAddLight() {
    AddNewElement(std::make_unique<sLight>());
    return true;
}

bool FcSceneReader::ParseParentObject() {
    uint32_t parent = kNoParent;
    if (!GetNat(parent))
        return false;
    // The number has been consumed by now, whatever happens next. Only the first parent of an
    // element counts; 0 means that it has none.
    if (m_elements.empty() || m_elements.back().parent != kNoParent || parent == kNoParent)
        return true;

    // A line that would make a loop, or too deep a tree, is ignored.
    const std::vector<uint32_t> ancestors = Lineage(parent);
    const uint32_t eldest = ancestors.back();
    // The levels already hanging below the current element plus the ancestors it would get. If 3
    // has one level below it and is put under 2, whose parent is 1, then 1 + 2 = 3 levels lie
    // below 1. The limit refuses 128, so a chain has at most 128 elements.
    const uint32_t generations = m_generations_below[ElementCount()] + static_cast<uint32_t>(ancestors.size());
    if (eldest == ElementCount() || generations >= kMaxGenerations)
        return true;
    // Kept under the number of the eldest even if that element is yet to come, so the depth is
    // known when it arrives and names a parent of its own.
    m_generations_below[eldest] = std::max(m_generations_below[eldest], generations);

    // The current element is the newest and has had no parent so far, so it is the last of the roots.
    FcScene::FtElements& siblings =
        parent <= ElementCount() ? m_elements[parent - 1].element->children : m_pending_children[parent];
    siblings.push_back(std::move(m_roots.back()));
    m_roots.pop_back();
    m_elements.back().parent = parent;
    return true;
}

// With elements 1 and 2, where 2 is a child of 1, Lineage(2) is {2, 1} and Lineage(5) is {5}. The
// number must not be 0, or the result is empty and has no eldest to take. The walk ends because
// ParseParentObject never lets a loop form.
std::vector<uint32_t> FcSceneReader::Lineage(uint32_t number) const {
    std::vector<uint32_t> lineage;
    for (; number != kNoParent; number = number <= ElementCount() ? m_elements[number - 1].parent : kNoParent)
        lineage.push_back(number);
    return lineage;
}

bool FcSceneReader::ParseTargetObject() {
    GetInt();
    return true;
}

bool FcSceneReader::ParsePivotPoint(sNull& element) {
    element.motion.Offset(-GetVector());
    return true;
}

bool FcSceneReader::ParsePlugin(sObject& object) {
    GetToken();  // The kind of plug-in.
    GetToken();  // Its index.

    // A morphing object is known by the name on the next line, after a one-character prefix.
    FcString line;
    // The next line is taken only for this plug-in. For others it stays in the text and is looked
    // up as keywords.
    if (GetToken() == "Morph_Gizmo_Render" && GetName(line))
        object.name = line.Mid(1);
    return true;
}

bool FcSceneReader::ParseLightColour(sLight& light) {
    for (float* component : {&light.colour.r, &light.colour.g, &light.colour.b})
        *component = static_cast<float>(GetInt()) * kColourLevel;
    return true;
}

bool FcSceneReader::ParseLightType(sLight& light) {
    // As unsigned, a negative number becomes a huge one, so a single comparison refuses both ends
    // of the range.
    const auto number = static_cast<uint32_t>(GetInt());
    return number < std::size(kLightTypes) && Store(light.type, kLightTypes[number]);
}

bool FcSceneReader::ParseFlareStarFilter(sLight& light) {
    return Store(light.star_filter, FClamped(GetInt(), 0, kMaxStarFilter));
}

template <typename Key>
bool FcSceneReader::GetEndBehaviour(FcCurve<Key>& curve) {
    // A curve must be followed by this word, or the reading ends. The keys added before that stay
    // in the curve.
    if (GetToken() != "EndBehavior")
        return false;
    const auto number = static_cast<uint32_t>(GetInt());
    if (number >= std::size(kEndBehaviours))
        return FDebugFail(SceneError::kBadValue);
    curve.SetExtendMode(kEndBehaviours[number]);
    return true;
}

bool FcSceneReader::GetEnvelope(FcEnvelope& envelope) {
    FcString line;
    if (!GetName(line))
        return false;
    // A plain number in place of this marker is a constant: "0.75" becomes a single key of that
    // value at time 0, with no end behaviour to read.
    if (line != "(envelope)") {
        envelope.AddKeyframe(0, line.ToFloat(), false);
        return true;
    }

    uint32_t count = 0;
    if (!GetKeyCount(count))
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        const float value = GetFloat();
        FcKeyframe key;
        // Fails once the text has run out, so a count larger than the number of keys present
        // cannot keep the loop going.
        if (!GetKeyShape(key))
            return false;
        envelope.AddKeyframe(key.time, value, key.spline, key.tension, key.continuity, key.bias);
    }
    return GetEndBehaviour(envelope);
}

bool FcSceneReader::GetMotionTrack(FcMotionTrack& track) {
    FcString unused_name;
    uint32_t count = 0;
    if (!GetName(unused_name) || !GetKeyCount(count))
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        // Separate statements fix the order of reading, which the arguments of one call would not.
        // Angles are in degrees in the file, so 90 is stored as about 1.571.
        const FcVector position = GetVector();
        const FcVector angles = GetVector() * FDegreesToRadians(1);
        const FcVector scale = GetVector();
        FcKeyframe key;
        if (!GetKeyShape(key))
            return false;
        track.AddKeyframe(key.time, position, angles, scale, key.spline, key.tension, key.continuity, key.bias);
    }
    return GetEndBehaviour(track);
}

bool FcSceneReader::GetKeyCount(uint32_t& count) {
    GetInt();  // The number of values in a key, which the kind of curve already settles.
    return GetNat(count);
}

bool FcSceneReader::GetKeyShape(FcKeyframe& key) {
    uint32_t frame = 0;
    if (!GetNat(frame))
        return false;
    // Converted at once, so a frame rate that comes later does not alter this key.
    key.time = FrameTime(frame);
    key.spline = GetInt() == 0;
    key.tension = GetFloat();
    key.continuity = GetFloat();
    key.bias = GetFloat();
    // A text that ends right after the bias still passes, as RanOut is set only by asking for
    // more.
    return !RanOut();
}

float FcSceneReader::FrameTime(uint32_t frame) const {
    // At 30 frames per second, frame 45 is at 1.5 seconds.
    return m_frames_per_second == 0 ? 0 : static_cast<float>(frame) / m_frames_per_second;
}
