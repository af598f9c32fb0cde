#pragma once

#include <algorithm>
#include <cstdint>

/// An allowance that fills at a steady rate up to a limit: what is spent from it is the most that can go in any
/// stretch of time, the limit at once and then the rate. It starts full. An amount larger than the limit can be had
/// only from a full bucket, which it leaves owing the rest, so that the rate still holds.
///
/// Times are milliseconds of the engine's clock, as the caller reads it, and may wrap; a bucket left alone for as
/// long as the clock takes to wrap may fill less than it should.
class FcTokenBucket {
public:
    FcTokenBucket(uint32_t limit, uint32_t per_second)
        : m_limit(int64_t{limit} * kMillisecondsPerSecond), m_per_second(per_second), m_level(m_limit) {}

    /// Whether that much may be taken now.
    bool Has(uint32_t amount, uint32_t now) const { return LevelAt(now) >= std::min(Cost(amount), m_limit); }

    /// Takes that much, when it may be taken.
    bool Spend(uint32_t amount, uint32_t now) {
        if (!Has(amount, now))
            return false;
        m_level = LevelAt(now) - Cost(amount);
        m_time = now;
        return true;
    }

    /// Whether it has filled up again, and so is as good as a new one.
    bool IsFull(uint32_t now) const { return LevelAt(now) == m_limit; }

private:
    static constexpr int64_t kMillisecondsPerSecond = 1000;

    static int64_t Cost(uint32_t amount) { return int64_t{amount} * kMillisecondsPerSecond; }

    int64_t LevelAt(uint32_t now) const {
        const int64_t elapsed = static_cast<uint32_t>(now - m_time);
        return std::min(m_limit, m_level + elapsed * m_per_second);
    }

    /// In thousandths, so that what a millisecond adds is kept.
    int64_t m_limit = 0;
    int64_t m_per_second = 0;
    int64_t m_level = 0;
    uint32_t m_time = 0;
};
