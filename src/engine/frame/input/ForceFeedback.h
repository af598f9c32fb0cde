#pragma once

#include <cstdint>
#include <memory>

#include "engine/utils/maths/Vector.h"
#include "engine/utils/object/Object.h"

/// An effect as the input device plays it. The device owns it.
class FiForceFeedback {
public:
    static constexpr float INFINITE_EFFECT = -1;

    /// Starts or updates the effect, with the flags of FcForceFeedback.
    virtual void Start(uint32_t flags, float magnitude, const FcVector& direction) = 0;
    virtual void Stop() = 0;
    /// The seconds that one start lasts, or INFINITE_EFFECT.
    virtual float Duration() const = 0;

protected:
    ~FiForceFeedback() = default;
};

/// A force-feedback effect, made from a template that names one of the input device's effects. It keeps the time,
/// so that the game can ask for the effect in every frame without cutting it short.
class FcForceFeedback : public FcObject {
    ZELK_CLASS(FcForceFeedback, FcObject)

public:
    /// The flags of Play. The last two are for the device.
    static constexpr uint32_t kStartNow = 1;  ///< Even if the effect is still running.
    static constexpr uint32_t kWithMagnitude = 2;
    static constexpr uint32_t kWithDirection = 4;

    /// Null when the template is missing or makes something else.
    static std::unique_ptr<FcForceFeedback> Create(const FcString& template_name);

    FcForceFeedback() = default;
    /// The copy is idle, and plays the same effect of the device.
    FcForceFeedback(const FcForceFeedback& other)
        : FcObject(), m_infinite(other.m_infinite), m_effect(other.m_effect) {}
    FcForceFeedback& operator=(const FcForceFeedback&) = default;

    void OnPropertiesChanged() override;

    /// Nothing starts without a positive magnitude. Without kStartNow, call this once a frame.
    void Play(uint32_t flags, float magnitude, const FcVector& direction);
    void Play() { Play(kStartNow, 1, {}); }
    void Play(float magnitude) { Play(kStartNow | kWithMagnitude, magnitude, {}); }
    void Play(float magnitude, const FcVector& direction) { Play(kStartNow | kWithDirection, magnitude, direction); }
    /// With no magnitude, this starts nothing.
    void Play(const FcVector& direction) { Play(0, direction); }

private:
    static constexpr float kIdle = -1;

    void Start(uint32_t flags, float magnitude, const FcVector& direction);

    float m_timer = kIdle;    ///< Seconds of game time left.
    bool m_infinite = false;  ///< Starts again whenever its time runs out.
    FcString m_url;
    FiForceFeedback* m_effect = nullptr;
};
