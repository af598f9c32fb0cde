#pragma once

#include <map>

#include <epoxy/gl.h>

#include "platform/direct3d/opengl/DrawState.h"

/// The shader programs that stand in for the fixed-function pipeline. Each does only what its key asks for, and is
/// compiled the first time it is wanted. Stage n samples texture unit n; the constants are at uniform binding 0.
class fcProgramsGL {
public:
    /// Makes the program for `key` the current one.
    void Use(const sProgramKey& key);

private:
    std::map<sProgramKey, GLuint> m_programs;
};
