#pragma once

#include <array>
#include <cstdint>

#include "platform/direct3d/RenderStates.h"

/// The last value that the rendering device was sent for each state.
extern std::array<uint32_t, kRenderStateCount> g_render_state_cache;
extern std::array<std::array<uint32_t, kStageStateCount>, kTextureStageCount> g_texture_stage_state_cache;

/// These two send a value only when it differs from the cached one, and do nothing without a rendering device.
void FSetRenderState(RenderState state, uint32_t value);
void FSetStageState(uint32_t stage, StageState state, uint32_t value);

/// Makes a stage combine its texture with `argument`: the colour by the operation given, the alpha by multiplying.
void FCombineTexture(uint32_t stage, uint32_t colour_operation, uint32_t argument);
/// Ends the texture cascade before this stage.
void FDisableStage(uint32_t stage);

/// These two bring a new rendering device and the caches to the same starting point, whatever either holds.
void FSetDefaultRenderStates();
void FSetDefaultTextureStageStates();
