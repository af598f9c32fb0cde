/*
 * Runs jittering bolts along edges taken from a model's vertices. AddModel or AddPoints must fill
 * the edge list first; Spawn then gives birth to bolts at a random rate, Update moves them and
 * renews or removes those whose life is over, and OnDisplay hands the blocks to the drawer. A bolt
 * is three neighbouring records of one block, each a segment from its previous position to its
 * position, and birth, update and removal all work on whole triples. The records carry the index
 * of their edge in spin.
 */
#include "game/world/effects/DisruptorDynamics.h"

#include <cmath>

#include "engine/graphics/device/Surface.h"
#include "engine/graphics/model/Model.h"
#include "engine/graphics/particles/ParticleDraw.h"
#include "engine/graphics/particles/ParticleEmitter.h"
#include "engine/utils/maths/Random.h"
#include "engine/utils/maths/Truncate.h"
#include "engine/utils/native/Time.h"
#include "game/RandomIndex.h"

ZELK_REGISTER(icDisruptorDynamics, Property("min_birth_rate", &icDisruptorDynamics::m_min_birth_rate),
              Property("max_birth_rate", &icDisruptorDynamics::m_max_birth_rate),
              Property("min_death_age", &icDisruptorDynamics::m_min_death_age),
              Property("max_death_age", &icDisruptorDynamics::m_max_death_age),
              Property("prob_jump", &icDisruptorDynamics::m_prob_jump),
              Property("max_particles", &icDisruptorDynamics::m_max_particles),
              Property("follow_edge", &icDisruptorDynamics::m_follow_edge));

namespace {

constexpr uint32_t kRecordsPerBolt = 3;
/// Where the spread form's kinks sit along the edge.
constexpr float kFirstKink = 0.333f;
constexpr float kSecondKink = 0.666f;

}  // namespace

// One table serves all instances, and each default construction refills it, which also changes the
// jitter of bolts already alive.
std::array<float, icDisruptorDynamics::kJitterSize>& icDisruptorDynamics::JitterTable() {
    static std::array<float, kJitterSize> table{};
    return table;
}

icDisruptorDynamics::icDisruptorDynamics() {
    for (float& value : JitterTable())
        value = 2 * FnRandom::Fraction() - 1;
}

// Of this class's own state only the properties are copied, not the edges, so a clone needs its
// own AddModel or AddPoints before it can give birth.
icDisruptorDynamics::icDisruptorDynamics(const icDisruptorDynamics& other)
    : FiParticleDynamics(other),
      m_min_birth_rate(other.m_min_birth_rate),
      m_max_birth_rate(other.m_max_birth_rate),
      m_min_death_age(other.m_min_death_age),
      m_max_death_age(other.m_max_death_age),
      m_prob_jump(other.m_prob_jump),
      m_max_particles(other.m_max_particles),
      m_follow_edge(other.m_follow_edge) {
    OnPropertiesChanged();
}

std::unique_ptr<FcObject> icDisruptorDynamics::Clone() const {
    return std::make_unique<icDisruptorDynamics>(*this);
}

void icDisruptorDynamics::OnPropertiesChanged() {
    // Rounding down to a multiple of three keeps a bolt from straddling two blocks: a capacity of
    // 100 would give 99. The group count is rounded up and is at least one, so 250 wanted
    // particles would then take 3 groups.
    m_records_per_group = FcParticleBlock::kCapacity / kRecordsPerBolt * kRecordsPerBolt;
    const auto wanted = uint32_t(std::max(m_max_particles, 0));
    m_group_count = std::max(1u, (wanted + m_records_per_group - 1) / m_records_per_group);
    if (m_group_count > m_groups.size())
        m_groups.resize(m_group_count);
}

void icDisruptorDynamics::AddModel(const FcModel& model, const FcMatrix4x4& transform, float radius) {
    for (FiSurface* surface : model.Surfaces()) {
        std::vector<FcVector> points;
        const std::unique_ptr<FiSurface::iVertexIterator> vertex = surface->CreateVertexIterator();
        if (!vertex)
            continue;
        for (vertex->First(); !vertex->IsDone(); vertex->Next())
            points.push_back(*vertex->Position());
        // Each surface is passed alone, so no edge joins the last vertex of one to the first of
        // the next.
        AddPoints(points, transform, radius);
    }
}

