/*
 * Implements the DirectDraw and Direct3D interfaces in memory, so that the plug-in can run without
 * a graphics card. A FakeDisplay publishes itself in g_p_fake and replaces the function that opens
 * the display; DisplaySystem then creates DirectDraw, which creates surfaces and Direct3D, which
 * creates devices and vertex buffers. Calls that a test may count or fail go through Call() under
 * a name, and their effects are written to the FakeDisplay for the test to read. Objects refer to
 * their driver in the drivers vector, so that vector must not change while they live.
 */
#include "tests/plugins/vidcore7/FakeDisplay.h"

#include "platform/direct3d/opengl/Texels.h"
#include "plugins/vidcore7/device/Globals.h"

namespace {

// Set for the lifetime of the one FakeDisplay. The objects below use it without a check, even in
// their destructors, so they must be gone before the FakeDisplay is.
FakeDisplay* g_p_fake = nullptr;

/// Counts the call, and unless it is to fail, does what it stands for.
HRESULT Call(
    const char* name, const std::function<void()>& effect = [] {}) {
    // Failed calls are counted too.
    ++g_p_fake->calls[name];
    // Returns before the effect, so a failing call leaves its output arguments and the recorded
    // state as they were.
    if (g_p_fake->failing.contains(name))
        return DDERR_GENERIC;
    effect();
    return DD_OK;
}

// The callback runs inside the effect of Call(), so an enumeration that is set to fail offers no
// items at all. An empty list succeeds without a callback.
template <typename T>
HRESULT Enumerate(const char* name, const std::vector<T>& items, const auto& callback) {
    return Call(name, [&] {
        // Moves on only while the callback answers Continue. If it stops at the second of 16, 24
        // and 32, then 32 is never offered, and the enumeration still returns DD_OK.
        for (size_t i = 0; i < items.size() && callback(items[i]) == Enumeration::Continue;)
            ++i;
    });
}

// Base of the objects whose release the tests check. An implicit copy would lower the count
// without having raised it, so objects of these types are built in place and not copied.
struct Counted {
    Counted() { ++g_p_fake->live_objects; }
    ~Counted() { --g_p_fake->live_objects; }
};

struct Clipper final : IDirectDrawClipper, Counted {
    HRESULT SetHWnd(HWND) override { return Call("SetHWnd"); }
};

// Serves as primary surface, back buffer, depth buffer and texture alike; the caps in the
// description decide how it is set up. Only textures get storage of their own.
struct Surface final : IDirectDrawSurface7, IDirectDrawGammaControl, Counted {
    explicit Surface(const DDSURFACEDESC2& wanted) : description(wanted) {
        if (wanted.caps & DDSCAPS_TEXTURE) {
            bytes.resize(FTexelBytes(wanted.format, wanted.width, wanted.height));
            description.linear_size = wanted.format == kFormatDXT1 ? uint32_t(bytes.size()) : 0;
            description.pitch = wanted.width * wanted.format.bit_count / 8;
        } else if (wanted.format.flags == 0) {
            // A screen surface requested without a format takes that of a 32-bit desktop, so that
            // callers who ask for its description find a usable one.
            description.format = kFormatX888;
        }
        // Builds the chain of levels by recursion, each surface owning the next smaller one. A
        // 64x64 texture with 4 levels holds 32x32 with 3, then 16x16 with 2, then 8x8 with 1,
        // where the chain ends.
        if (wanted.mip_map_count > 1) {
            attached =
                std::make_shared<Surface>(DDSURFACEDESC2{wanted.caps, wanted.caps2, wanted.width / 2, wanted.height / 2,
                                                         wanted.format, wanted.mip_map_count - 1});
        } else if (wanted.back_buffer_count > 0) {
            // One back buffer is made whatever the count. Its empty description ends the
            // recursion.
            attached = std::make_shared<Surface>(DDSURFACEDESC2{});
        }
    }

