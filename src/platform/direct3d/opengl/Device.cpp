/*
 * Records Direct3D state and turns draws into calls on the context's renderer. The setters check
 * their arguments and store values in m_state. Both draw entry points end in Draw, which checks
 * the vertex range, has PrepareRenderer translate the state if something changed, and then draws
 * from unwrapped vertices, a named buffer or plain vertices. Clear calls OpenGL directly, so it
 * interrupts the renderer first.
 */
#include "platform/direct3d/opengl/Device.h"

#include <algorithm>

#include "platform/direct3d/opengl/RenderTarget.h"
#include "platform/direct3d/opengl/Renderer.h"
#include "platform/direct3d/opengl/Texels.h"
#include "platform/direct3d/opengl/VertexBuffer.h"

// Being static, it can describe the device before one exists, as EnumDevices does.
D3DDEVICEDESC7 fcDeviceGL::Describe(const fcContextGL& context) {
    constexpr uint32_t kBlendFactors = D3DPBLENDCAPS_ONE | D3DPBLENDCAPS_SRCALPHA | D3DPBLENDCAPS_INVSRCALPHA;
    constexpr uint32_t kFilters = D3DPTFILTERCAPS_MAGFPOINT | D3DPTFILTERCAPS_MAGFLINEAR | D3DPTFILTERCAPS_MINFPOINT |
                                  D3DPTFILTERCAPS_MINFLINEAR | D3DPTFILTERCAPS_MIPFPOINT | D3DPTFILTERCAPS_MIPFLINEAR;
    constexpr uint32_t kAnisotropicFilters = D3DPTFILTERCAPS_MAGFANISOTROPIC | D3DPTFILTERCAPS_MINFANISOTROPIC;
    return {
        .guid = IID_IDirect3DTnLHalDevice,
        .render_bit_depths = DDBD_16 | DDBD_32,
        .misc_caps = D3DPMISCCAPS_CULLNONE | D3DPMISCCAPS_CULLCW | D3DPMISCCAPS_CULLCCW,
        .raster_caps = D3DPRASTERCAPS_WBUFFER | D3DPRASTERCAPS_FOGTABLE | D3DPRASTERCAPS_WFOG,
        .depth_compare_caps = D3DPCMPCAPS_LESS | D3DPCMPCAPS_LESSEQUAL | D3DPCMPCAPS_GREATER | D3DPCMPCAPS_GREATEREQUAL,
        .alpha_compare_caps = D3DPCMPCAPS_GREATEREQUAL,
        .source_blend_caps = kBlendFactors,
        .destination_blend_caps = kBlendFactors,
        .filter_caps = kFilters | (context.MaxAnisotropy() ? kAnisotropicFilters : 0),
        .address_caps = D3DPTADDRESSCAPS_WRAP | D3DPTADDRESSCAPS_CLAMP,
        .texture_op_caps = D3DTEXOPCAPS_MODULATE2X,
        .min_texture_width = 1,
        .min_texture_height = 1,
        .max_anisotropy = context.MaxAnisotropy(),
        .max_blend_stages = kBlendStages,
        .max_simultaneous_textures = kBlendStages,
        .max_active_lights = kMaxLights,
    };
}

HRESULT fcDeviceGL::GetCaps(D3DDEVICEDESC7& description) {
    description = Describe(*m_p_context);
    return DD_OK;
}

HRESULT fcDeviceGL::EnumTextureFormats(const FormatCallback& callback) {
    for (const DDPIXELFORMAT& format : kTextureFormats) {
        if (callback(format) == Enumeration::Stop)
            break;
    }
    return DD_OK;
}

HRESULT fcDeviceGL::SetRenderTarget(const SurfacePtr& target) {
    auto back_buffer = std::dynamic_pointer_cast<fcBackBufferGL>(target);
    if (!back_buffer)
        return DDERR_INVALIDPARAMS;
    // Holding a share keeps the back buffer alive while m_state refers to its framebuffer by name.
    m_p_target = std::move(back_buffer);
    return Change(m_state.framebuffer, m_p_target->Framebuffer());
}

HRESULT fcDeviceGL::SetViewport(const ScreenRect& viewport) {
    return viewport.width < 0 || viewport.height < 0 ? DDERR_INVALIDPARAMS : Change(m_state.viewport, viewport);
}

