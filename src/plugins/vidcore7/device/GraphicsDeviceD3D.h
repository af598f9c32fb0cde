#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/graphics/device/GraphicsDevice.h"
#include "engine/utils/containers/Map.h"
#include "platform/direct3d/Direct3D.h"
#include "platform/direct3d/DirectDraw.h"
#include "plugins/vidcore7/device/Globals.h"
#include "plugins/vidcore7/device/Settings.h"

class fcTextureImageD3D;
class fcVertexQueueD3D;

/// The engine's graphics device, on DirectDraw and Direct3D. The plug-in's other classes reach it through g_p_gd.
///
/// Binding it to a window lists the drivers that can run the engine. Initialising it creates the surfaces and the
/// rendering device for the chosen driver, and configures them: whatever that driver does best is entered in
/// tables, so that setting a state or choosing a texture format is a look-up from then on. A resize rebuilds all of
/// this, and messages tell textures and shaders to follow. While there is no rendering device, setting states and
/// drawing do nothing.
class fcGraphicsDeviceD3D : public FiGraphicsDevice {
    ZELK_CLASS(fcGraphicsDeviceD3D, FiGraphicsDevice)

public:
    enum eTextureFormat : uint32_t {
        TF_RGB16_555,
        TF_RGB16_565,
        TF_RGB24_888,
        TF_RGB32_888,
        TF_RGBA16_4444,
        TF_RGBA32_8888,
        TF_DXT1,
    };
    using FtTextureFormats = std::array<DDPIXELFORMAT, TF_DXT1 + 1>;

    /// The Direct3D value for each value of the engine's enumerations; 0 where none is needed.
    struct sStateTables {
        std::array<uint32_t, PT_TriangleStrip + 1> primitive_type{};
        std::array<uint32_t, TA_Wrap + 1> address{};
        std::array<uint32_t, TF_Linear + 1> magnify{};
        std::array<uint32_t, TF_Linear + 1> minify{};
        std::array<uint32_t, 2> mip_filter{};  ///< By the setting use_trilinear.
        std::array<uint32_t, ZT_GreaterEqual + 1> depth_test{};
        std::array<uint32_t, B_AlphaPlusInvAlpha + 1> source_blend{};
        std::array<uint32_t, B_AlphaPlusInvAlpha + 1> destination_blend{};
        std::array<uint32_t, C_Anticlockwise + 1> cull{};
    };

    static sDeviceSettings m_settings;

    fcGraphicsDeviceD3D();
    ~fcGraphicsDeviceD3D() override;

    void OnMessage(FcPtr<FmBase> message) override;
    void OnPropertiesChanged() override;

    // The window, drivers and display modes: Drivers.cpp.

    void SetMinimumDisplayMode(const DisplayMode& mode) override { m_minimum_mode = mode; }
    void SetMaximumDisplayMode(const DisplayMode& mode) override { m_maximum_mode = mode; }
    bool BindToWindow(void* window) override;
    bool UnbindFromWindow() override;
    bool IsBound() const override { return m_p_display != nullptr; }
    void* WindowHandle() const override { return m_window; }
    FcList<Driver> Drivers() const override;
    bool SetDriver(const Driver& driver) override;
    Driver CurrentDriver() const override { return m_p_driver ? *m_p_driver : Driver(); }
    FcString DriverName() const override { return m_p_driver ? m_p_driver->m_name : FcString(); }
    bool SetDisplayMode(const DisplayMode& mode) override;
    bool SetWindowed() override;

    // The render target: Lifetime.cpp.

    bool Initialise() override;
    bool Terminate() override;
    bool IsInitialised() const override { return m_initialised; }
    bool Suspend() override;
    bool Restore() override;
    bool OnMoveWindow() override;
    uint32_t Width() const override { return m_target.m_width; }
    uint32_t Height() const override { return m_target.m_height; }
    uint32_t BitDepth() const override { return m_target.m_depth; }

    // Frames: Frames.cpp.

