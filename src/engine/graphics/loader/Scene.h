#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/graphics/curves/Envelope.h"
#include "engine/graphics/curves/MotionTrack.h"
#include "engine/utils/maths/Colour.h"
#include "engine/utils/text/String.h"

/// What the engine uses of a LightWave scene file: trees of objects, nulls, lights and cameras, each with its
/// motion. FcAvatarLoader makes scene nodes of them, and sims look up the nulls that mark their mount points.
class FcScene {
public:
    enum class eKind : int32_t { Null, Object, Light, Camera };

    struct sNull;
    using FtElements = std::vector<std::unique_ptr<sNull>>;

    /// A named place in the scene, and the base of the other elements.
    struct sNull {
        static constexpr eKind kKind = eKind::Null;

        explicit sNull(eKind element_kind = kKind) : kind(element_kind) {}
        virtual ~sNull() = default;

        FcString name;
        FcMotionTrack motion;
        FcEnvelope dissolve;
        FtElements children;
        const eKind kind;
    };

    /// Its name is the path of a model file, as the artist's machine had it.
    struct sObject : sNull {
        static constexpr eKind kKind = eKind::Object;

        sObject() : sNull(kKind) {}
    };

    struct sCamera : sNull {
        static constexpr eKind kKind = eKind::Camera;

        sCamera() : sNull(kKind) {}

        float zoom_factor = 0;
    };

    struct sLight : sNull {
        static constexpr eKind kKind = eKind::Light;

        enum class eType : int32_t { Unknown, Point, Distant, Spot };

        /// The bits are those of the file.
        enum eFlareFade : uint32_t {
            kFadeWithDistance = 0x02,
            kFadeWithScale = 0x04,
            kAllFades = 0x1E,
        };
        enum eFlareOption : uint32_t {
            kCentralGlow = 0x001,
            kStarFilter = 0x004,
            kRandomStreaks = 0x008,
            kReflections = 0x010,
            kNoOuterGlow = 0x020,
            kAnamorphicStreak = 0x040,
            kAnamorphicDistortion = 0x080,
            kAllOptions = 0x3FF,
        };

        sLight() : sNull(kKind) {}

        bool HasOuterGlow() const { return (flare_options & (kCentralGlow | kNoOuterGlow)) == kCentralGlow; }

        eType type = eType::Unknown;
        FcColour colour{0, 0, 0};
        FcEnvelope intensity;
        bool falloff = false;
        FcEnvelope range;
        FcEnvelope cone_angle;
        FcEnvelope edge_angle;

        bool lens_flare = false;
        FcEnvelope flare_intensity;
        FcEnvelope flare_dissolve;
        uint32_t flare_fade = 0;  ///< eFlareFade
        float flare_nominal_distance = 0;
        uint32_t flare_options = 0;  ///< eFlareOption
        int32_t star_filter = 0;     ///< From 0 to 10.
        float distortion_factor = 1;
        float random_streak_intensity = 0;
        float random_streak_density = 0;
        float random_streak_sharpness = 0;
    };

    /// Searches the element and then its descendants, depth first.
    static const sNull* FindElementRecursive(const sNull& element, const FcString& name);

    /// Replaces what the scene holds. False only when the file cannot be read: a fault in it ends the reading, and
    /// what came before the fault is kept.
    bool Load(const FcString& request);

    /// The elements without a parent, in the order of the file.
    const FtElements& Roots() const { return m_roots; }
    /// Hands all the elements over to the caller.
    FtElements DetachRoots() { return std::move(m_roots); }
    /// The first of exactly that name, depth first, or null.
    const sNull* FindElement(const FcString& name) const;

    /// The first and the last frame, in seconds.
    float StartTime() const { return m_start_time; }
    float EndTime() const { return m_end_time; }

private:
    FtElements m_roots;
    float m_start_time = 0;
    float m_end_time = 0;
};