HRESULT fcDeviceGL::EndScene() {
    return m_p_context->Interrupt() ? DD_OK : DDERR_GENERIC;
}

HRESULT fcDeviceGL::Clear(const ScreenRect& area, uint32_t flags, uint32_t colour, float depth) {
    if (area.width < 0 || area.height < 0)
        return DDERR_INVALIDPARAMS;
    if (!m_p_context->Interrupt())
        return DDERR_GENERIC;

    const auto [red, green, blue, alpha] = FUnpackColour(colour);
    glBindFramebuffer(GL_FRAMEBUFFER, m_state.framebuffer);
    glClearColor(red, green, blue, alpha);
    // Depth is reversed here: a Direct3D depth of 1, the far end, clears to 0, and 0 clears to 1.
    glClearDepth(1 - depth);
    // glClear obeys the depth mask, so with writes off the depth buffer would keep its old
    // contents.
    glDepthMask(GL_TRUE);
    // glClear ignores the viewport; the scissor is what confines it to the area.
    glEnable(GL_SCISSOR_TEST);
    glScissor(area.x, area.y, area.width, area.height);
    glClear((flags & D3DCLEAR_TARGET ? GL_COLOR_BUFFER_BIT : 0) | (flags & D3DCLEAR_ZBUFFER ? GL_DEPTH_BUFFER_BIT : 0));
    glDisable(GL_SCISSOR_TEST);
    return DD_OK;
}

HRESULT fcDeviceGL::SetRenderState(RenderState state, uint32_t value) {
    return state < kRenderStateCount ? Change(m_state.states[state], value) : DDERR_INVALIDPARAMS;
}

HRESULT fcDeviceGL::SetTextureStageState(uint32_t stage, StageState state, uint32_t value) {
    if (stage >= kTextureStageCount || state >= kStageStateCount)
        return DDERR_INVALIDPARAMS;
    auto& states = m_state.stages[stage].states;
    // The combined state covers both axes, so its value also goes into U and V. A later write to
    // one of those overrides just that axis.
    if (state == D3DTSS_ADDRESS)
        states[D3DTSS_ADDRESSU] = states[D3DTSS_ADDRESSV] = value;
    return Change(states[state], value);
}

HRESULT fcDeviceGL::SetTexture(uint32_t stage, IDirectDrawSurface7* texture) {
    // A null texture unbinds the stage. A surface of another class, or a texture whose Name() is
    // zero, is refused. The surface must be owned by a shared pointer, since m_state keeps a share
    // in it.
    const auto bound = texture ? std::dynamic_pointer_cast<fcTextureGL>(texture->shared_from_this()) : nullptr;
    if (stage >= kTextureStageCount || (texture && !(bound && bound->Name())))
        return DDERR_INVALIDPARAMS;
    return Change(m_state.stages[stage].texture, bound);
}

HRESULT fcDeviceGL::SetTransform(TransformState state, const Matrix4& matrix) {
    switch (state) {
        case D3DTRANSFORMSTATE_WORLD: return Change(m_state.world, matrix);
        case D3DTRANSFORMSTATE_VIEW: return Change(m_state.view, matrix);
        case D3DTRANSFORMSTATE_PROJECTION: return Change(m_state.projection, matrix);
        default:
            // The result is unsigned, so a state below D3DTRANSFORMSTATE_TEXTURE0 wraps to a huge
            // number and fails the same test as one that is too high.
            const uint32_t stage = state - D3DTRANSFORMSTATE_TEXTURE0;
            return stage < kTextureStageCount ? Change(m_state.stages[stage].transform, matrix) : DDERR_INVALIDPARAMS;
    }
}

HRESULT fcDeviceGL::SetMaterial(const Material& material) {
    return Change(m_state.material, material);
}

HRESULT fcDeviceGL::SetLight(uint32_t index, const D3DLIGHT7& light) {
    return index < kMaxLights ? Change(m_state.lights[index].light, light) : DDERR_INVALIDPARAMS;
}

HRESULT fcDeviceGL::LightEnable(uint32_t index, bool enable) {
    return index < kMaxLights ? Change(m_state.lights[index].enabled, enable) : DDERR_INVALIDPARAMS;
}

HRESULT fcDeviceGL::ValidateDevice() {
    return m_state.EnabledStages() <= kBlendStages ? DD_OK : DDERR_UNSUPPORTED;
}

