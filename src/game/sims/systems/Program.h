#pragma once

#include "engine/sim/body/Subsim.h"

/// Names one program of the CPU, by its bit, so that the loadout can list the programs a ship carries.
class icProgram : public FcSubsim {
    ZELK_CLASS(icProgram, FcSubsim)

public:
    icProgram() = default;
    icProgram(const icProgram&) = default;

    std::unique_ptr<FcObject> Clone() const override;

    int ProgramID() const { return m_program_id; }

private:
    int m_program_id = 0;
};
