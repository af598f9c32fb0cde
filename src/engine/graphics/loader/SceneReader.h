#pragma once

#include <cstdint>
#include <map>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/graphics/loader/Scene.h"
#include "engine/graphics/loader/SceneTokens.h"

/// One reading of a scene file, for FcScene. Every word is looked up in a table of keywords, and one that is not
/// there is skipped. Most keywords describe the current element, which is the one created last.
class FcSceneReader : FcSceneTokens {
public:
    /// The text must outlive this.
    explicit FcSceneReader(std::string_view text) : FcSceneTokens(text) {}

    /// Reads up to the end or the first fault, and returns the roots. An element whose parent never came is left out.
    FcScene::FtElements Read();

    float StartTime() const { return FrameTime(m_first_frame); }
    float EndTime() const { return FrameTime(m_last_frame); }

private:
    using Self = FcSceneReader;
    using sNull = FcScene::sNull;
    using sObject = FcScene::sObject;
    using sLight = FcScene::sLight;
    using sCamera = FcScene::sCamera;
    using FtKeywordTable = std::unordered_map<std::string_view, bool (Self::*)()>;

    /// The file refers to elements of all kinds by number, counting from 1 in the order of their creation.
    static constexpr uint32_t kNoParent = 0;

    struct sEntry {
        sNull* element = nullptr;
        uint32_t parent = kNoParent;
    };

    /// Trees are walked by recursion, so a file must not make them as deep as it likes.
    static constexpr uint32_t kMaxGenerations = 128;

    /// Fills the table on the first call.
    static const FtKeywordTable& MakeKeywordTableAvailable();

    /// Calls a handler with the current element. When there is none of the kind that the handler takes, nothing is
    /// read, and the keyword's values are skipped as unknown words.
    template <auto kHandler>
    bool OnCurrent() {
        return CallOnCurrent(kHandler);
    }
    template <typename Element>
    bool CallOnCurrent(bool (Self::*handler)(Element&));

    // The keywords. False ends the reading.

    bool ParseFramesPerSecond() { return Store(m_frames_per_second, GetFloat()); }
    bool ParseFirstFrame() { return GetNat(m_first_frame); }
    bool ParseLastFrame() { return GetNat(m_last_frame); }

    bool ParseLoadObject() { return AddNamedElement(std::make_unique<sObject>()); }
    bool ParseNullObject() { return AddNamedElement(std::make_unique<sNull>()); }
    bool ParseCameraMotion() { return GetMotionTrack(AddNewElement(std::make_unique<sCamera>()).motion); }
    bool ParseAddLight();
    bool ParseParentObject();
    bool ParseTargetObject();

    bool ParseObjectMotion(sNull& element) { return GetMotionTrack(element.motion); }
    bool ParseObjDissolve(sNull& element) { return GetEnvelope(element.dissolve); }
    bool ParsePivotPoint(sNull& element);
    bool ParsePlugin(sObject& object);
    bool ParseZoomFactor(sCamera& camera) { return Store(camera.zoom_factor, GetFloat()); }

    bool ParseLightName(sLight& light) { return Store(light.name, GetString()); }
    bool ParseLightMotion(sLight& light) { return GetMotionTrack(light.motion); }
    bool ParseLightColour(sLight& light);
    bool ParseLightIntensity(sLight& light) { return GetEnvelope(light.intensity); }
    bool ParseLightType(sLight& light);
    bool ParseLightFalloff(sLight& light) { return Store(light.falloff, GetInt() != 0); }
    bool ParseLightRange(sLight& light) { return GetEnvelope(light.range); }
    bool ParseConeAngle(sLight& light) { return GetEnvelope(light.cone_angle); }
    bool ParseEdgeAngle(sLight& light) { return GetEnvelope(light.edge_angle); }

    bool ParseLensFlare(sLight& light) { return Store(light.lens_flare, GetInt() != 0); }
    bool ParseFlareIntensity(sLight& light) { return GetEnvelope(light.flare_intensity); }
    bool ParseFlareDissolve(sLight& light) { return GetEnvelope(light.flare_dissolve); }
    bool ParseLensFlareFade(sLight& light) { return Store(light.flare_fade, GetInt() & sLight::kAllFades); }
    bool ParseFlareNominalDistance(sLight& light) { return Store(light.flare_nominal_distance, GetFloat()); }
    bool ParseLensFlareOptions(sLight& light) { return Store(light.flare_options, GetInt() & sLight::kAllOptions); }
    bool ParseFlareStarFilter(sLight& light);
    bool ParseFlareDistortFactor(sLight& light) { return Store(light.distortion_factor, GetFloat()); }
    bool ParseFlareRandStreakInt(sLight& light) { return Store(light.random_streak_intensity, GetFloat()); }
    bool ParseFlareRandStreakDens(sLight& light) { return Store(light.random_streak_density, GetFloat()); }
    bool ParseFlareRandStreakSharp(sLight& light) { return Store(light.random_streak_sharpness, GetFloat()); }

    /// For a keyword that cannot fail.
    template <typename Value>
    static bool Store(Value& field, Value value) {
        field = value;
        return true;
    }

    // Curves. Their keys are added to those that are there.

    bool GetEnvelope(FcEnvelope& envelope);
    bool GetMotionTrack(FcMotionTrack& track);
    bool GetKeyCount(uint32_t& count);
    /// The part of a key that follows its values.
    bool GetKeyShape(FcKeyframe& key);
    template <typename Key>
    bool GetEndBehaviour(FcCurve<Key>& curve);
    /// In seconds, at the frame rate read so far; 0 while that is 0.
    float FrameTime(uint32_t frame) const;

    // The trees.

    sNull& AddNewElement(std::unique_ptr<sNull> element);
    bool AddNamedElement(std::unique_ptr<sNull> element);
    uint32_t ElementCount() const { return static_cast<uint32_t>(m_elements.size()); }
    /// An element, which may be yet to come, and then its ancestors as far as they are known.
    std::vector<uint32_t> Lineage(uint32_t number) const;

    float m_frames_per_second = 0;
    uint32_t m_first_frame = 0;
    uint32_t m_last_frame = 0;

    FcScene::FtElements m_roots;
    std::vector<sEntry> m_elements;                              ///< By number, less 1.
    std::map<uint32_t, FcScene::FtElements> m_pending_children;  ///< By the number of a parent that is yet to come.
    std::map<uint32_t, uint32_t> m_generations_below;            ///< By the number of a tree's top element.
};
