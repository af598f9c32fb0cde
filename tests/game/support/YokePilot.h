#pragma once

#include "game/pilots/Pilot.h"

/// A pilot that flies its ship on whatever yoke its owner sets, and answers nothing the ship tells it.
class YokePilot : public iiPilot {
public:
    void Think(float) override {}
    void OnLDSDriveInhibition() override {}
    void OnLDSDriveScrambled() override {}
    void ClearLDSFlag() override {}
    const sYoke& Yoke() const override { return yoke; }
    void ResetUndock() override { yoke.undock = false; }
    bool LDSEngaged() const override { return false; }

    sYoke yoke;
};
