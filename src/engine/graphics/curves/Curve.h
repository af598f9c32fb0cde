#pragma once

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "engine/graphics/curves/Keyframe.h"
#include "engine/utils/maths/Scalar.h"

/// What envelopes and motion tracks have in common: keys in order of time, and finding a time among them.
template <typename Key>
class FcCurve {
public:
    using Keyframe = Key;
    using eExtendMode = FeExtendMode;

    /// Removes the keys and keeps the mode.
    void Clear() { m_keys.clear(); }

    void SetExtendMode(eExtendMode mode) { m_extend_mode = mode; }
    eExtendMode ExtendMode() const { return m_extend_mode; }

    std::span<const Key> Keyframes() const { return m_keys; }
    uint32_t KeyframeCount() const { return static_cast<uint32_t>(m_keys.size()); }
    /// Both are 0 when there are no keys.
    float StartTime() const { return m_keys.empty() ? 0 : m_keys.front().time; }
    float EndTime() const { return m_keys.empty() ? 0 : m_keys.back().time; }

protected:
    /// A moment on the curve: `fraction` of the way from one key to the next, or on `from` itself when `to` is null.
    struct sPlace {
        const Key* from = nullptr;
        const Key* to = nullptr;
        const Key* before = nullptr;
        const Key* after = nullptr;
        float fraction = 0;
    };

    /// Puts the key in its place, or merges it into one that it follows by less than kTolerance.
    void Insert(const Key& key) {
        const auto next = m_keys.begin() + CountUpTo(key.time);
        if (next != m_keys.begin() && key.time - next[-1].time < kTolerance)
            next[-1].Merge(key);
        else
            m_keys.insert(next, key);
    }

    /// There must be a key. A time that has no place on the curve, such as NaN, gives the first.
    sPlace Locate(float time) const {
        time = Extend(time);
        const size_t next = time > StartTime() ? CountUpTo(time) : 0;
        if (next == 0)
            return {&m_keys.front()};

        const Key& from = m_keys[next - 1];
        if (next == m_keys.size() || time - from.time < kTolerance)
            return {&from};

        const Key& to = m_keys[next];
        return {&from, &to, next > 1 ? &m_keys[next - 2] : nullptr,
                next + 1 < m_keys.size() ? &m_keys[next + 1] : nullptr, (time - from.time) / (to.time - from.time)};
    }

    std::vector<Key> m_keys;
    eExtendMode m_extend_mode = eExtendMode::Hold;

private:
    size_t CountUpTo(float time) const {
        return std::ranges::upper_bound(m_keys, time, {}, &Key::time) - m_keys.begin();
    }

    /// Brings a time outside a repeating or oscillating curve back between its ends, counting whole periods in
    /// single precision as the curve's times are.
    float Extend(float time) const {
        if (m_extend_mode != eExtendMode::Repeat && m_extend_mode != eExtendMode::Oscillate)
            return time;
        const float start = StartTime();
        const float end = EndTime();
        if (!(end > start))
            return start;

        const float period = end - start;
        float periods = 0;
        if (time < start) {
            periods = std::ceil((start - time) / period);
            time = time + periods * period;
        } else if (time > end) {
            periods = std::ceil((time - end) / period);
            time = time - periods * period;
        }
        const bool backward = m_extend_mode == eExtendMode::Oscillate && std::fmod(periods, 2.0f) != 0;
        return backward ? end - (time - start) : time;
    }
};
