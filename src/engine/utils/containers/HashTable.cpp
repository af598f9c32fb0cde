/*
 * Steps a bucket count along a fixed prime list by binary search, so the list must stay sorted.
 */
#include "engine/utils/containers/HashTable.h"

#include <array>

uint32_t FHashTableSize(uint32_t size, bool grow) {
    static constexpr std::array<uint32_t, 19> kPrimes = {2,   3,   5,    7,    11,   13,   17,    37,    71,   137,
                                                         277, 547, 1091, 2179, 4357, 8707, 17417, 36821, 69653};

    const auto found = std::lower_bound(kPrimes.begin(), kPrimes.end(), size);
    if (!grow)
        return found == kPrimes.begin() ? *found : found[-1];
    if (found == kPrimes.end())
        return 2 * size + 1;
    // 17 gives 37, but 18, lying between primes, lands on 37 and gives 71.
    return found + 1 == kPrimes.end() ? 0 : found[1];
}
