#pragma once

#include <cstdint>
#include <map>

#include "engine/utils/native/TokenBucket.h"

/// How many bytes of answers may go out, to each address and to all of them together. An answer is many times the
/// size of a query, and a query's sender is easily forged, so that without a limit a stranger could have a server
/// pour its answers onto a third party.
///
/// An address is answered no more bytes than it has sent, beyond one first answer: a lone query, and a search that
/// asks again after a pause, is answered at once, while a flood from one address gets back no more than it sends.
/// However many addresses there seem to be, the total stays within the overall limit.
///
/// Times are milliseconds of the engine's clock, and may wrap.
class FcAnswerBudget {
public:
    /// Enough for the whole status of a full game, given to an address that starts asking.
    static constexpr uint32_t kFirstAnswerBytes = 2048;
    /// An address silent for this long starts again with a first answer. A browser asks about once a second, after
    /// the scan that went before it; a flood asks oftener.
    static constexpr uint32_t kQuietMilliseconds = 750;
    static constexpr uint32_t kTotalBurst = 32 * 1024;
    static constexpr uint32_t kTotalBytesPerSecond = 16 * 1024;
    /// The addresses kept track of. Beyond them a new address is answered only once another has fallen quiet, when
    /// it is as good as forgotten.
    static constexpr uint32_t kMaxAddresses = 1024;

    /// Counts a query of `received` bytes from the address, and takes `answer` bytes for its answer when both the
    /// address and the total allow them.
    bool Spend(uint32_t address, uint32_t received, uint32_t answer, uint32_t now);

private:
    struct sAddress {
        /// The bytes that the address may still be answered.
        uint64_t credit = kFirstAnswerBytes;
        uint32_t last_query = 0;
    };
    /// Queries unanswered long ago do not pay for a flood of answers later.
    static constexpr uint64_t kMaxCredit = 4 * kFirstAnswerBytes;

    static bool IsQuiet(const sAddress& record, uint32_t now) {
        return static_cast<uint32_t>(now - record.last_query) >= kQuietMilliseconds;
    }
    sAddress* AddressRecord(uint32_t address, uint32_t now);

    std::map<uint32_t, sAddress> m_addresses;
    FcTokenBucket m_total{kTotalBurst, kTotalBytesPerSecond};
};
