#pragma once

#include <cstdint>
#include <optional>

#include "engine/utils/diagnostics/Statistic.h"

/// A statistic that adds up the time between Start and Stop: in milliseconds when its parent is the
/// registry's LoadTimer group, otherwise in microseconds.
class FcStatisticTimer : public FcStatistic {
public:
    explicit FcStatisticTimer(const char* name, FcStatistic* parent = nullptr);

    void Start();
    /// Does nothing unless the timer is running.
    void Stop();

    /// Also stops the timer.
    void Reset() override;
    /// Includes the interval that is still running: its whole units are added and it goes on from now, so
    /// that what a reading truncates is lost to later ones as well.
    int32_t Value() const override;

private:
    friend class FcScopedTimer;

    /// Adds the whole units since the start, and starts again from now.
    void FoldRunningTime() const;

    mutable std::optional<uint64_t> m_start;  ///< In cycles; empty while stopped.
    double m_units_per_second = 0;
    uint32_t m_open_scopes = 0;
};

/// Runs a timer until the end of the scope. Where scopes on one timer nest, only the outermost is timed.
///
///     static FcStatisticTimer timer("Model load", FcStatisticRegistry::Instance().LoadTimer());
///     const FcScopedTimer timing(timer);
class FcScopedTimer {
public:
    explicit FcScopedTimer(FcStatisticTimer& timer) : m_timer(timer) {
        if (m_timer.m_open_scopes++ == 0)
            m_timer.Start();
    }
    ~FcScopedTimer() {
        if (--m_timer.m_open_scopes == 0)
            m_timer.Stop();
    }
    FcScopedTimer(const FcScopedTimer&) = delete;
    FcScopedTimer& operator=(const FcScopedTimer&) = delete;

private:
    FcStatisticTimer& m_timer;
};