    DDSURFACEDESC2 GetSurfaceDesc() const override { return description; }
    HRESULT GetAttachedSurface(uint32_t, SurfacePtr& surface) override {
        // The last level has nothing attached and answers DDERR_NOTFOUND without being counted,
        // which is how a walk down the chain ends.
        return attached ? Call("GetAttachedSurface", [&] { surface = attached; }) : DDERR_NOTFOUND;
    }
    // Reports only the next surface, not the whole chain, so a caller that wants every level has
    // to repeat this on each one.
    void EnumAttachedSurfaces(const AttachedCallback& callback) override {
        if (attached)
            callback(*attached);
    }
    // Notes the depth but doesn't keep the surface, which therefore lives only as long as the
    // caller holds its pointer.
    HRESULT AddAttachedSurface(const SurfacePtr& surface) override {
        return Call("AddAttachedSurface", [&] { g_p_fake->depth_bits = surface->GetSurfaceDesc().format.bit_count; });
    }
    HRESULT Lock(uint32_t, LockedPixels& pixels) override {
        return Call("Lock", [&] { pixels = {bytes, description.pitch}; });
    }
    HRESULT Unlock() override { return DD_OK; }
    // Asynchronous copies have a name of their own, so a test can fail them and let the plain ones
    // through. The bytes are taken over whole, without scaling or regard to the area; a null area
    // is recorded as an empty rectangle.
    HRESULT Blt(const ScreenRect* area, IDirectDrawSurface7& source, uint32_t flags) override {
        return Call(flags & DDBLT_ASYNC ? "BltAsync" : "Blt", [&] {
            bytes = static_cast<Surface&>(source).bytes;
            g_p_fake->blit_area = area ? *area : ScreenRect{};
        });
    }
    HRESULT Flip(uint32_t flags) override {
        return Call("Flip", [&] { g_p_fake->flip_flags = flags; });
    }
    HRESULT SetClipper(std::unique_ptr<IDirectDrawClipper>) override { return Call("SetClipper"); }
    // The control is the surface itself, so the pointer is not the caller's to delete and is valid
    // only while the surface lives.
    HRESULT QueryGammaControl(IDirectDrawGammaControl*& control) override {
        return Call("QueryGammaControl", [&] { control = this; });
    }
    HRESULT SetGammaRamp(const GammaRamp& ramp) override {
        return Call("SetGammaRamp", [&] { g_p_fake->ramp = ramp; });
    }

    DDSURFACEDESC2 description;
    std::vector<uint8_t> bytes;
    std::shared_ptr<Surface> attached;
};

struct VertexBuffer final : IDirect3DVertexBuffer7, Counted {
    // The stride counts 32-bit words, not bytes. It must stay declared before words, whose size is
    // computed from it.
    explicit VertexBuffer(const VertexBufferDesc& wanted)
        : stride(VertexLayout(wanted.format).stride), words(size_t{stride} * wanted.vertex_count) {}

    HRESULT Lock(uint32_t flags, std::span<uint32_t>& room) override {
        // Noted ahead of Call(), so the flags of a failed lock are recorded as well.
        g_p_fake->buffer_locks.push_back(flags);
        return Call("LockVertices", [&] { room = words; });
    }
    HRESULT Unlock() override { return DD_OK; }
    HRESULT Optimize() override { return Call("Optimize"); }

    uint32_t stride = 0;
    std::vector<uint32_t> words;
};

// All devices of a driver share one description and differ only in their GUID.
struct Device final : IDirect3DDevice7, Counted {
    Device(const FakeDisplay::Driver& its_driver, DeviceGUID its_guid) : driver(its_driver), guid(its_guid) {}

    // Doesn't go through Call(), so failing "GetCaps" affects only the DirectDraw method of that
    // name.
    HRESULT GetCaps(D3DDEVICEDESC7& description) override {
        description = driver.device;
        description.guid = guid;
        return DD_OK;
    }
    HRESULT EnumTextureFormats(const FormatCallback& callback) override {
        return Enumerate("EnumTextureFormats", driver.texture_formats, callback);
    }
    HRESULT SetRenderTarget(const SurfacePtr&) override { return Call("SetRenderTarget"); }
    HRESULT SetViewport(const ScreenRect&) override { return Call("SetViewport"); }
    HRESULT BeginScene() override { return Call("BeginScene"); }
    HRESULT EndScene() override { return Call("EndScene"); }
    HRESULT Clear(const ScreenRect&, uint32_t, uint32_t, float) override { return Call("Clear"); }
    HRESULT SetRenderState(RenderState state, uint32_t value) override {
        // Keeps the last value of each state; a state that was never set has no entry.
        return Call("SetRenderState", [&] { g_p_fake->render_states[state] = value; });
    }
    HRESULT SetTextureStageState(uint32_t, StageState, uint32_t) override { return DD_OK; }
    HRESULT SetTexture(uint32_t, IDirectDrawSurface7*) override { return Call("SetTexture"); }
    HRESULT SetTransform(TransformState state, const Matrix4& matrix) override {
        return Call("SetTransform", [&] { g_p_fake->transforms[state] = matrix; });
    }
    HRESULT SetMaterial(const Material&) override { return DD_OK; }
    HRESULT SetLight(uint32_t index, const D3DLIGHT7& light) override {
        return Call("SetLight", [&] { g_p_fake->lights[index] = light; });
    }
    HRESULT LightEnable(uint32_t index, bool enable) override {
        if (enable)
            g_p_fake->enabled_lights.insert(index);
        else
            g_p_fake->enabled_lights.erase(index);
        return DD_OK;
    }
    HRESULT ValidateDevice() override { return Call("ValidateDevice"); }
    HRESULT DrawPrimitiveVB(PrimitiveType type, IDirect3DVertexBuffer7& buffer, uint32_t first,
                            uint32_t count) override {
        // An empty list of indices marks the draw as not indexed.
        return DrawIndexedPrimitiveVB(type, buffer, first, count, {});
    }
    HRESULT DrawIndexedPrimitiveVB(PrimitiveType type, IDirect3DVertexBuffer7& buffer, uint32_t first, uint32_t count,
                                   std::span<const uint32_t> indices) override {
        const auto& source = static_cast<VertexBuffer&>(buffer);
        // Positions are turned from vertices into words: with a stride of 6, three vertices from
        // number 100 are the 18 words from 600 on. The range must lie within the buffer, as
        // subspan() doesn't check it.
        const auto words = std::span(source.words).subspan(first * source.stride, count * source.stride);
        // The words are copied, because the plug-in may overwrite the same buffer for its next
        // draw. Indices are kept as given, counted from the first vertex of the draw.
        g_p_fake->draws.push_back({type, count, {words.begin(), words.end()}, {indices.begin(), indices.end()}});
        return DD_OK;
    }

