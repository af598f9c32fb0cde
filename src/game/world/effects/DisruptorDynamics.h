#pragma once

#include <array>
#include <vector>

#include "engine/graphics/particles/ParticleBlock.h"
#include "engine/graphics/particles/ParticleDynamics.h"
#include "engine/utils/geometry/Bounds.h"
#include "engine/utils/maths/Matrix4x4.h"

class FcModel;

/// Electric bolts that crawl over a ship's models. It cuts the models it is given into short straight edges and
/// keeps bolts on them: each bolt is three records, a polyline from an edge's start through two kinks to its end.
/// In the spread form the kinks sit a third and two thirds along and wander freely; with "follow_edge" they run
/// along the edge from its start and jitter only along it.
///
/// The records' words mean: life, the end of the record's segment, its start, the velocity, 0, and the index of
/// the bolt's edge as a float.
class icDisruptorDynamics : public FiParticleDynamics {
    ZELK_CLASS(icDisruptorDynamics, FiParticleDynamics)

public:
    struct sEdge {
        FcVector start;
        FcVector direction;  ///< Of unit length.
        float length = 0;
    };

    icDisruptorDynamics();
    /// A copy has the settings alone: no edges and no bolts.
    icDisruptorDynamics(const icDisruptorDynamics& other);

    std::unique_ptr<FcObject> Clone() const override;
    void OnPropertiesChanged() override;

    /// Adds the edges of a model, placed by `transform` in the emitter's frame, on a sim of that radius.
    void AddModel(const FcModel& model, const FcMatrix4x4& transform, float radius);
    /// The same from a list of points, as a surface's vertices run.
    void AddPoints(std::span<const FcVector> points, const FcMatrix4x4& transform, float radius);
    /// Where a light that wanders over the bolts goes next: every second record in turn.
    FcVector NextLightPosition();

    const std::vector<sEdge>& Edges() const { return m_edges; }
    const std::vector<FcParticleBlock>& Groups() const { return m_groups; }
    uint32_t GroupCount() const { return m_group_count; }
    uint32_t RecordsPerGroup() const { return m_records_per_group; }
    uint32_t LiveRecords() const { return m_live_records; }
    float SizeFactor() const { return m_size_factor; }
    float Accumulator() const { return m_accumulator; }

    void Begin() override { m_active = true; }
    void End() override { m_active = false; }
    void Reset() override {}
    bool IsActive() const override { return m_active || m_live_records != 0; }

    void Spawn() override;
    void Update(float seconds) override;
    void OnDisplay(FiParticleDraw& draw) const override;

    uint32_t ActiveParticles() const override;
    float Radius() const override { return m_bounds.IsValid() ? m_bounds.Max().Length() : 0; }

private:
    static constexpr uint32_t kJitterSize = 128;
    /// The last place in the table from which three values can be read.
    static constexpr uint32_t kLastJitter = 125;

    static std::array<float, kJitterSize>& JitterTable();

    const sEdge& EdgeOf(const FcParticleBasic& record) const;
    /// Sets the bolt's age, edge and kinks. With a group, the bolt joins it.
    void InitialiseBolt(FcParticleBasic& a, FcParticleBasic& b, FcParticleBasic& c, FcParticleBlock* group);
    void Jitter(FcParticleBasic& record, const sEdge& edge, uint32_t& index, float seconds) const;
    /// False when the triple was removed and another has taken its place.
    bool UpdateBolt(FcParticleBlock& group, uint32_t first, uint32_t& jitter, float seconds);

    std::vector<sEdge> m_edges;
    FcBounds m_bounds;
    std::vector<FcParticleBlock> m_groups;  ///< Never shrinks; those past the count keep their records, unused.

    float m_min_birth_rate = 1;
    float m_max_birth_rate = 1;
    float m_min_death_age = 1000;
    float m_max_death_age = 1000;
    float m_prob_jump = 0.2f;
    int32_t m_max_particles = 20;
    bool m_follow_edge = false;

    float m_births_left = 0;
    float m_accumulator = 0;
    float m_rate = 0;
    bool m_active = false;
    uint32_t m_records_per_group = 0;
    uint32_t m_group_count = 0;
    uint32_t m_current_edge = 0;
    uint32_t m_light_group = 0;
    uint32_t m_light_record = 0;
    uint32_t m_live_records = 0;
    float m_size_factor = 1;
};
