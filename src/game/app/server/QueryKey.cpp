/*
 * Returns the server's configured key or, while that is empty, a default joined from two stored
 * halves.
 */
#include "game/app/server/QueryKey.h"

#include <array>

#include "game/app/server/Server.h"

namespace {

// The default key, by halves, each turned round.
constexpr std::array<char, 3> kFirstHalf{'7', 'V', 'k'};
constexpr std::array<char, 3> kSecondHalf{'q', 'Z', 'r'};

FcString DefaultKey() {
    FcString key;
    // Only the characters within a half are reversed; swapping the halves would give a different
    // key.
    for (const auto& half : {kFirstHalf, kSecondHalf})
        for (auto c = half.rbegin(); c != half.rend(); ++c)
            key += FcString(*c);
    return key;
}

}  // namespace

FcString GameQueryKey() {
    // The setting is read at each call, so a later change shows in the next result.
    return icServer::m_query_key.IsEmpty() ? DefaultKey() : icServer::m_query_key;
}
