// The collision passes of the tick, and the placing of sims where they collide with nothing.

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/sim/body/Sim.h"
#include "engine/sim/world/PlacementGrid.h"
#include "engine/sim/world/World.h"
#include "engine/sim/world/WorldStatistics.h"
#include "engine/utils/maths/Random.h"

namespace {

/// The pair checks work in floats, so the search for near pairs reaches a little further than they do.
constexpr double kSearchMargin = 1.0001;

constexpr int kPlacementAttempts = 16;
constexpr float kLeastPlacementRadius = 5;
/// How far a misplaced sim moves, as a multiple of the distance at which it touches the other.
constexpr float kPlacementStride = 1.5f;
constexpr float kPlacementForwardBias = 0.1f;

bool IsStatic(const FiSim& sim) {
    return sim.Velocity() == FcVector() && sim.AngularVelocity() == FcVector() &&
           !sim.IsSimFlagSet(FiSim::kNeverStatic);
}

bool IsWithinCube(const FcVector& offset, float half_width) {
    return std::abs(offset.x) < half_width && std::abs(offset.y) < half_width && std::abs(offset.z) < half_width;
}

/// Each axis is tried before the squares, which may overflow to infinity or vanish, so decide nothing.
bool IsWithinReach(const FcVector& offset, float reach) {
    return std::abs(offset.x) <= reach && std::abs(offset.y) <= reach && std::abs(offset.z) <= reach &&
           offset.LengthSquared() <= FSquare(reach);
}

bool HearsPotentialCollisions(const FiSim& sim) {
    return !sim.IsSimFlagSet(FiSim::kNoPotentialCollisions);
}

/// How far off, in metres, a sim heeds anything in this pass, given the longest look-ahead of all: the others may
/// be coming at it as fast as it goes itself. Not a number where it cannot be said, which bounds nothing.
double HeedReach(const FiSim& sim, float clearance, double look_ahead) {
    const double speed = FcDoubleVector(sim.Velocity()).Length();
    return (double(clearance) + speed * look_ahead) * kSearchMargin;
}

/// Parts of one body never collide. Most sims have no parent and are their own root, which is asked of every pair
/// near each other, so only those with a parent are walked up.
bool AreOneBody(const FiSim& a, const FiSim& b) {
    return a.Parent() || b.Parent() ? a.Root() == b.Root() : &a == &b;
}

bool BothExist(uint32_t first, uint32_t second) {
    return FObjectExists(first) && FObjectExists(second);
}

/// A sim is placed as if it were no smaller than this.
float PlacementRadius(const FiSim& sim) {
    return std::max(sim.BoundsRadius(), kLeastPlacementRadius);
}

FcVector RandomPlacementDirection() {
    const auto draw = [] { return (FnRandom::Fraction() - 0.5f) * 2; };
    const float y = draw();
    const float x = draw();
    const float z = draw() + kPlacementForwardBias;
    return FcVector(x, y, z).Normalised();
}

}  // namespace

void FcWorld::Collide() {
    FtWorldStatistics& statistics = FtWorldStatistics::Instance();
    statistics.collision_setup_time.Start();
    BuildCollideeLists();
    statistics.collision_setup_time.Stop();
    statistics.mobile_collidees.SetValue(m_mobile_collidees.Count());
    statistics.static_collidees.SetValue(m_static_collidees.Count());

    statistics.collider_loop_time.Start();
    const bool found_contacts = CheckCollisions();
    statistics.collider_loop_time.Stop();

    if (found_contacts) {
        const FcScopedTimer timing(statistics.collision_reaction_time);
        RespondToCollisions();
    }
}

void FcWorld::BuildCollideeLists() {
    m_static_collidees.Clear();
    m_mobile_collidees.Clear();
    // The sims are at hand, so the search need not find them again by their identifiers, unless a sim hearing
    // that it collides makes another go.
    m_collidee_sims.clear();
    m_static_collidee_sims.clear();
    m_collidee_removals = FcRegistry::Instance().RemovalCount();
    for (uint32_t i = 0; i < m_interesting_sims.Count(); ++i) {
        PrefetchAhead(m_interesting_sims, m_interesting_sims.Count(), i);
        FiSim& sim = *m_interesting_sims[i];
        if (!sim.CanCollide())
            continue;
        const bool still = IsStatic(sim);
        (still ? m_static_collidees : m_mobile_collidees).Add(sim.ID());
        (still ? m_static_collidee_sims : m_collidee_sims).push_back(&sim);
        sim.OnBecomeCollidee();
    }
    // The mobile ones, nearly all of them, are listed where they stay, and not copied there from elsewhere.
    m_collidee_sims.insert(m_collidee_sims.begin(), m_static_collidee_sims.begin(), m_static_collidee_sims.end());
}

