#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/direct3d/Direct3D.h"
#include "platform/direct3d/DirectDraw.h"

/// Stands in for the display layer while it exists. It reports whatever drivers a test describes, fails the calls
/// that a test names, and notes what the plug-in asks of it.
class FakeDisplay {
public:
    /// It starts as a driver that can do everything but 24-bit textures.
    struct Driver {
        Driver();

        std::string description = "Display";
        DDDEVICEIDENTIFIER2 identifier{"Display"};
        DDCAPS caps{DDCAPS_3D, DDCAPS2_CANRENDERWINDOWED | DDCAPS2_PRIMARYGAMMA, 64 << 20};
        std::vector<DeviceGUID> devices{IID_IDirect3DRGBDevice, IID_IDirect3DHALDevice, IID_IDirect3DTnLHalDevice};
        D3DDEVICEDESC7 device;  ///< Of each of them.
        std::vector<uint32_t> depth_bits{16, 24, 32};
        std::vector<DDSURFACEDESC2> modes{Mode(640, 480, 16), Mode(800, 600, 32)};
        std::vector<DDPIXELFORMAT> texture_formats{kFormat555,  kFormat565,  kFormatX888,
                                                   kFormat4444, kFormat8888, kFormatDXT1};
    };

    struct Draw {
        PrimitiveType type = D3DPT_POINTLIST;
        uint32_t vertex_count = 0;
        std::vector<uint32_t> words;
        std::vector<uint32_t> indices;
    };

    static DDSURFACEDESC2 Mode(uint32_t width, uint32_t height, uint32_t depth);
    /// The bytes of each level of one of the fake's textures. A level that was copied to has its source's.
    static std::vector<std::vector<uint8_t>> Levels(IDirectDrawSurface7& texture);

    FakeDisplay();
    ~FakeDisplay();
    FakeDisplay(const FakeDisplay&) = delete;
    FakeDisplay& operator=(const FakeDisplay&) = delete;

    std::vector<Driver> drivers{Driver()};
    ScreenRect client{10, 20, 320, 240};
    /// Names of calls. Surfaces are made by "CreatePrimary", "CreateBackBuffer", "CreateDepthBuffer" and
    /// "CreateTexture".
    std::set<std::string> failing;

    std::map<std::string, int> calls;
    int live_objects = 0;
    std::string message_box;
    DriverGUID driver_created = kPrimaryDriver;
    bool exclusive = false;
    bool mode_changed = false;
    uint32_t depth_bits = 0;
    GammaRamp ramp;
    ScreenRect blit_area;
    uint32_t flip_flags = 0;
    std::map<uint32_t, uint32_t> render_states;
    std::map<uint32_t, Matrix4> transforms;
    std::map<uint32_t, D3DLIGHT7> lights;
    std::set<uint32_t> enabled_lights;
    std::vector<uint32_t> buffer_locks;  ///< Their flags.
    std::vector<Draw> draws;
};
