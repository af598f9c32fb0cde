#pragma once

#include "engine/utils/object/Object.h"

/// The place in the class registry for a compiler of the script language. The engine only runs compiled packages,
/// so it neither has one nor asks anything of one.
class FiCompiler : public FcObject {
    ZELK_CLASS(FiCompiler, FcObject)

protected:
    FiCompiler() = default;
};