/// Numbers the static collidees first, so that the pairs in order are each static one against the mobile ones, and
/// then each mobile one against the later ones.
uint32_t FcWorld::Collidee(uint32_t number) const {
    const uint32_t static_count = m_static_collidees.Count();
    return number < static_count ? m_static_collidees[number] : m_mobile_collidees[number - static_count];
}

std::span<const FcNearPairFinder::sPair> FcWorld::FindNearPairs() {
    const double half_range = std::max(m_potential_collision_range, 0.f) / 2.0;
    m_pair_finder.Clear();
    if (FcRegistry::Instance().RemovalCount() != m_collidee_removals)
        ResolveCollidees();
    const double look_ahead = GatherHeeds();
    for (uint32_t number = 0; number < m_collidee_sims.size(); ++number) {
        PrefetchAhead(m_collidee_sims, m_collidee_sims.size(), number);
        if (const FiSim* sim = m_collidee_sims[number]) {
            const double half_width = std::max(sim->BoundsRadius(), 0.f) * kSearchMargin;
            const bool hears = HearsPotentialCollisions(*sim);
            const double margin = hears ? half_range * kSearchMargin : 0;
            // One that hears nothing meets only what it touches, which its half width alone decides.
            const sHeed& heed = m_heeds[number];
            const double reach = hears ? HeedReach(*sim, heed.clearance, look_ahead) : half_width;
            m_pair_finder.Add(number, sim->Position(), half_width, sim->CollisionMask(), margin, reach, heed.heeding);
        }
    }
    return m_pair_finder.FindPairs();
}

double FcWorld::GatherHeeds() {
    m_heeds.assign(m_collidee_sims.size(), {});
    const auto hearers = static_cast<uint32_t>(
        std::ranges::count_if(m_collidee_sims, [](const FiSim* sim) { return sim && HearsPotentialCollisions(*sim); }));
    double look_ahead = 0;
    for (uint32_t number = 0; number < m_collidee_sims.size(); ++number) {
        const FiSim* sim = m_collidee_sims[number];
        if (!sim || !HearsPotentialCollisions(*sim))
            continue;
        const FiSim::sHeed heed = sim->PotentialCollisionHeed(hearers - 1);
        m_heeds[number] = {heed.clearance, heed.heeding};
        // The look-ahead of one that heeds everything bounds nothing, and one that is not a number bounds no one.
        if (heed.heeding && heed.clearance < std::numeric_limits<float>::infinity() && !(heed.look_ahead <= look_ahead))
            look_ahead = std::isnan(heed.look_ahead) ? std::numeric_limits<double>::infinity() : heed.look_ahead;
    }
    return look_ahead;
}

bool FcWorld::CheckCollisions() {
    const uint32_t static_count = m_static_collidees.Count();
    const uint32_t mobile_count = m_mobile_collidees.Count();
    FtWorldStatistics& statistics = FtWorldStatistics::Instance();
    statistics.pair_checks.SetValue(mobile_count * mobile_count / 2 + mobile_count * static_count);
    statistics.collider_checks.Reset();

    m_contacts.Clear();
    const FcRegistry& registry = FcRegistry::Instance();
    const std::span<const FcNearPairFinder::sPair> pairs = FindNearPairs();
    for (size_t i = 0; i < pairs.size(); ++i) {
        const FcNearPairFinder::sPair& pair = pairs[i];
        if (i + kPassLookahead < pairs.size()) {
            // The pairs come in runs of one sim with its neighbours, so the first is mostly at hand already.
            for (const uint32_t number : {pairs[i + kPassLookahead].first, pairs[i + kPassLookahead].second})
                if (const FiSim* sim = m_collidee_sims[number])
                    sim->PrefetchPassLines();
        }
        if (pair.second < static_count)
            continue;
        if (registry.RemovalCount() != m_collidee_removals)
            ResolveCollidees();
        CheckPair(m_collidee_sims[pair.first], m_collidee_sims[pair.second]);
    }
    return !m_contacts.IsEmpty();
}

void FcWorld::ResolveCollidees() {
    m_collidee_sims.resize(m_static_collidees.Count() + m_mobile_collidees.Count());
    for (uint32_t number = 0; number < m_collidee_sims.size(); ++number)
        m_collidee_sims[number] = FFind<FiSim>(Collidee(number));
    m_collidee_removals = FcRegistry::Instance().RemovalCount();
}