    bool BeginFrame() override;
    bool EndFrame() override;
    bool FlipToGDISurface() override;
    bool ClearOnBeginFrame() const override { return m_clear_on_begin_frame; }
    void SetClearOnBeginFrame(bool clear) override { m_clear_on_begin_frame = clear; }
    void SetClearColour(const FcColour& colour) override;
    uint32_t VSyncMode() const override { return m_flip_flags; }
    void SetVSyncMode(uint32_t mode) override;
    void SetPreSceneBeginFunc(FtPreSceneFunction function, void* data) override;
    void* PreSceneBeginData() const override { return m_p_pre_scene_data; }
    virtual FtPreSceneFunction CurrentPreSceneBeginFunc() const { return m_p_pre_scene_function; }

    // Render state: States.cpp.

    uint32_t MaxLights() const override;
    void SetLights(const FcCompactArray<sLight>& lights) override;
    void SetTransform(eTransformKind which, const FcMatrix4x4& matrix) override;
    void SetViewport(const sViewport& viewport, bool clear) override;
    void SetAddressPixels(bool address_pixels) override { m_address_pixels = address_pixels; }
    void SetCull(eCull cull) override;
    void SetBlend(eBlend blend) override;
    void SetZTest(eZTest test) override;
    void SetZWrite(bool write) override;
    void SetUseTextureAlpha(bool use) override;
    void SetTextureImage(FiTextureImage* image) override { SetStageTexture(0, image); }
    void SetTextureAddress(eTextureAddress u, eTextureAddress v) override { SetStageAddress(0, 0, u, v); }
    void SetTextureFilter(eTextureFilter filter) override { SetStageFilter(0, filter); }
    void ResetRenderState() override;
    void EnableFog(bool enable) override;
    bool FogEnabled() const override;
    void SetFogParameters(const sFogParameters& fog) override;
    void SetPointFill() override { SetFillMode(D3DFILL_POINT); }
    void SetSolidFill() override { SetFillMode(D3DFILL_SOLID); }
    void SetWireframeFill() override { SetFillMode(D3DFILL_WIREFRAME); }

    void SetStageTexture(uint32_t stage, FiTextureImage* image);
    /// TA_Wrap leaves the stage's addressing alone, and makes the coordinate set `wrap_index` wrap instead.
    void SetStageAddress(uint32_t stage, uint32_t wrap_index, eTextureAddress u, eTextureAddress v);
    void SetStageFilter(uint32_t stage, eTextureFilter filter);
    /// Takes the image off every stage that has it.
    void UnbindTexture(const fcTextureImageD3D* image);

    // Drawing, and objects that live on the device: Drawing.cpp.

    void RenderVertices(ePrimitiveType type, const FcArray<sVertex>& vertices) override;
    uint32_t RenderSurfaces(FiSurface* const* surfaces, uint32_t count) override;
    uint32_t RenderPrimitive(FiPrimitive& primitive) override;
    std::unique_ptr<FiPrimitive> CapturePrimitive(ePrimitiveType type, const FcArray<sVertex>& vertices) override;
    std::unique_ptr<FiSurface> CreateSurface() override;
    std::unique_ptr<FiShader> CreateShader() override;
    FiTextureImage* LoadTexture(const FcString& request, const FcString& alpha_request, eTextureType type,
                                eTextureQuality quality, bool mipmaps) override;
    /// The queue for a flexible vertex format, made on first use. It lasts as long as the rendering device.
    fcVertexQueueD3D& VertexQueue(uint32_t format);

    uint32_t Reserved33() override { return 0; }
    uint32_t Reserved38(uint32_t, uint32_t, uint32_t) override { return 0; }

    // What configuration has found out.

