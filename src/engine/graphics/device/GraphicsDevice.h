#pragma once

#include <cstdint>
#include <memory>

#include "engine/graphics/device/RenderTypes.h"
#include "engine/utils/containers/Array.h"
#include "engine/utils/containers/List.h"
#include "engine/utils/maths/Matrix4x4.h"
#include "engine/utils/object/Message.h"
#include "engine/utils/object/Object.h"

class FiPrimitive;
class FiShader;
class FiSurface;

/// The engine's only way to the display hardware. A plug-in implements it, and at most one exists at a time.
///
/// The application drives its life: Create, BindToWindow, the choice of a driver and a mode, Initialise, and at
/// the end Terminate, UnbindFromWindow and Destroy. Drawing code does not call it, but FcGraphicsEngine, which
/// passes on only the state that has changed.
class FiGraphicsDevice : public FcObject, public FcRenderTypes {
    ZELK_CLASS(FiGraphicsDevice, FcObject)

public:
    using FtPreSceneFunction = bool (*)(void* data);

    struct DisplayMode {
        constexpr DisplayMode() = default;
        constexpr DisplayMode(uint32_t width, uint32_t height, uint32_t depth)
            : m_width(width), m_height(height), m_depth(depth) {}

        bool operator==(const DisplayMode&) const = default;
        /// Smaller in any one respect. This is no ordering: two modes can each be less than the other.
        bool operator<(const DisplayMode& other) const {
            return m_width < other.m_width || m_height < other.m_height || m_depth < other.m_depth;
        }
        bool operator>(const DisplayMode& other) const { return other < *this; }

        uint32_t m_width = 0;
        uint32_t m_height = 0;
        uint32_t m_depth = 0;  ///< Colour bits per pixel.
    };

    struct Driver {
        Driver() = default;
        Driver(const FcString& name, bool windowed, bool flag, const FcList<DisplayMode>& modes)
            : m_name(name), m_windowed(windowed), m_flag(flag), m_modes(modes) {}

        /// Leaves `m_flag` out.
        bool operator==(const Driver& other) const {
            return m_name == other.m_name && m_windowed == other.m_windowed && m_modes == other.m_modes;
        }

        FcString m_name;
        bool m_windowed = false;      ///< It can render into a window.
        bool m_flag = false;          ///< The device defines what this means.
        FcList<DisplayMode> m_modes;  ///< Its full-screen modes.
    };

    /// A device-specific request from an outside module. A device ignores codes that it does not know.
    class mControl : public FmBase {
        ZELK_MESSAGE(mControl, FmBase, 0x90001)

    public:
        explicit mControl(uint32_t control = 0, const void* data = nullptr);
        mControl(const mControl& other) : mControl(other.m_control, other.m_data) {}

        uint32_t Control() const { return m_control; }
        const void* Data() const { return m_data; }

    private:
        uint32_t m_control = 0;
        const void* m_data = nullptr;
    };

    /// Whoever keeps a device's textures, shaders or surfaces in a static declares one of these beside it, with a
    /// function that lets them go. It is called before each device ends, and may be called with nothing to do.
    ///
    ///     const FiGraphicsDevice::cReleaseHook release_box([] { box_surface.reset(); });
    class cReleaseHook {
    public:
        explicit cReleaseHook(void (*release)());
        ~cReleaseHook();
        cReleaseHook(const cReleaseHook&) = delete;
        cReleaseHook& operator=(const cReleaseHook&) = delete;

    private:
        friend class FiGraphicsDevice;

        void (*m_p_release)() = nullptr;
    };

    /// Creates the device from a name such as "vidcore7.fcGraphicsDeviceD3D", loading its module.
    static bool Create(const FcString& class_name);
    /// Calls ReleaseHeldObjects, deletes the device and releases its module.
    static void Destroy();
    /// Runs every cReleaseHook. Call it also before purging resources that are still in use.
    static void ReleaseHeldObjects();
    /// Null when there is no device, as on a dedicated server.
    static FiGraphicsDevice* Instance() { return m_p_instance; }

    // The window, drivers and display modes.

    /// The range of full-screen modes that BindToWindow lists.
    virtual void SetMinimumDisplayMode(const DisplayMode& mode) = 0;
    virtual void SetMaximumDisplayMode(const DisplayMode& mode) = 0;
    /// Also finds the drivers. False when already bound, when the handle is null or when no driver is usable.
    virtual bool BindToWindow(void* window) = 0;
    virtual bool UnbindFromWindow() = 0;
    virtual bool IsBound() const = 0;
    virtual void* WindowHandle() const = 0;

    virtual FcList<Driver> Drivers() const = 0;
    /// False when none of Drivers equals it.
    virtual bool SetDriver(const Driver& driver) = 0;
    virtual Driver CurrentDriver() const = 0;
    /// Empty when no driver is selected.
    virtual FcString DriverName() const = 0;
    /// Selects one of the current driver's full-screen modes.
    virtual bool SetDisplayMode(const DisplayMode& mode) = 0;
    /// False when the current driver cannot render into a window.
    virtual bool SetWindowed() = 0;

