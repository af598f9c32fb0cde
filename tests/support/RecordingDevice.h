#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/graphics/device/GraphicsDevice.h"
#include "tests/support/RecordingObjects.h"

/// A graphics device that draws nothing and writes down what it is asked, with the state it had at the time.
/// It is created by the name "RecordingDevice"; GraphicsTest (Graphics.h) does that. Textures need no files.
class RecordingDevice : public FiGraphicsDevice {
    ZELK_CLASS(RecordingDevice, FiGraphicsDevice)

public:
    struct sState {
        FcMatrix4x4 world;
        FcMatrix4x4 view;
        FcMatrix4x4 projection;
        sViewport viewport;
        bool address_pixels = false;
        eCull cull = C_Anticlockwise;
        eBlend blend = B_None;
        eZTest z_test = ZT_LessEqual;
        bool z_write = true;
        bool use_texture_alpha = true;
        FcString texture;  ///< The image's request in lower case; empty when untextured.
        eTextureAddress address_u = TA_Tile;
        eTextureAddress address_v = TA_Tile;
        eTextureFilter filter = TF_Linear;
        bool fog_enabled = false;
        sFogParameters fog;
        eRenderFill fill = RF_Solid;
        std::vector<sLight> lights;
    };

    /// One primitive, or one surface.
    struct sDraw {
        sState state;
        ePrimitiveType type = PT_Triangles;
        std::vector<sVertex> vertices;  ///< Empty for a surface.
        /// Null for a primitive. These two are good only while their owner keeps them.
        RecordedSurface* surface = nullptr;
        FiShader* shader = nullptr;  ///< The surface's own, or the global one.
    };

    ~RecordingDevice() override;

    /// Forgets the calls and the draws. Nothing else does, not even a new frame.
    void Clear();
    /// The image for a request, made if need be, so that a test can set its size or see how it was loaded.
    RecordedTexture& Texture(const FcString& request);

    // What has happened.
    std::vector<std::string> calls;  ///< The names of the operations that change something or draw, in order.
    std::vector<sDraw> draws;
    std::vector<FcString> texture_requests;  ///< As they were given.
    sState state;
    FcColour clear_colour;
    uint32_t frames = 0;        ///< Those that have ended.
    uint32_t depth_clears = 0;  ///< By SetViewport.
    bool suspended = false;
    bool windowed = true;

    // What a test may change.
    bool recording = true;  ///< Off, `calls` and `draws` stay as they are, and a frame allocates nothing.
    DisplayMode mode{640, 480, 32};
    FcList<Driver> drivers{Driver("Recording driver", true, true, {{640, 480, 16}, {640, 480, 32}, {800, 600, 32}})};
    uint32_t max_lights = 4;
    uint8_t capabilities = 0;
    std::set<FcString> missing_textures;  ///< Requests, in lower case, for which LoadTexture gives null.

    void SetMinimumDisplayMode(const DisplayMode&) override { Note(__func__); }
    void SetMaximumDisplayMode(const DisplayMode&) override { Note(__func__); }
    bool BindToWindow(void* window) override;
    bool UnbindFromWindow() override;
    bool IsBound() const override { return m_p_window != nullptr; }
    void* WindowHandle() const override { return m_p_window; }
    FcList<Driver> Drivers() const override { return drivers; }
    bool SetDriver(const Driver& driver) override;
    Driver CurrentDriver() const override { return m_driver; }
    FcString DriverName() const override { return m_driver.m_name; }
    bool SetDisplayMode(const DisplayMode& wanted) override;
    bool SetWindowed() override;

    bool Initialise() override;
    bool Terminate() override;
    bool IsInitialised() const override { return m_initialised; }
    bool Suspend() override;
    bool Restore() override;
    bool OnMoveWindow() override { return NoteIfInitialised(__func__); }
    bool FlipToGDISurface() override { return NoteIfInitialised(__func__); }
    uint32_t Width() const override { return mode.m_width; }
    uint32_t Height() const override { return mode.m_height; }
    uint32_t BitDepth() const override { return mode.m_depth; }
    bool HasCapability(uint8_t flags) const override { return (flags & capabilities) != 0; }

