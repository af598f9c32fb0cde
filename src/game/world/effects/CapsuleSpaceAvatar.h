#pragma once

#include <array>

#include "engine/graphics/curves/Envelope.h"
#include "engine/graphics/scene/SceneNode.h"

class FcLightNode;

/// The inside of capsule space: a tunnel of glowing rings streaming past along the avatar's z axis, three ribbons
/// of light snaking along it, a flare riding on every ring, two far flares at the ends and a flickering light. Rings
/// that fall behind are moved to the far end, so the tunnel never ends; nothing is allocated after construction.
class icCapsuleSpaceAvatar : public FiSceneNode {
    ZELK_CLASS(icCapsuleSpaceAvatar, FiSceneNode)

public:
    static constexpr uint32_t kRenderPosition = 1;
    static constexpr uint32_t kRingCount = 99;
    static constexpr uint32_t kRingPoints = 33;  ///< The last repeats the first.

    struct sRing {
        struct sPoint {
            float x = 0;
            float y = 0;
            float z = 0;
            float u = 0;
        };

        std::array<sPoint, kRingPoints> points{};
        FcVector flare_point;
        float beam_x = 0;
        float beam_y = 0;
        float z = -1;
        float v_shift = 0;
        bool narrow = false;
        float beam_offset_x = 0;
        float beam_offset_y = 0;
        float beam_half_width = 0;
    };

    icCapsuleSpaceAvatar();
    ~icCapsuleSpaceAvatar() override;

    /// Builds the rings, the flares and the light afresh.
    void Initialise();

    const sRing& Ring(uint32_t index) const { return m_rings[index]; }
    uint32_t Head() const { return m_head; }
    uint32_t Tail() const { return m_tail; }
    float Scroll() const { return m_scroll; }
    FcLightNode* Light() const { return m_p_light; }
    /// How many tunnels there are.
    static uint32_t LiveCount() { return m_live_count; }

    void Prepare() override;
    void Build(FcSceneGraph& graph) override;
    void Render(FcGraphicsEngine& engine) override;

private:
    enum class eKind { Previous, Narrow, Wide };

    void InitialiseRing(sRing& ring, float z, eKind kind);
    static void UpdateRing(sRing& ring, float seconds);
    void AdvanceRings(float seconds);
    void PlaceFlares();
    void DrawRings(FcGraphicsEngine& engine, float scale, float offset) const;
    void DrawBeams(FcGraphicsEngine& engine) const;
    template <typename Centre>
    void DrawRibbon(FcGraphicsEngine& engine, Centre centre, const FcVector& direction) const;

    static uint32_t m_live_count;
    static FcVector m_previous_beam_centre;  ///< Carried from one ring to the next, across tunnels.

    FcLightNode* m_p_light = nullptr;  ///< A child.
    float m_scroll = 0;
    uint32_t m_head = 0;  ///< The ring nearest -z.
    uint32_t m_tail = 0;  ///< The ring furthest along +z.
    std::array<sRing, kRingCount> m_rings{};
    FcEnvelope m_point_envelope;  ///< The texture's u around a ring.
    bool m_counted = false;       ///< Among the live tunnels.
};