    // The render target and its frames.

    /// Sets up rendering with the selected driver and mode.
    virtual bool Initialise() = 0;
    virtual bool Terminate() = 0;
    virtual bool IsInitialised() const = 0;
    /// The application has lost the focus, or regained it.
    virtual bool Suspend() = 0;
    virtual bool Restore() = 0;
    /// The window has moved or changed its size.
    virtual bool OnMoveWindow() = 0;
    /// Shows the desktop's surface, so that a dialog can be seen.
    virtual bool FlipToGDISurface() = 0;

    virtual uint32_t Width() const = 0;
    virtual uint32_t Height() const = 0;
    virtual uint32_t BitDepth() const = 0;
    /// Whether the device has any of the capabilities that the bits select, so never for 0.
    virtual bool HasCapability(uint8_t flags) const = 0;

    /// Clears colour and depth if ClearOnBeginFrame is set, calls the pre-scene function and begins the scene.
    virtual bool BeginFrame() = 0;
    /// Ends the frame and shows it.
    virtual bool EndFrame() = 0;
    virtual bool ClearOnBeginFrame() const = 0;
    virtual void SetClearOnBeginFrame(bool clear) = 0;
    virtual void SetClearColour(const FcColour& colour) = 0;
    /// 0 waits for the vertical retrace and 1 presents at once. Other values change nothing.
    virtual uint32_t VSyncMode() const = 0;
    virtual void SetVSyncMode(uint32_t mode) = 0;

    virtual void SetPreSceneBeginFunc(FtPreSceneFunction /*function*/, void* /*data*/) {}
    virtual FtPreSceneFunction PreSceneBeginFunc() const { return nullptr; }
    virtual void* PreSceneBeginData() const { return nullptr; }

    // Objects that live on the device.

    virtual std::unique_ptr<FiSurface> CreateSurface() = 0;
    virtual std::unique_ptr<FiShader> CreateShader() = 0;
    virtual std::unique_ptr<FiPrimitive> CapturePrimitive(ePrimitiveType type, const FcArray<sVertex>& vertices) = 0;
    /// The shared image, or null. The caller counts its own use. For TT_ColourAlpha, `alpha_request` may name a
    /// second image of the same size that supplies the alpha channel.
    virtual FiTextureImage* LoadTexture(const FcString& request, const FcString& alpha_request, eTextureType type,
                                        eTextureQuality quality, bool mipmaps) = 0;

    // Render state.

    virtual uint32_t MaxLights() const = 0;
    /// Switches these lights on and all others off.
    virtual void SetLights(const FcCompactArray<sLight>& lights) = 0;
    virtual void SetTransform(eTransformKind which, const FcMatrix4x4& matrix) = 0;
    /// With `clear`, the depth buffer inside the viewport is reset to the far value.
    virtual void SetViewport(const sViewport& viewport, bool clear) = 0;
    /// While it is on, a vertex's x and y are pixel addresses, and take the device's pixel-centre offsets.
    virtual void SetAddressPixels(bool address_pixels) = 0;
    virtual void SetCull(eCull cull) = 0;
    virtual void SetBlend(eBlend blend) = 0;
    virtual void SetZTest(eZTest test) = 0;
    virtual void SetZWrite(bool write) = 0;
    virtual void SetUseTextureAlpha(bool use) = 0;
    /// Null draws untextured.
    virtual void SetTextureImage(FiTextureImage* image) = 0;
    virtual void SetTextureAddress(eTextureAddress u, eTextureAddress v) = 0;
    virtual void SetTextureFilter(eTextureFilter filter) = 0;
    /// Undoes whatever shaders have set and unbinds the texture. The engine then sends its polygon state again.
    virtual void ResetRenderState() = 0;
    virtual void EnableFog(bool enable) = 0;
    virtual bool FogEnabled() const = 0;
    virtual void SetFogParameters(const sFogParameters& fog) = 0;
    virtual void SetPointFill() = 0;
    virtual void SetSolidFill() = 0;
    virtual void SetWireframeFill() = 0;

    // Drawing. The results count triangles.

    virtual void RenderVertices(ePrimitiveType type, const FcArray<sVertex>& vertices) = 0;
    /// Draws each surface with its own shader, or with FiSurface::GlobalShader while that is set.
    virtual uint32_t RenderSurfaces(FiSurface* const* surfaces, uint32_t count) = 0;
    virtual uint32_t RenderPrimitive(FiPrimitive& primitive) = 0;

    virtual uint32_t Reserved33() = 0;
    virtual uint32_t Reserved38(uint32_t, uint32_t, uint32_t) = 0;

    static FiGraphicsDevice* m_p_instance;
};