    const FakeDisplay::Driver& driver;
    DeviceGUID guid;
};

struct Direct3D final : IDirect3D7, Counted {
    explicit Direct3D(const FakeDisplay::Driver& its_driver) : driver(its_driver) {}

    HRESULT EnumDevices(const DeviceCallback& callback) override {
        return Enumerate("EnumDevices", driver.devices, [&](DeviceGUID guid) {
            D3DDEVICEDESC7 description;
            // A temporary device fills in the description, so what is enumerated matches what a
            // created device reports later. It is counted and released within this statement.
            Device(driver, guid).GetCaps(description);
            return callback("Device", description);
        });
    }
    // The GUID is ignored, so a driver offers the same depth formats for each of its devices.
    HRESULT EnumZBufferFormats(DeviceGUID, const IDirect3DDevice7::FormatCallback& callback) override {
        return Enumerate("EnumZBufferFormats", driver.depth_bits, [&](uint32_t bits) {
            return callback({DDPF_ZBUFFER, bits});
        });
    }
    HRESULT CreateDevice(DeviceGUID guid, const SurfacePtr&, std::unique_ptr<IDirect3DDevice7>& device) override {
        return Call("CreateDevice", [&] { device = std::make_unique<Device>(driver, guid); });
    }
    HRESULT CreateVertexBuffer(const VertexBufferDesc& wanted,
                               std::unique_ptr<IDirect3DVertexBuffer7>& buffer) override {
        return Call("CreateVertexBuffer", [&] { buffer = std::make_unique<VertexBuffer>(wanted); });
    }

    const FakeDisplay::Driver& driver;
};

struct DirectDraw final : IDirectDraw7, Counted {
    explicit DirectDraw(const FakeDisplay::Driver& its_driver) : driver(its_driver) {}