    bool BeginFrame() override { return NoteIfInitialised(__func__); }
    bool EndFrame() override;
    bool ClearOnBeginFrame() const override { return m_clear_on_begin_frame; }
    void SetClearOnBeginFrame(bool clear) override { m_clear_on_begin_frame = clear; }
    void SetClearColour(const FcColour& colour) override { clear_colour = colour; }
    uint32_t VSyncMode() const override { return m_vsync_mode; }
    void SetVSyncMode(uint32_t wanted) override { m_vsync_mode = wanted <= 1 ? wanted : m_vsync_mode; }

    std::unique_ptr<FiSurface> CreateSurface() override { return std::make_unique<RecordedSurface>(); }
    std::unique_ptr<FiShader> CreateShader() override { return std::make_unique<RecordedShader>(); }
    std::unique_ptr<FiPrimitive> CapturePrimitive(ePrimitiveType type, const FcArray<sVertex>& vertices) override;
    FiTextureImage* LoadTexture(const FcString& request, const FcString& alpha_request, eTextureType type,
                                eTextureQuality quality, bool mipmaps) override;

    uint32_t MaxLights() const override { return max_lights; }
    void SetLights(const FcCompactArray<sLight>& on) override { Note(__func__).lights.assign(on.begin(), on.end()); }
    void SetTransform(eTransformKind which, const FcMatrix4x4& matrix) override;
    void SetViewport(const sViewport& viewport, bool clear) override;
    void SetAddressPixels(bool on) override { Note(__func__).address_pixels = on; }
    void SetCull(eCull cull) override { Note(__func__).cull = cull; }
    void SetBlend(eBlend blend) override { Note(__func__).blend = blend; }
    void SetZTest(eZTest test) override { Note(__func__).z_test = test; }
    void SetZWrite(bool write) override { Note(__func__).z_write = write; }
    void SetUseTextureAlpha(bool use) override { Note(__func__).use_texture_alpha = use; }
    void SetTextureImage(FiTextureImage* image) override {
        Note(__func__).texture = image ? image->Name() : FcString();
    }
    void SetTextureAddress(eTextureAddress u, eTextureAddress v) override;
    void SetTextureFilter(eTextureFilter filter) override { Note(__func__).filter = filter; }
    void ResetRenderState() override { Note(__func__).texture = {}; }
    void EnableFog(bool enable) override { Note(__func__).fog_enabled = enable; }
    bool FogEnabled() const override { return state.fog_enabled; }
    void SetFogParameters(const sFogParameters& fog) override { Note(__func__).fog = fog; }
    void SetPointFill() override { Note(__func__).fill = RF_Points; }
    void SetSolidFill() override { Note(__func__).fill = RF_Solid; }
    void SetWireframeFill() override { Note(__func__).fill = RF_Wireframe; }

    void RenderVertices(ePrimitiveType type, const FcArray<sVertex>& vertices) override;
    uint32_t RenderSurfaces(FiSurface* const* surfaces, uint32_t count) override;
    uint32_t RenderPrimitive(FiPrimitive& primitive) override;

    uint32_t Reserved33() override { return 0; }
    uint32_t Reserved38(uint32_t, uint32_t, uint32_t) override { return 0; }

private:
    /// Adds to `calls`, and returns the state for changing.
    sState& Note(const char* operation);
    bool NoteIfInitialised(const char* operation);
    void RecordPrimitive(ePrimitiveType type, const FcArray<sVertex>& vertices);

    void* m_p_window = nullptr;
    Driver m_driver;
    bool m_initialised = false;
    bool m_clear_on_begin_frame = true;
    uint32_t m_vsync_mode = 0;
    std::map<FcString, std::unique_ptr<RecordedTexture>> m_textures;
};
