/*
 * Declares a device that gathers state in memory and hands it to the renderer at draw time. The
 * setters store into m_state, while m_changed, m_vertex_format and m_topology together decide
 * whether the next draw must translate it again. A setter that refuses its argument leaves the
 * recorded state as it was.
 */
#pragma once

#include <vector>

#include "platform/direct3d/Direct3D.h"
#include "platform/direct3d/opengl/Context.h"
#include "platform/direct3d/opengl/FixedFunction.h"
#include "platform/direct3d/opengl/Geometry.h"

class fcBackBufferGL;
class fcVertexBufferGL;

/// The rendering device. Setting a state only records it; the next draw translates the states as they then stand, so
/// a state that is changed and changed back does not break a batch.
class fcDeviceGL final : public IDirect3DDevice7 {
public:
    static D3DDEVICEDESC7 Describe(const fcContextGL& context);

    explicit fcDeviceGL(ContextPtr context) : m_p_context(std::move(context)) {}

    HRESULT GetCaps(D3DDEVICEDESC7& description) override;
    HRESULT EnumTextureFormats(const FormatCallback& callback) override;

    HRESULT SetRenderTarget(const SurfacePtr& target) override;
    HRESULT SetViewport(const ScreenRect& viewport) override;
    HRESULT BeginScene() override { return DD_OK; }
    HRESULT EndScene() override;
    HRESULT Clear(const ScreenRect& area, uint32_t flags, uint32_t colour, float depth) override;

    HRESULT SetRenderState(RenderState state, uint32_t value) override;
    HRESULT SetTextureStageState(uint32_t stage, StageState state, uint32_t value) override;
    HRESULT SetTexture(uint32_t stage, IDirectDrawSurface7* texture) override;
    HRESULT SetTransform(TransformState state, const Matrix4& matrix) override;
    HRESULT SetMaterial(const Material& material) override;
    HRESULT SetLight(uint32_t index, const D3DLIGHT7& light) override;
    HRESULT LightEnable(uint32_t index, bool enable) override;
    HRESULT ValidateDevice() override;

    HRESULT DrawPrimitiveVB(PrimitiveType type, IDirect3DVertexBuffer7& buffer, uint32_t first_vertex,
                            uint32_t vertex_count) override;
    HRESULT DrawIndexedPrimitiveVB(PrimitiveType type, IDirect3DVertexBuffer7& buffer, uint32_t first_vertex,
                                   uint32_t vertex_count, std::span<const uint32_t> indices) override;

private:
    // Marks the state as changed without comparing, so setting the same value again still costs a
    // translation at the next draw. A write to m_state that bypassed this would go unnoticed until
    // something else forced a translation.
    template <typename T>
    HRESULT Change(T& state, const T& value) {
        state = value;
        m_changed = true;
        return DD_OK;
    }

    HRESULT Draw(GLenum topology, IDirect3DVertexBuffer7& buffer, uint32_t first_vertex, uint32_t vertex_count,
                 std::span<const uint32_t> indices);
    void PrepareRenderer(GLenum topology, const fcVertexBufferGL& buffer);
    void FindWrappedWords(const sDrawState& state);

    ContextPtr m_p_context;
    std::shared_ptr<fcBackBufferGL> m_p_target;
    sFixedFunctionState m_state;

    // What the renderer was last prepared for.
    bool m_changed = true;
    uint32_t m_vertex_format = 0;
    GLenum m_topology = GL_NONE;
    // Offsets within a vertex, in 32-bit words, of the texture coordinates that wrap. The list
    // holds good between draws because PrepareRenderer rebuilds it whenever the state, format or
    // topology changes.
    std::vector<uint32_t> m_wrapped_words;

    // Working storage for DrawPrimitiveVB, kept as a member so that its capacity can be reused.
    std::vector<uint32_t> m_list_indices;
    fcSeamUnwrapper m_unwrapper;
};