HRESULT fcDeviceGL::DrawPrimitiveVB(PrimitiveType type, IDirect3DVertexBuffer7& buffer, uint32_t first_vertex,
                                    uint32_t vertex_count) {
    // Turning the vertices into an index list lets Draw serve both kinds of call.
    FListIndices(type, vertex_count, m_list_indices);
    return Draw(FTopology(type), buffer, first_vertex, vertex_count, m_list_indices);
}

HRESULT fcDeviceGL::DrawIndexedPrimitiveVB(PrimitiveType type, IDirect3DVertexBuffer7& buffer, uint32_t first_vertex,
                                           uint32_t vertex_count, std::span<const uint32_t> indices) {
    if (type != D3DPT_TRIANGLELIST)
        return DDERR_UNSUPPORTED;
    // A trailing partial triangle is dropped: 8 indices become 6. Indices count from first_vertex,
    // so with a vertex_count of 4 the highest allowed is 3. The test for empty comes first because
    // std::ranges::max needs at least one element.
    indices = indices.first(indices.size() - indices.size() % 3);
    if (!indices.empty() && std::ranges::max(indices) >= vertex_count)
        return DDERR_INVALIDPARAMS;
    return Draw(GL_TRIANGLES, buffer, first_vertex, vertex_count, indices);
}

HRESULT fcDeviceGL::Draw(GLenum topology, IDirect3DVertexBuffer7& buffer, uint32_t first_vertex, uint32_t vertex_count,
                         std::span<const uint32_t> indices) {
    if (indices.empty())
        return DD_OK;
    // The cast is unchecked, so the buffer must be an fcVertexBufferGL, as CreateVertexBuffer
    // makes.
    const auto& source = static_cast<const fcVertexBufferGL&>(buffer);
    const std::span<const uint32_t> vertices = source.Vertices(first_vertex, vertex_count);
    if (vertices.empty())
        return DDERR_INVALIDPARAMS;

    // This has to come before m_wrapped_words is tested, since it may rebuild that list.
    PrepareRenderer(topology, source);
    fcRendererGL& renderer = m_p_context->Renderer();
    // Unwrapped vertices replace those of the buffer, so they are tried first. If Unwrap returns
    // false, the original vertices are drawn, by buffer name where there is one.
    if (!m_wrapped_words.empty() && m_unwrapper.Unwrap(vertices, source.Layout().stride, indices, m_wrapped_words))
        renderer.Draw(m_unwrapper.Vertices(), m_unwrapper.Indices());
    else if (source.Name())
        renderer.DrawFromBuffer(source.Name(), first_vertex, indices);
    else
        renderer.Draw(vertices, indices);
    return DD_OK;
}

void fcDeviceGL::PrepareRenderer(GLenum topology, const fcVertexBufferGL& buffer) {
    // The same state must be translated again for another vertex format, because Translate also
    // depends on where the components lie.
    if (!m_changed && m_topology == topology && m_vertex_format == buffer.Format())
        return;
    m_changed = false;
    m_topology = topology;
    m_vertex_format = buffer.Format();

    const sDrawState state = m_state.Translate(buffer.Layout(), topology);
    m_p_context->Renderer().SetState(state);
    FindWrappedWords(state);
}

void fcDeviceGL::FindWrappedWords(const sDrawState& state) {
    // Clearing before the early return keeps a draw of lines or points from inheriting the words
    // of earlier triangles.
    m_wrapped_words.clear();
    if (state.topology != GL_TRIANGLES)
        return;
    for (uint32_t stage = 0; stage < kBlendStages; ++stage) {
        const VertexLayout::Component& coordinates = state.attributes.tex_coords[stage];
        if (coordinates.size == 0)
            continue;
        const uint32_t set = m_state.stages[stage].states[D3DTSS_TEXCOORDINDEX];
        const uint32_t wrap = m_state.states[D3DRENDERSTATE_WRAP0 + set];
        if (wrap & D3DWRAPCOORD_0)
            m_wrapped_words.push_back(coordinates.offset);
        // With coordinates at word 6 and both flags set, words 6 and 7 are listed. A set of one
        // float has no second coordinate, and the word after it is not its own.
        if (wrap & D3DWRAPCOORD_1 && coordinates.size > 1)
            m_wrapped_words.push_back(coordinates.offset + 1);
    }
}
