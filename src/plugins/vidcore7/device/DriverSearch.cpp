/*
 * Finds the display drivers, devices, modes and depth formats that the engine can use. FindDrivers
 * enumerates the drivers, and for each one the callback picks a Direct3D device, checks for a
 * depth buffer and gathers the display modes that fit. The enumerations share one pattern: a
 * callback returns Continue to look further or Stop to end the search, and leaves its results in a
 * context object. A driver that fails a test is left out of the list without ending the search.
 */
#include "engine/utils/maths/Truncate.h"
#include "plugins/vidcore7/device/GraphicsDeviceD3D.h"
#include "plugins/vidcore7/device/Trace.h"
#include "plugins/vidcore7/device/Vendors.h"

namespace {

constexpr uint32_t kMegabyte = 1024 * 1024;
constexpr uint32_t kLeastDepthBits = 16;

/// Front, back and depth, and a little over.
constexpr uint32_t kBuffersPerMode = 3;
// Raises the estimate by 5 percent before it is compared with the memory present.
constexpr float kMemoryMargin = 1.05f;

const char* DeviceTypeName(DeviceGUID guid) {
    switch (guid) {
        case IID_IDirect3DRampDevice: return "Ramp";
        case IID_IDirect3DRGBDevice: return "RGB";
        case IID_IDirect3DHALDevice: return "HAL";
        case IID_IDirect3DMMXDevice: return "MMX";
        case IID_IDirect3DRefDevice: return "Ref";
        case IID_IDirect3DNullDevice: return "Null";
        case IID_IDirect3DTnLHalDevice: return "TnLHal";
    }
    return "";
}

/// 0 for a depth that the engine cannot use.
uint32_t BitDepthFlag(uint32_t depth) {
    switch (depth) {
        case 16: return DDBD_16;
        case 24: return DDBD_24;
        case 32: return DDBD_32;
        default: return 0;
    }
}

/// Gives the reason for passing over what is being enumerated.
Enumeration Skip(const char* reason, FeVidcoreTraceLevel level = kLogProgress) {
    FTraceVidcore(level, "%s\n", reason);
    return Enumeration::Continue;
}

}  // namespace

// What one run of FindDrivers needs and gathers. The results reach the device object when the
// enumeration is over.
struct fcGraphicsDeviceD3D::sEnumContext {
    IDisplaySystem& display;
    DisplayMode minimum;
    DisplayMode maximum;
    FcList<Driver> drivers;
    FcMap<FcString, sDriverGUIDs> guids;
};

// Holds the latest acceptable device, which a later one replaces. Empty if the driver offers none.
struct fcGraphicsDeviceD3D::sDeviceEnumContext {
    std::optional<D3DDEVICEDESC7> found;
};

// The limits that a mode must meet, and the modes that met them. The bit depths are DDBD flags, as
// BitDepthFlag gives them.
struct fcGraphicsDeviceD3D::sModeEnumContext {
    uint32_t render_bit_depths = 0;
    DisplayMode minimum;
    DisplayMode maximum;
    FcList<DisplayMode> modes;
};

bool fcGraphicsDeviceD3D::FindDrivers(IDisplaySystem& display) {
    FTraceVidcore(kLogProgress, "Looking for compatible display drivers...\n");
    sEnumContext context{display, m_minimum_mode, m_maximum_mode};
    display.DirectDrawEnumerateExA([&](DriverGUID guid, const std::string& description) {
        return EnumDriverCallback(guid, description, context);
    });
    // Replaces the former lists as a whole. Pointers into the old m_drivers, such as m_p_driver
    // and m_p_mode, must not be used after this.
    m_drivers = std::move(context.drivers);
    m_driver_guids = std::move(context.guids);
    return !m_drivers.IsEmpty();
}