void icDisruptorDynamics::AddPoints(std::span<const FcVector> points, const FcMatrix4x4& transform, float radius) {
    // The factor stops growing at radius 240 and the shortest edge at radius 75, where it reaches
    // 25. The factor is one for the whole object, so the last call decides it.
    m_size_factor = std::min(radius / 120, 2.0f);
    const float shortest = std::min(radius / 3, 25.0f);
    if (points.empty())
        return;

    // Points too close to the last one kept are passed over, so that an edge is measured from it.
    FcVector from = points[0] * transform;
    for (const FcVector& point : points.subspan(1)) {
        const FcVector to = point * transform;
        const FcVector span = from - to;
        const float length = span.Length();
        // Written as a negation, the test also passes over a length that is not a number.
        if (!(length > shortest && length < 2 * radius))
            continue;
        const FcVector direction = length < kTolerance ? span : span / length;
        // Long edges are cut so that each piece stays within about 25 units: a length of 60 gives
        // 3 pieces of 20. The pieces are laid from the new point back towards the old one.
        const uint32_t pieces = FTruncate<uint32_t>(std::floor(0.04f * length)) + 1;
        const float piece = length / float(pieces);
        for (uint32_t i = 0; i < pieces; ++i)
            m_edges.push_back({to + direction * (float(i) * piece), direction, piece});
        from = to;
    }
}

// The list must not be empty, or size() - 1 wraps round; Update returns early in that case. An
// index past the end gives the last edge.
const icDisruptorDynamics::sEdge& icDisruptorDynamics::EdgeOf(const FcParticleBasic& record) const {
    const auto index = FTruncate<uint32_t>(record.spin);
    return m_edges[std::min<size_t>(index, m_edges.size() - 1)];
}

void icDisruptorDynamics::InitialiseBolt(FcParticleBasic& a, FcParticleBasic& b, FcParticleBasic& c,
                                         FcParticleBlock* group) {
    const float r = FnRandom::Fraction();
    // Taking the larger and smaller of the two ages lets the properties come in either order: ages
    // 1 and 3 with r at 0.25 give 1.5.
    const float age =
        r * std::max(m_min_death_age, m_max_death_age) + (1 - r) * std::min(m_min_death_age, m_max_death_age);
    a.life = b.life = age;

    const auto edges = uint32_t(m_edges.size());
    // Without a jump a bolt takes the edge after the previous bolt's, so successive births walk
    // along the model and start again at 0 past the end.
    if (FnRandom::Fraction() < m_prob_jump)
        m_current_edge = FRandomIndex(edges);
    else
        m_current_edge = m_current_edge + 1 < edges ? m_current_edge + 1 : 0;
    a.spin = b.spin = c.spin = float(m_current_edge);
    const sEdge& edge = m_edges[m_current_edge];

    if (m_follow_edge) {
        a.position = a.previous_position = edge.start;
        // At this speed the bolt's head reaches the end of the edge as its life runs out: length
        // 20 and age 2 give 10 a second.
        a.velocity = edge.direction * (edge.length / age);
        b = a;
        c.previous_position = edge.start;
        c.position = edge.start + edge.direction * edge.length;
    } else {
        // The three records form a chain from the edge's start through two kinks to its end, each
        // beginning where the one before stops.
        a.position = edge.start + edge.direction * (kFirstKink * edge.length);
        a.previous_position = edge.start;
        b.position = edge.start + edge.direction * (kSecondKink * edge.length);
        b.previous_position = a.position;
        c.previous_position = b.position;
        c.position = edge.start + edge.direction * edge.length;
        // A table too short for every edge is read round again.
        const std::array<float, kJitterSize>& table = JitterTable();
        const uint32_t i = m_current_edge % (kLastJitter + 1);
        a.velocity = b.velocity = {table[i], table[i + 1], table[i + 2]};
    }

    // A renewed bolt is written through the references into the records it already has, so the
    // live count stays as it is.
    if (!group)
        return;
    if (m_follow_edge) {
        group->Add(a);
        group->Add(b);
        group->Add(c);
    } else {
        const FcVector step = edge.direction * (kFirstKink * edge.length);
        for (uint32_t i = 0; i < kRecordsPerBolt; ++i) {
            a.position += step;
            a.previous_position += step;
            group->Add(a);
        }
    }
    m_live_records += kRecordsPerBolt;
}

void icDisruptorDynamics::Spawn() {
    if (!m_active)
        return;
    const FiParticleEmitter* emitter = Emitter();
    if (emitter && !emitter->Eternal() && emitter->Age() == 0) {
        // From here on UpdateBolt removes bolts as their lives end, where it renewed them before,
        // and the effect dies out.
        m_active = false;
        return;
    }
    if (m_births_left <= 0) {
        // As many births are owed as the rate gives in a second, so a new rate is picked about
        // once a second while there is room.
        m_rate = FnRandom::CentreWeighted(m_min_birth_rate, m_max_birth_rate);
        m_births_left = m_rate;
        m_accumulator = 0;
    }
    m_accumulator += FnTimeWin32::GameDeltaTimeSeconds() * m_rate;
    // A bolt needs an edge to be born on.
    if (m_edges.empty())
        return;
    for (uint32_t g = 0; g < m_group_count && m_accumulator > 1; ++g) {
        FcParticleBlock& group = m_groups[g];
        // Births are owed in fractions: at rate 50 a frame of 0.05 seconds adds 2.5, which makes
        // two bolts and leaves 0.5 for later. When the groups are full the debt waits.
        while (m_accumulator > 1 && group.Count() + kRecordsPerBolt <= m_records_per_group) {
            FcParticleBasic a, b, c;
            a.rotation = b.rotation = c.rotation = 0;
            InitialiseBolt(a, b, c, &group);
            m_accumulator -= 1;
            m_births_left -= 1;
        }
    }
}

