#pragma once

#include <cstdint>

#include "engine/frame/input/ForceFeedback.h"

/// How hard a joystick's two motors run, each from 0 to 1.
struct sRumble {
    bool operator==(const sRumble&) const = default;

    float low = 0;  ///< The slow, heavy one.
    float high = 0;
};

/// A force-feedback effect, played as a burst of vibration and so without a direction. Its url may be an INI
/// resource that shapes it; any other url gives these defaults:
///
///     [Effect]
///     duration = 0.2
///     low = 1
///     high = 0.5
class fcRumbleEffect final : public FiForceFeedback {
public:
    explicit fcRumbleEffect(const FcString& url);

    void Start(uint32_t flags, float magnitude, const FcVector& direction) override;
    void Stop() override { m_magnitude = 0; }
    float Duration() const override { return m_duration; }

    /// What the effect asks of the motors at this moment.
    sRumble Rumble() const;

private:
    float m_duration = 0.2f;  ///< Seconds.
    sRumble m_strength{1, 0.5f};

    float m_magnitude = 0;
    uint64_t m_start_cycles = 0;
};
