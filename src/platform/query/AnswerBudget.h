#pragma once

#include <cstdint>
#include <map>

#include "engine/utils/native/TokenBucket.h"

/// How many bytes of answers may go out, to each address and to all of them together. An answer is many times the
/// size of a query, and a query's sender is easily forged, so that without a limit a stranger could have a server
/// pour its answers onto a third party. A lone query is answered at once; a flood from one address gets back less
/// than it sends; and however many addresses there seem to be, the total stays within the overall limit.
///
/// Times are milliseconds of the engine's clock, and may wrap.
class FcAnswerBudget {
public:
    /// Enough for the whole status of a full game. A longer answer waits until the allowance is full.
    static constexpr uint32_t kAddressBurst = 2048;
    /// A browser that keeps searching asks about once a second, and needs a few hundred bytes.
    static constexpr uint32_t kAddressBytesPerSecond = 600;
    static constexpr uint32_t kTotalBurst = 32 * 1024;
    static constexpr uint32_t kTotalBytesPerSecond = 16 * 1024;
    /// The addresses kept track of. Beyond them a new address is answered only once another's allowance has filled
    /// up again, when it is as good as forgotten.
    static constexpr uint32_t kMaxAddresses = 1024;

    /// Takes the bytes from both allowances, when both have them.
    bool Spend(uint32_t address, uint32_t bytes, uint32_t now);

private:
    FcTokenBucket* AddressBucket(uint32_t address, uint32_t now);

    std::map<uint32_t, FcTokenBucket> m_addresses;
    FcTokenBucket m_total{kTotalBurst, kTotalBytesPerSecond};
};
