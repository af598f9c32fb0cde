/*
 * Builds 48 candidate places on four rings round a centre, puts them in order of preference and
 * returns the first that keeps the clearance from the other ships. The order goes by ring and
 * player number or, when a killer is given, by distance from the killer. No state is kept, so
 * equal arguments give an equal place.
 */
#include "game/app/server/SpawnPoints.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace {

double Distance(const FcDoubleVector& a, const FcDoubleVector& b) {
    const FcDoubleVector d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

// Infinity when `others` is empty, so that every place then counts as clear.
double Clearance(const FcDoubleVector& place, std::span<const FcDoubleVector> others) {
    double nearest = std::numeric_limits<double>::infinity();
    for (const FcDoubleVector& other : others)
        nearest = std::min(nearest, Distance(place, other));
    return nearest;
}

/// The places in the order that they are wanted for this player: the inner ring first, from the player's own place.
std::vector<FcDoubleVector> Places(const FcDoubleVector& centre, uint32_t player) {
    std::vector<FcDoubleVector> places;
    // Player 3 starts at 3 * 5 % 12 = 3. As 5 and 12 share no factor, players 0 to 11 get twelve
    // different first places.
    const uint32_t first = player * icSpawnPoints::kPlayerStride % icSpawnPoints::kPlacesPerRing;
    for (uint32_t ring = 0; ring < icSpawnPoints::kRingCount; ++ring) {
        const double radius = icSpawnPoints::kRingRadius + ring * icSpawnPoints::kRingSpacing;
        for (uint32_t step = 0; step < icSpawnPoints::kPlacesPerRing; ++step) {
            const double angle =
                2 * std::numbers::pi * ((first + step) % icSpawnPoints::kPlacesPerRing) / icSpawnPoints::kPlacesPerRing;
            places.push_back(centre + FcDoubleVector(radius * std::sin(angle), 0, radius * std::cos(angle)));
        }
    }
    return places;
}

}  // namespace

FcDoubleVector icSpawnPoints::Choose(const FcDoubleVector& centre, uint32_t player,
                                     std::span<const FcDoubleVector> others,
                                     const std::optional<FcDoubleVector>& killer) {
    std::vector<FcDoubleVector> places = Places(centre, player);
    // Stable, so places equally far from the killer stay in the player's own order.
    if (killer)
        std::ranges::stable_sort(places, [&](const FcDoubleVector& a, const FcDoubleVector& b) {
            return Distance(a, *killer) > Distance(b, *killer);
        });
    const auto clear = std::ranges::find_if(
        places, [&](const FcDoubleVector& place) { return Clearance(place, others) >= kClearance; });
    if (clear != places.end())
        return *clear;
    // Crowded everywhere: the roomiest place there is.
    return *std::ranges::max_element(places, {}, [&](const FcDoubleVector& place) { return Clearance(place, others); });
}
