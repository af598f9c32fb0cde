#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "platform/direct3d/DeviceCaps.h"
#include "platform/direct3d/RenderStates.h"
#include "platform/direct3d/Surface.h"
#include "platform/direct3d/VertexFormat.h"

using Float3 = std::array<float, 3>;
using Float4 = std::array<float, 4>;

/// Four rows. Points are row vectors in a left-handed space, and the translation is the last row.
using Matrix4 = std::array<Float4, 4>;
constexpr Matrix4 kIdentityMatrix{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};

enum TransformState : uint32_t {
    D3DTRANSFORMSTATE_WORLD = 1,
    D3DTRANSFORMSTATE_VIEW,
    D3DTRANSFORMSTATE_PROJECTION,
    D3DTRANSFORMSTATE_TEXTURE0 = 16,  ///< Those of the other stages follow.
};

enum PrimitiveType : uint32_t {
    D3DPT_POINTLIST = 1,
    D3DPT_LINELIST,
    D3DPT_LINESTRIP,
    D3DPT_TRIANGLELIST,
    D3DPT_TRIANGLESTRIP,
    D3DPT_TRIANGLEFAN,
};

enum LightType : uint32_t { kNoLight, D3DLIGHT_POINT, D3DLIGHT_DIRECTIONAL };

/// A light in world space. A point light is equally bright everywhere within its range.
struct D3DLIGHT7 {
    LightType type = kNoLight;
    Float3 diffuse{};
    Float3 position{};
    Float3 direction{};  ///< The way the light travels.
    float range = 0;
};

/// A lit vertex gets the emissive colour plus the diffuse colour times its light, and the diffuse alpha.
struct Material {
    Float4 diffuse{};
    Float4 emissive{};
};

// Flags of Clear
constexpr uint32_t D3DCLEAR_TARGET = 1 << 0;
constexpr uint32_t D3DCLEAR_ZBUFFER = 1 << 1;

// VertexBufferDesc::caps
constexpr uint32_t D3DVBCAPS_SYSTEMMEMORY = 1 << 11;
constexpr uint32_t D3DVBCAPS_WRITEONLY = 1 << 16;

struct VertexBufferDesc {
    uint32_t caps = 0;
    uint32_t format = 0;
    uint32_t vertex_count = 0;
};

/// Vertices of one flexible format, ready to be drawn.
class IDirect3DVertexBuffer7 {
public:
    virtual ~IDirect3DVertexBuffer7() = default;

    /// Opens the whole buffer for writing.
    virtual HRESULT Lock(uint32_t flags, std::span<uint32_t>& words) = 0;
    virtual HRESULT Unlock() = 0;
    /// Moves the vertices to where they draw fastest. The buffer cannot be locked afterwards.
    virtual HRESULT Optimize() = 0;
};

/// Draws into a back buffer with fixed-function transform, lighting, texturing and fog. Its states start out
/// undefined: set them all before drawing.
class IDirect3DDevice7 {
public:
    using FormatCallback = std::function<Enumeration(const DDPIXELFORMAT& format)>;

    virtual ~IDirect3DDevice7() = default;

    virtual HRESULT GetCaps(D3DDEVICEDESC7& description) = 0;
    virtual HRESULT EnumTextureFormats(const FormatCallback& callback) = 0;

    virtual HRESULT SetRenderTarget(const SurfacePtr& target) = 0;
    /// Depth always runs from 0 to 1.
    virtual HRESULT SetViewport(const ScreenRect& viewport) = 0;
    virtual HRESULT BeginScene() = 0;
    virtual HRESULT EndScene() = 0;
    /// Neither the viewport nor any state affects it.
    virtual HRESULT Clear(const ScreenRect& area, uint32_t flags, uint32_t colour, float depth) = 0;

    virtual HRESULT SetRenderState(RenderState state, uint32_t value) = 0;
    virtual HRESULT SetTextureStageState(uint32_t stage, StageState state, uint32_t value) = 0;
    /// A stage without a texture passes on the colour that reaches it.
    virtual HRESULT SetTexture(uint32_t stage, IDirectDrawSurface7* texture) = 0;
    virtual HRESULT SetTransform(TransformState state, const Matrix4& matrix) = 0;
    virtual HRESULT SetMaterial(const Material& material) = 0;
    virtual HRESULT SetLight(uint32_t index, const D3DLIGHT7& light) = 0;
    virtual HRESULT LightEnable(uint32_t index, bool enable) = 0;
    /// Whether the texture stages, as they are set, can be drawn in one pass.
    virtual HRESULT ValidateDevice() = 0;

    virtual HRESULT DrawPrimitiveVB(PrimitiveType type, IDirect3DVertexBuffer7& buffer, uint32_t first_vertex,
                                    uint32_t vertex_count) = 0;
    /// Draws a D3DPT_TRIANGLELIST. The indices count from `first_vertex`.
    virtual HRESULT DrawIndexedPrimitiveVB(PrimitiveType type, IDirect3DVertexBuffer7& buffer, uint32_t first_vertex,
                                           uint32_t vertex_count, std::span<const uint32_t> indices) = 0;
};

/// The 3-D side of a display driver: the maker of rendering devices and vertex buffers.
class IDirect3D7 {
public:
    using DeviceCallback = std::function<Enumeration(const std::string& name, const D3DDEVICEDESC7& description)>;

    virtual ~IDirect3D7() = default;

    virtual HRESULT EnumDevices(const DeviceCallback& callback) = 0;
    virtual HRESULT EnumZBufferFormats(DeviceGUID guid, const IDirect3DDevice7::FormatCallback& callback) = 0;
    virtual HRESULT CreateDevice(DeviceGUID guid, const SurfacePtr& target,
                                 std::unique_ptr<IDirect3DDevice7>& device) = 0;
    /// The buffer may outlive this object, and serves any device of the driver.
    virtual HRESULT CreateVertexBuffer(const VertexBufferDesc& description,
                                       std::unique_ptr<IDirect3DVertexBuffer7>& buffer) = 0;
};