    HRESULT GetDeviceIdentifier(DDDEVICEIDENTIFIER2& identifier) override {
        return Call("GetDeviceIdentifier", [&] { identifier = driver.identifier; });
    }
    HRESULT GetCaps(DDCAPS& caps) override {
        return Call("GetCaps", [&] { caps = driver.caps; });
    }
    HRESULT QueryDirect3D(std::unique_ptr<IDirect3D7>& direct3d) override {
        return Call("QueryDirect3D", [&] { direct3d = std::make_unique<Direct3D>(driver); });
    }
    HRESULT EnumDisplayModes(const ModeCallback& callback) override {
        return Enumerate("EnumDisplayModes", driver.modes, callback);
    }
    HRESULT GetDisplayMode(DDSURFACEDESC2& mode) override {
        // Stays the same after SetDisplayMode(), which records only that the mode was changed.
        return Call("GetDisplayMode", [&] { mode = FakeDisplay::Mode(1024, 768, 32); });
    }
    HRESULT SetDisplayMode(uint32_t, uint32_t, uint32_t) override {
        return Call("SetDisplayMode", [] { g_p_fake->mode_changed = true; });
    }
    HRESULT RestoreDisplayMode() override {
        return Call("RestoreDisplayMode", [] { g_p_fake->mode_changed = false; });
    }
    HRESULT SetCooperativeLevel(HWND, uint32_t flags) override {
        // Follows the latest call, so going back to a level without DDSCL_EXCLUSIVE clears it.
        return Call("SetCooperativeLevel", [&] { g_p_fake->exclusive = flags & DDSCL_EXCLUSIVE; });
    }
    HRESULT TestCooperativeLevel() override { return Call("TestCooperativeLevel"); }
    HRESULT RestoreAllSurfaces() override { return Call("RestoreAllSurfaces"); }
    HRESULT FlipToGDISurface() override { return Call("FlipToGDISurface"); }
    HRESULT CreateSurface(const DDSURFACEDESC2& wanted, SurfacePtr& surface) override {
        // The first matching flag decides the name. A texture with several levels counts as one
        // "CreateTexture", since its constructor makes the rest.
        const char* name = wanted.caps & DDSCAPS_PRIMARYSURFACE ? "CreatePrimary"
                           : wanted.caps & DDSCAPS_ZBUFFER      ? "CreateDepthBuffer"
                           : wanted.caps & DDSCAPS_TEXTURE      ? "CreateTexture"
                                                                : "CreateBackBuffer";
        return Call(name, [&] { surface = std::make_shared<Surface>(wanted); });
    }
    HRESULT CreateClipper(std::unique_ptr<IDirectDrawClipper>& clipper) override {
        return Call("CreateClipper", [&] { clipper = std::make_unique<Clipper>(); });
    }

    const FakeDisplay::Driver& driver;
};

struct DisplaySystem final : IDisplaySystem {
    HRESULT DirectDrawEnumerateExA(const DriverCallback& callback) override {
        // GUIDs are handed out in list order, and DirectDrawCreateEx() uses them as indices into
        // the same vector, so a driver's GUID is its place in the list.
        DriverGUID guid = kPrimaryDriver;
        return Enumerate("DirectDrawEnumerateExA", g_p_fake->drivers,
                         [&](const FakeDisplay::Driver& driver) { return callback(guid++, driver.description); });
    }
    HRESULT DirectDrawCreateEx(DriverGUID guid, std::unique_ptr<IDirectDraw7>& direct_draw) override {
        // Set before Call(), so a test sees which driver was asked for even when creating it
        // fails.
        g_p_fake->driver_created = guid;
        return Call("DirectDrawCreateEx", [&] { direct_draw = std::make_unique<DirectDraw>(g_p_fake->drivers[guid]); });
    }
    ScreenRect GetClientRect() override { return g_p_fake->client; }
    void MessageBoxA(const std::string& text, const std::string& caption) override {
        g_p_fake->message_box = caption + ": " + text;
    }
};

}  // namespace

FakeDisplay::Driver::Driver() {
    constexpr uint32_t kAll = UINT32_MAX;
    // All bits set claims every capability. The limits below are amounts rather than flags, so
    // they get ordinary numbers. The GUID is only a filler, which Device::GetCaps() replaces.
    device = {IID_IDirect3DNullDevice, kAll, kAll, kAll, kAll, kAll, kAll, kAll, kAll, kAll, kAll};
    device.min_texture_width = device.min_texture_height = 1;
    device.max_anisotropy = 16;
    device.max_blend_stages = device.max_simultaneous_textures = 2;
    device.max_active_lights = 8;
}

DDSURFACEDESC2 FakeDisplay::Mode(uint32_t width, uint32_t height, uint32_t depth) {
    return {.width = width, .height = height, .format = {DDPF_RGB, depth}};
}

std::vector<std::vector<uint8_t>> FakeDisplay::Levels(IDirectDrawSurface7& texture) {
    std::vector<std::vector<uint8_t>> levels;
    // The cast holds only for surfaces made by this fake. The walk follows the attached surfaces,
    // so the largest level comes first.
    for (const auto* level = static_cast<Surface*>(&texture); level; level = level->attached.get())
        levels.push_back(level->bytes);
    return levels;
}

FakeDisplay::FakeDisplay() {
    g_p_fake = this;
    // Each opening of the display gets a new DisplaySystem, but they all report to the same
    // FakeDisplay.
    g_p_open_display = [](HWND) -> std::unique_ptr<IDisplaySystem> { return std::make_unique<DisplaySystem>(); };
}

FakeDisplay::~FakeDisplay() {
    // Puts the OpenGL display back, so that code run after the test doesn't reach a fake that no
    // longer exists.
    g_p_open_display = OpenGLDisplaySystem;
    g_p_fake = nullptr;
}