    bool HasCapability(uint8_t flags) const override;
    const D3DDEVICEDESC7& DeviceDescription() const { return m_description; }
    const sStateTables& StateTables() const { return m_tables; }
    bool HasHardwareTnL() const { return m_hardware_tnl; }
    bool UsesStaticBuffers() const { return m_settings.use_static_buffers && m_hardware_tnl; }
    /// D3DZB_TRUE or D3DZB_USEW.
    uint32_t DepthMode() const { return m_depth_mode; }
    /// What to add to a vertex's x and y: the pixel offset while vertices are pixel addresses.
    FcPoint<float> VertexOffset() const { return m_address_pixels ? m_pixel_offset : FcPoint<float>(); }
    const FcPoint<float>& TexelOffset() const { return m_texel_offset; }
    PrimitiveType TranslatePrimitiveType(ePrimitiveType type) const;
    eTextureFormat TextureFormat(eTextureType type, eTextureQuality quality) const;
    /// The uncompressed format that pixels pass through on their way into a DXT1 texture.
    eTextureFormat DXT1UploadFormat() const { return m_dxt1_upload_format; }
    const DDPIXELFORMAT& PixelFormat(eTextureFormat format) const { return m_texture_formats[format]; }

private:
    struct sDriverGUIDs {
        DriverGUID driver = kPrimaryDriver;
        DeviceGUID device = IID_IDirect3DNullDevice;
    };

    struct sDepthFormatSearch {
        uint32_t wanted_bits = 0;  ///< 0 accepts any of 16 or more.
        std::optional<DDPIXELFORMAT> found;
    };

    struct sEnumContext;
    struct sDeviceEnumContext;
    struct sModeEnumContext;

    /// The settings whose change makes the textures load again.
    struct sTextureSettings {
        static sTextureSettings Current();
        bool operator==(const sTextureSettings&) const = default;

        bool compressed = false;
        bool mipmaps = false;
        int32_t quality = 0;
        int32_t size = 0;
    };

    /// What the engine sends only when it changes, and so will not send again to a device that was rebuilt.
    struct sLastingState {
        FcMatrix4x4 world;
        FcMatrix4x4 view;
        FcMatrix4x4 projection;
        std::vector<sLight> lights;
        std::optional<sFogParameters> fog;
        bool fog_enabled = false;
        uint32_t fill_mode = D3DFILL_SOLID;
    };

    struct sFrameCounters {
        uint32_t active_textures = 0;
        uint32_t texture_changes = 0;
        uint32_t active_texture_bytes = 0;
        uint32_t direct_triangles = 0;
    };

    // GraphicsDeviceD3D.cpp
    void RegisterInputCommands();
    void UnregisterInputCommands();
    void ReloadTextures();
    static float BrightnessToGamma();
    void SetGamma(float gamma);
    bool CheckInitialised() const;

    // DriverSearch.cpp
    bool FindDrivers(IDisplaySystem& display);
    static Enumeration EnumDriverCallback(DriverGUID guid, const std::string& description, sEnumContext& context);
    static std::optional<D3DDEVICEDESC7> ChooseDevice(IDirectDraw7& direct_draw);
    static Enumeration EnumDeviceCallback(const std::string& name, const D3DDEVICEDESC7& description,
                                          sDeviceEnumContext& context);
    static Enumeration EnumModeCallback(const DDSURFACEDESC2& description, sModeEnumContext& context);
    static Enumeration EnumDepthFormatCallback(const DDPIXELFORMAT& format, sDepthFormatSearch& search);
    static HRESULT FindDepthFormat(IDirect3D7& direct3d, DeviceGUID device, sDepthFormatSearch& search);
    static uint32_t VideoMemorySize(int32_t setting, IDirectDraw7& direct_draw);

    // Lifetime.cpp
    void UpdateTargetSize();
    DisplayMode DesktopDisplayMode() const;
    bool CreateDirectDraw();
    bool SetUpRendering();
    bool Rebuild();
    void AnnounceNewDevice(bool with_surfaces);
    void AbandonDevice();
    void PublishInterfaces();
    static void Announce(const FcPtr<FmBase>& message);

    // RenderTarget.cpp
    bool CreateSurfaces() { return m_windowed ? CreateWindowedSurfaces() : CreateFullScreenSurfaces(); }
    bool CreateWindowedSurfaces();
    bool CreateFullScreenSurfaces();
    bool CreateFlippingChain();
    bool CreateRenderingDevice();
    std::optional<DDPIXELFORMAT> ChooseDepthFormat(DeviceGUID device);
    bool AttachDepthBuffer(DeviceGUID device, const DDPIXELFORMAT& format);
    void CreateDefaultVertexQueue();
    void DestroyVertexQueues();
    void ReleaseRenderingDevice();
    void ReleaseSurfaces();