// Examines one driver through a temporary DirectDraw object, which is released on return. What is
// kept is its name, its modes and the two identifiers.
Enumeration fcGraphicsDeviceD3D::EnumDriverCallback(DriverGUID guid, const std::string& description,
                                                    sEnumContext& context) {
    FTraceVidcore(kLogProgress, "Found display driver \"%s\"\n", description.c_str());
    std::unique_ptr<IDirectDraw7> direct_draw;
    if (!FCheck(context.display.DirectDrawCreateEx(guid, direct_draw),
                "Couldn't create IDirectDraw7 interface from GUID"))
        return Enumeration::Continue;

    DDDEVICEIDENTIFIER2 identifier;
    if (Failed(direct_draw->GetDeviceIdentifier(identifier)))
        return Skip("Couldn't obtain DirectDraw device identifier", kLogFailure);
    // The name comes from the driver itself, not from the enumeration, and it is the key under
    // which the identifiers are filed below.
    const FcString name(identifier.description);
    if (identifier.description != description)
        FTraceVidcore(kLogProgress, "Driver is really \"%s\"\n", name.CString());

    DDCAPS caps;
    if (Failed(direct_draw->GetCaps(caps)))
        return Skip("Couldn't obtain driver capabilities", kLogFailure);
    if (!(caps.caps & DDCAPS_3D))
        return Skip("Driver is not capable of hardware accelerated 3D - skipping");
    // Has to be set before the modes are enumerated, because EnumModeCallback measures each mode
    // against it.
    g_total_video_memory = VideoMemorySize(m_settings.video_memory_size, *direct_draw);
    FTraceVidcore(kLogProgress, "Total video memory: %gMB\n", static_cast<double>(g_total_video_memory) / kMegabyte);

    const std::optional<D3DDEVICEDESC7> device = ChooseDevice(*direct_draw);
    if (!device)
        return Enumeration::Continue;

    FTraceVidcore(kLogProgress, "Looking for display modes for driver...\n");
    // The depths come from the chosen device, so the device must be settled before the modes can
    // be judged.
    sModeEnumContext search{device->render_bit_depths, context.minimum, context.maximum};
    const auto on_mode = [&](const DDSURFACEDESC2& mode) { return EnumModeCallback(mode, search); };
    if (!FCheck(direct_draw->EnumDisplayModes(on_mode), "Display mode enumeration failed"))
        return Enumeration::Continue;
    if (search.modes.IsEmpty())
        return Skip("No appropriate display modes found - skipping");

    FTraceVidcore(kLogProgress, "DirectDraw driver \"%s\" is OK - adding to driver list\n", name.CString());
    context.drivers.AddTail(Driver(name, caps.caps2 & DDCAPS2_CANRENDERWINDOWED, true, search.modes));
    // The driver's identifier is paired with that of the device chosen for it, so both can be
    // looked up by the driver's name.
    context.guids[name] = {guid, device->guid};
    return Enumeration::Continue;
}

/// The driver's preferred hardware device, or else its last one, provided that it has a depth buffer.
std::optional<D3DDEVICEDESC7> fcGraphicsDeviceD3D::ChooseDevice(IDirectDraw7& direct_draw) {
    std::unique_ptr<IDirect3D7> direct3d;
    if (!FCheck(direct_draw.QueryDirect3D(direct3d), "Couldn't obtain IDirect3D7 interface from driver"))
        return {};

    FTraceVidcore(kLogProgress, "Looking for Direct3D devices for driver...\n");
    sDeviceEnumContext devices;
    const auto on_device = [&](const std::string& name, const D3DDEVICEDESC7& description) {
        return EnumDeviceCallback(name, description, devices);
    };
    if (!FCheck(direct3d->EnumDevices(on_device), "Failed to enumerate devices"))
        return {};
    if (!devices.found) {
        FTraceVidcore(kLogProgress, "No suitable devices found - skipping\n");
        return {};
    }

    FTraceVidcore(kLogProgress, "Looking for depth buffer formats for driver...\n");
    sDepthFormatSearch depth;
    // Asks about the chosen device alone. If it has no suitable depth buffer the driver is
    // dropped, and no other device of that driver is tried.
    if (!FCheck(FindDepthFormat(*direct3d, devices.found->guid, depth), "Failed to enumerate depth buffer formats"))
        return {};
    if (!depth.found) {
        FTraceVidcore(kLogProgress, "Driver does not support an appropriate depth buffer format - skipping\n");
        return {};
    }
    return devices.found;
}

Enumeration fcGraphicsDeviceD3D::EnumDeviceCallback(const std::string& name, const D3DDEVICEDESC7& description,
                                                    sDeviceEnumContext& context) {
    FTraceVidcore(kLogProgress, "Found Direct3D device \"%s\"\n", name.c_str());
    const bool transforms = description.guid == IID_IDirect3DTnLHalDevice;
    if (!transforms && description.guid != IID_IDirect3DHALDevice) {
        FTraceVidcore(kLogProgress, "Device is neither the basic HAL nor the T&L HAL - skipping\n");
        FTraceVidcore(kLogProgress, "(Device type: %s)\n", DeviceTypeName(description.guid));
        return Enumeration::Continue;
    }

    // Recorded before the preference is checked, so that a device of the other kind serves as a
    // fallback. With use_hardware_tnl set, a driver listing HAL and then T&L HAL ends with the
    // latter, and one listing HAL alone keeps HAL.
    context.found = description;
    if (transforms != m_settings.use_hardware_tnl)
        return Skip("Preferred device not found - still looking");
    FTraceVidcore(kLogProgress, "Found preferred device: %s\n", transforms ? "T&L HAL" : "basic HAL");
    return Enumeration::Stop;
}