void FcWorld::CheckPair(FiSim* a, FiSim* b) {
    if (!a || !b || (a->CollisionMask() & b->CollisionMask()) || AreOneBody(*a, *b))
        return;

    const FcVector offset = FPositionSubtract(a->Position(), b->Position());
    const float reach = a->BoundsRadius() + b->BoundsRadius();
    if (HearsPotentialCollisions(*a) && HearsPotentialCollisions(*b) &&
        IsWithinCube(offset, reach + m_potential_collision_range)) {
        b->OnPotentialCollision(*a, offset);
        a->OnPotentialCollision(*b, -offset);
    }
    if (IsWithinReach(offset, reach) && b->CanCollideWith(*a) && a->CanCollideWith(*b))
        CheckColliders(*a, *b);
}

void FcWorld::CheckColliders(FiSim& a, FiSim& b) {
    FtWorldStatistics& statistics = FtWorldStatistics::Instance();
    sContact contact{a.ID(), b.ID(), {}, {}};
    statistics.collider_checks.IncrementValue();
    statistics.collider_loop_time.Stop();
    statistics.collider_checks_time.Start();
    const bool colliding = a.IsCollidingWith(b, contact.point, contact.normal);
    statistics.collider_checks_time.Stop();
    statistics.collider_loop_time.Start();
    if (!colliding)
        return;

    // A collision can break up a parent, and so delete either of the two.
    b.OnCollision(a, contact.point, contact.normal);
    if (BothExist(contact.first, contact.second))
        a.OnCollision(b, contact.point, -contact.normal);
    if (!BothExist(contact.first, contact.second))
        return;

    const bool both_destroyed = a.IsSimFlagSet(FiSim::kDestroyed) && b.IsSimFlagSet(FiSim::kDestroyed);
    const bool unresponsive = a.IsSimFlagSet(FiSim::kNoContactResponse) || b.IsSimFlagSet(FiSim::kNoContactResponse);
    if (!both_destroyed && !unresponsive)
        m_contacts.Add(contact);
}

void FcWorld::RespondToCollisions() {
    FtWorldStatistics::Instance().total_collisions.IncrementValue(m_contacts.Count());

    // Only the last contact of a pass decides whether there is another.
    bool repeat = true;
    for (uint32_t pass = 0; repeat && pass < m_contacts.Count(); ++pass) {
        for (const sContact& contact : m_contacts) {
            FiSim* lower = FFind<FiSim>(std::min(contact.first, contact.second));
            FiSim* higher = FFind<FiSim>(std::max(contact.first, contact.second));
            repeat = lower && higher && lower->ProcessContact(*higher, contact.point, contact.normal);
        }
    }
}

void FcWorld::MakeSimPositionSafe(FiSim& sim) {
    if (!sim.CanCollide() || sim.CollisionMask() == FiSim::kOrdnanceMask)
        return;
    const FcVector direction = RandomPlacementDirection();
    const float radius = PlacementRadius(sim);
    for (int attempt = 0; attempt < kPlacementAttempts; ++attempt) {
        const FiSim* obstacle = FindSimInTheWay(sim);
        if (!obstacle)
            return;
        const float reach = obstacle->BoundsRadius() + radius;
        sim.SetPosition(sim.Position() + FcDoubleVector(direction * reach * kPlacementStride));
    }
}

FiSim* FcWorld::FindSimInTheWay(const FiSim& sim) {
    const float radius = PlacementRadius(sim);
    const auto is_in_the_way = [&](const FiSim* other) {
        return IsWithinReach(FPositionSubtract(other->Position(), sim.Position()), other->BoundsRadius() + radius) &&
               other->CanCollide() && other->Root() != sim.Root() && sim.CanCollideWith(*other) &&
               other->CanCollideWith(sim);
    };
    if (!m_p_placement_grid)
        m_p_placement_grid = std::make_unique<FcPlacementGrid>(m_sims);
    // The grid hands back the sims near enough to be tested in the order of the list, so the first of them in the
    // way is the first of the whole list.
    std::vector<FiSim*>& near = m_placement_candidates;
    if (m_p_placement_grid->Near(sim.Position(), radius, near)) {
        const auto obstacle = std::ranges::find_if(near, is_in_the_way);
        return obstacle == near.end() ? nullptr : *obstacle;
    }
    const auto obstacle = std::ranges::find_if(m_sims, is_in_the_way);
    return obstacle == m_sims.end() ? nullptr : *obstacle;
}
