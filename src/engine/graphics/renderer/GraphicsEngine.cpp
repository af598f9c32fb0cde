// The engine's life, its frames, and the stack of saved states.

#include "engine/graphics/renderer/GraphicsEngine.h"

#include "engine/graphics/device/GraphicsDevice.h"
#include "engine/utils/diagnostics/StatisticRegistry.h"
#include "engine/utils/diagnostics/StatisticTimer.h"

ZELK_REGISTER(FcGraphicsEngine);

namespace {

FcStatisticTimer frame_begin_timer("Frame begin", FcStatisticRegistry::Instance().UserTimer());
FcStatisticTimer frame_end_timer("Frame end", FcStatisticRegistry::Instance().UserTimer());

// The stack must not be empty. The value is moved out before its slot is removed.
template <typename T>
T TakeLast(FcArray<T>& stack) {
    T value = std::move(stack.Last());
    stack.RemoveLast();
    return value;
}

}  // namespace

// Built on the first call, so static objects elsewhere can use it whatever their order of
// initialisation.
FcStatisticComposite* FGraphicsStatistics() {
    static FcStatisticComposite statistics("Graphics", FcStatisticRegistry::Instance().UserStatistics());
    return &statistics;
}

// The hook is registered once and assigns a fresh engine to the same object, so references to it
// stay valid. That also clears `m_attached`, and the next call attaches to whatever device is then
// ready.
FcGraphicsEngine& FcGraphicsEngine::Instance() {
    static FcGraphicsEngine engine;
    static const FiGraphicsDevice::cReleaseHook start_afresh([] { engine = FcGraphicsEngine(); });
    if (!engine.m_attached) [[unlikely]]
        engine.AttachToDevice();
    return engine;
}

FcGraphicsEngine::FcGraphicsEngine() {
    SetViewport(kViewportWithoutDevice, false);
}

// Returning early leaves `m_attached` false, so each call of Instance tries again until a device
// is initialised.
void FcGraphicsEngine::AttachToDevice() {
    const FiGraphicsDevice* device = FiGraphicsDevice::Instance();
    if (!device || !device->IsInitialised())
        return;
    // Set before the steps below, so that a call of Instance from within them would not attach a
    // second time.
    m_attached = true;
    SetViewportToWindow();
    DispatchState(true);
}

void FcGraphicsEngine::BeginFrame() {
    const FcScopedTimer timing(frame_begin_timer);
    if (FiGraphicsDevice* device = FiGraphicsDevice::Instance())
        device->BeginFrame();
    // Makes the engine stop relying on its record of the device's polygon state for the new frame.
    m_reset_pending = true;
    m_triangles = 0;
}

void FcGraphicsEngine::EndFrame() {
    const FcScopedTimer timing(frame_end_timer);
    if (FiGraphicsDevice* device = FiGraphicsDevice::Instance())
        device->EndFrame();
}

void FcGraphicsEngine::SetTextureAddress(eTextureAddress u, eTextureAddress v) {
    sTexture& texture = ChangePolygon(kStateTextureAddress).m_texture;
    texture.m_address_u = u;
    texture.m_address_v = v;
}

void FcGraphicsEngine::SetRenderFillStyle(eRenderFill fill) {
    // An unchanged style is not even marked dirty.
    if (fill != RenderFillStyle())
        Change(kStateFill).m_fill = fill;
}

// Each test passes on any shared bit, and Pop repeats the same tests on the saved mask, so every
// value added here is taken off again. Even a mask of 0 is recorded, which keeps calls of Push and
// Pop in pairs.
void FcGraphicsEngine::Push(uint32_t mask) {
    if (mask & kStateTransform)
        m_stacks.transforms.Add(Transform());
    if (mask & kStateCamera)
        m_stacks.cameras.Add(Camera());
    if (mask & kStateViewport)
        m_stacks.viewports.Add(Viewport());
    if (mask & kStateClipPlanes)
        m_stacks.clip_planes.Add(ClipPlanes());
    if (mask & kStateLights)
        m_stacks.lights.Add(Lights());
    if (mask & kStatePolygon)
        m_stacks.polygon_states.Add(PolygonState());
    if (mask & kStateGlobalAlpha)
        m_stacks.global_alphas.Add(GlobalAlpha());
    if (mask & kStateFogParameters)
        m_stacks.fog_parameters.Add(FogParameters());
    if (mask & kStateFogEnabled)
        m_stacks.fog_switches.Add(FogEnabled());
    if (mask & kStateFill)
        m_stacks.fills.Add(RenderFillStyle());
    m_stacks.masks.Add(mask);
}

void FcGraphicsEngine::Pop() {
    // A Pop without a matching Push changes nothing.
    if (m_stacks.masks.IsEmpty())
        return;
    const uint32_t mask = TakeLast(m_stacks.masks);
    if (mask & kStateTransform)
        SetTransform(TakeLast(m_stacks.transforms));
    if (mask & kStateCamera)
        SetCamera(TakeLast(m_stacks.cameras));
    // Passes false because handing back a viewport must not reset the depth buffer inside it.
    if (mask & kStateViewport)
        SetViewport(TakeLast(m_stacks.viewports), false);
    if (mask & kStateClipPlanes)
        SetClipPlanes(TakeLast(m_stacks.clip_planes));
    // Goes through ChangeLights, as the list may not simply be overwritten: the active lights were
    // chosen from the one it replaces.
    if (mask & kStateLights)
        ChangeLights() = TakeLast(m_stacks.lights);
    if (mask & kStatePolygon)
        SetPolygonState(TakeLast(m_stacks.polygon_states));
    if (mask & kStateGlobalAlpha)
        m_state.m_global_alpha = TakeLast(m_stacks.global_alphas);
    if (mask & kStateFogParameters)
        SetFogParameters(TakeLast(m_stacks.fog_parameters));
    if (mask & kStateFogEnabled)
        EnableFog(TakeLast(m_stacks.fog_switches));
    if (mask & kStateFill)
        SetRenderFillStyle(TakeLast(m_stacks.fills));
}