void icDisruptorDynamics::Jitter(FcParticleBasic& record, const sEdge& edge, uint32_t& index, float seconds) const {
    const std::array<float, kJitterSize>& table = JitterTable();
    // Very short frames count as 0.01 seconds, so the bolts still shake: factor 1 and length 20
    // then give 0.2.
    const float amplitude = m_size_factor * edge.length * std::max(seconds, 0.01f);
    FcVector jitter = FcVector(table[index], table[index + 1], table[index + 2]) * amplitude;
    // Remainders from 102 to 201 flip the sign, 100 out of 202, so the same table entries push
    // either way.
    if (uint32_t(FnRandom::Draw()) % 202 / 2 * 2 > 100)
        jitter = -jitter;
    if (m_follow_edge) {
        record.position += FComponentProduct(jitter, edge.direction);
    } else {
        record.position += jitter;
        // The velocity given at birth therefore acts for one update only, and after that the
        // jitter alone moves the kink.
        record.velocity = {};
    }
    // The index moves by one while three values are read, so neighbouring kinks share two of them.
    // Past the end it goes back to 1, not 0.
    ++index;
    while (index > kLastJitter)
        index -= kLastJitter;
}

// The life of the first record decides for the whole bolt. False means the triple was removed and
// another may now stand at the same index, so the caller must not step on.
bool icDisruptorDynamics::UpdateBolt(FcParticleBlock& group, uint32_t first, uint32_t& jitter, float seconds) {
    FcParticleBasic& a = group[first];
    FcParticleBasic& b = group[first + 1];
    FcParticleBasic& c = group[first + 2];
    a.life -= seconds;
    b.life -= seconds;
    c.life -= seconds;
    if (a.life < 0) {
        if (!m_active) {
            // The last triple takes the places of this one, in order.
            group.Remove(first + 2);
            group.Remove(first + 1);
            group.Remove(first);
            m_live_records -= kRecordsPerBolt;
            return false;
        }
        InitialiseBolt(a, b, c, nullptr);
    }

    // Looked up after a possible renewal, since that moves the bolt to another edge.
    const sEdge& edge = EdgeOf(a);
    // The chain is joined up again each frame: both ends are pinned to the edge, and each segment
    // starts where the last one stopped after its jitter.
    a.previous_position = edge.start;
    a.position += a.velocity * seconds;
    Jitter(a, edge, jitter, seconds);
    b.previous_position = a.position;
    b.position += b.velocity * seconds;
    Jitter(b, edge, jitter, seconds);
    c.previous_position = b.position;
    c.position = edge.start + edge.direction * edge.length;
    m_bounds.AddPoint(a.position);
    return true;
}

void icDisruptorDynamics::Update(float seconds) {
    m_bounds = FcBounds();
    if (m_edges.empty())
        return;
    for (uint32_t g = 0; g < m_group_count; ++g) {
        FcParticleBlock& group = m_groups[g];
        // Each group starts at its own random place in the table, and its bolts then read on from
        // one another.
        uint32_t jitter = FRandomIndex(81);
        for (uint32_t first = 0; first + kRecordsPerBolt <= group.Count();) {
            if (UpdateBolt(group, first, jitter, seconds))
                first += kRecordsPerBolt;
        }
    }
}

void icDisruptorDynamics::OnDisplay(FiParticleDraw& draw) const {
    for (uint32_t g = 0; g < m_group_count; ++g) {
        const FcParticleBlock& group = m_groups[g];
        if (!group.IsEmpty())
            draw.OnDisplay({group.begin(), group.end()});
    }
}

uint32_t icDisruptorDynamics::ActiveParticles() const {
    uint32_t count = 0;
    // Records are counted, not bolts: four bolts give 12.
    for (const FcParticleBlock& group : m_groups)
        count += group.Count();
    return count;
}

FcVector icDisruptorDynamics::NextLightPosition() {
    if (m_group_count == 0)
        return {0, 0, 1};
    // The cursor moves before and after the read, so after record 0 of a group come 2, 4 and so
    // on. Past the last record it goes to the next group, and an empty group gives the fixed
    // fallback point.
    if (++m_light_record >= m_groups[m_light_group].Count()) {
        m_light_record = 0;
        m_light_group = (m_light_group + 1) % m_group_count;
    }
    const FcParticleBlock& group = m_groups[m_light_group];
    if (group.IsEmpty())
        return {0, 0, 1};
    const FcVector position = group.begin()[m_light_record].position;
    ++m_light_record;
    return position;
}
