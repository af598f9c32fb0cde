#pragma once

#include <cstdint>

#include "engine/graphics/device/Shader.h"

class FiSurface;

/// Makes the stage look its texture up by the reflection vector, so that reflections towards the first active
/// distant light hit the texture's middle. False when there is no such light.
bool SetUpSpecularTexGen(uint32_t stage, const FiShader::cLayer& layer);

/// Projects the stage's texture onto the surface along the axis that it mostly faces, once across its bounding box.
void SetUpDecalTexGen(uint32_t stage, const FiShader::cLayer& layer, FiSurface& surface);