// Adds the mode to the context if it passes each test in turn. It returns Continue in every case,
// since all the modes are wanted.
Enumeration fcGraphicsDeviceD3D::EnumModeCallback(const DDSURFACEDESC2& description, sModeEnumContext& context) {
    if (!(description.format.flags & DDPF_RGB))
        return Skip("Found palettised display mode - skipping");

    const DisplayMode mode(description.width, description.height, description.format.bit_count);
    FTraceVidcore(kLogProgress, "Found RGB display mode: %dx%d %d colour bits\n", mode.m_width, mode.m_height,
                  mode.m_depth);
    // A depth without a flag would fail the next test too; checking it here gives the log the true
    // reason.
    if (BitDepthFlag(mode.m_depth) == 0)
        return Skip("Bit depth is unsupported - skipping");
    if (!(context.render_bit_depths & BitDepthFlag(mode.m_depth)))
        return Skip("Cannot render to this mode - skipping");
    if (mode < context.minimum || mode > context.maximum)
        return Skip("Mode is outside safe resolution limits - skipping");

    // The depth is in bits, hence the division by 8. A mode of 1024x768 at 32 bits needs 1024 * 32
    // * 768 * 3 / 8 = 9437184 bytes, or 9MB. The product is formed in 32 bits before the division,
    // so it must stay below 2^32.
    const uint32_t bytes = mode.m_width * mode.m_depth * mode.m_height * kBuffersPerMode / 8;
    FTraceVidcore(kLogProgress,
                  "Video memory required for this mode: ~%.2gMB (assuming z-depth matches colour depth)\n",
                  static_cast<double>(bytes) / kMegabyte);
    // With the margin, 640x480 at 16 bits comes to 1935360 bytes and fits in 2MB, whereas 800x600
    // at 16 bits comes to 3024000 and does not.
    if (FTruncate<uint32_t>(static_cast<float>(bytes) * kMemoryMargin) > g_total_video_memory)
        return Skip("Mode requires too much video memory");

    FTraceVidcore(kLogProgress, "Mode is OK - adding to mode list\n");
    context.modes.AddTail(mode);
    return Enumeration::Continue;
}

// Reports only whether the enumeration itself worked. Whether a format was found must be read from
// search.found.
HRESULT fcGraphicsDeviceD3D::FindDepthFormat(IDirect3D7& direct3d, DeviceGUID device, sDepthFormatSearch& search) {
    return direct3d.EnumZBufferFormats(
        device, [&](const DDPIXELFORMAT& format) { return EnumDepthFormatCallback(format, search); });
}

Enumeration fcGraphicsDeviceD3D::EnumDepthFormatCallback(const DDPIXELFORMAT& format, sDepthFormatSearch& search) {
    FTraceVidcore(kLogProgress, "Found %d bit depth buffer format\n", format.bit_count);
    if (!(format.flags & DDPF_ZBUFFER))
        return Skip("Pixel format is not a depth buffer format - skipping");
    if (format.bit_count < kLeastDepthBits)
        return Skip("Pixel format has too few depth bits - skipping");
    // A wanted depth of 0 accepts the first depth format of at least 16 bits. Any other value must
    // be matched exactly.
    if (search.wanted_bits != 0) {
        FTraceVidcore(kLogProgress, "Checking pixel format against desired depth...\n");
        if (format.bit_count != search.wanted_bits)
            return Skip("Pixel format does not match depth - skipping");
    }
    FTraceVidcore(kLogProgress, "Format is suitable - ending search\n");
    search.found = format;
    return Enumeration::Stop;
}

// The size in bytes. A positive setting overrides what the hardware reports; 0 or less means to
// ask the driver.
uint32_t fcGraphicsDeviceD3D::VideoMemorySize(int32_t setting, IDirectDraw7& direct_draw) {
    if (setting > 0)
        return static_cast<uint32_t>(setting);

    // These two count their texture memory in, which cannot hold a frame.
    DDDEVICEIDENTIFIER2 chip;
    direct_draw.GetDeviceIdentifier(chip);
    if (chip.vendor_id == kVendor3Dfx && chip.device_id == kChipVoodoo1)
        return 2 * kMegabyte;
    if (chip.vendor_id == kVendor3Dfx && chip.device_id == kChipVoodoo2)
        return 4 * kMegabyte;

    DDCAPS caps;
    // A failed query gives 0, and then EnumModeCallback finds each mode of nonzero size too large,
    // which leaves the driver without modes.
    return Failed(direct_draw.GetCaps(caps)) ? 0 : caps.video_memory;
}