    // Configuration.cpp
    bool ConfigureDevice();
    void SetDefaultStates();
    void ReadCapabilities();
    void ConfigureDepthBuffer();
    void ConfigureTnL();
    void ConfigureAlphaTest();
    void ConfigureMultitexture();
    void ConfigureFog();
    void ConfigureAnisotropy();

    // Vendors.cpp. Each recogniser answers whether the vendor is its own.
    void ApplyWorkarounds();
    void UseVendorOffsets(const char* vendor_name);
    bool RecogniseNVidia(uint32_t vendor, uint32_t device);
    bool RecogniseMatrox(uint32_t vendor, uint32_t device);
    bool RecogniseATI(uint32_t vendor, uint32_t device);
    bool Recognise3Dfx(uint32_t vendor, uint32_t device);
    bool RecogniseSTMicro(uint32_t vendor, uint32_t device);

    // StateTables.cpp and TextureFormats.cpp
    bool BuildRenderStateTables();
    bool BuildTextureFormatTables();
    static Enumeration EnumTextureFormatCallback(const DDPIXELFORMAT& format, FtTextureFormats& slots);

    // States.cpp
    void SetFillMode(uint32_t mode);
    void SendLights();
    void SendLastingState();

    // Frames.cpp
    void CloseFrameStatistics();
    bool Present();
    ScreenRect TargetArea(const FcPoint<int>& origin) const;
    void TakeScreenShot();

    HWND m_window = nullptr;
    std::unique_ptr<IDisplaySystem> m_p_display;  ///< Null while unbound.
    std::unique_ptr<IDirectDraw7> m_p_direct_draw;
    SurfacePtr m_p_primary;
    SurfacePtr m_p_back_buffer;
    SurfacePtr m_p_depth_buffer;
    std::unique_ptr<IDirect3D7> m_p_direct3d;
    std::unique_ptr<IDirect3DDevice7> m_p_device;
    bool m_initialised = false;
    bool m_in_frame = false;
    bool m_suspended = false;

    sTextureSettings m_applied_textures;
    bool m_applied_hardware_tnl = false;
    float m_applied_gamma = 1;

    FcList<Driver> m_drivers;
    FcMap<FcString, sDriverGUIDs> m_driver_guids;  ///< By the driver's name.
    const Driver* m_p_driver = nullptr;
    const DisplayMode* m_p_mode = nullptr;
    DisplayMode m_minimum_mode{320, 200, 16};
    DisplayMode m_maximum_mode{1600, 1200, 32};
    bool m_windowed = false;
    DisplayMode m_target;
    FcPoint<int> m_origin;  ///< Of the window's client area, on the screen.

    DDCAPS m_driver_caps;
    D3DDEVICEDESC7 m_description;
    DDDEVICEIDENTIFIER2 m_identifier;
    FcPoint<float> m_pixel_offset;
    FcPoint<float> m_texel_offset;
    sStateTables m_tables;
    FtTextureFormats m_texture_formats;  ///< Empty where the driver has no such format.
    std::array<std::array<eTextureFormat, TT_BumpMap + 1>, TQ_High + 1> m_chosen_formats{};
    eTextureFormat m_dxt1_upload_format = TF_RGB16_565;
    uint32_t m_depth_mode = D3DZB_TRUE;
    bool m_hardware_tnl = false;
    bool m_fog_available = false;

    sLastingState m_lasting;
    bool m_address_pixels = false;
    std::array<const fcTextureImageD3D*, kTextureStageCount> m_stage_textures{};
    FcMap<uint32_t, std::unique_ptr<fcVertexQueueD3D>> m_vertex_queues;  ///< By vertex format.

    bool m_clear_on_begin_frame = true;
    uint32_t m_clear_colour = 0;
    uint32_t m_flip_flags = 0;
    FtPreSceneFunction m_p_pre_scene_function = nullptr;
    void* m_p_pre_scene_data = nullptr;
    sFrameCounters m_counters;
    bool m_screenshot_requested = false;
    uint32_t m_screenshot_number = 0;
};
