/*
 * Starts the Direct3D device on a fake driver and checks what it chooses and what it sends. A test
 * edits the driver's identity, capabilities and formats or the settings first, since Start is what
 * reads them, and calls Reset before it sets up another start. The results are then read from the
 * device, from the states and lights recorded in m_display, from the texture stage cache and from
 * the captured trace.
 */
#include "plugins/vidcore7/device/StateCache.h"
#include "tests/plugins/vidcore7/FakeDeviceTest.h"
#include "tests/support/TraceCapture.h"

namespace {

using enum fcGraphicsDeviceD3D::eTextureFormat;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;
using ConfigurationTest = FakeDeviceTest;

constexpr DDPIXELFORMAT kFormat888{DDPF_RGB, 24, 0xFF0000, 0xFF00, 0xFF};
// It has a single bit of alpha, in the top bit. The tests below use it as a format that is offered
// but not good enough for textures with alpha.
constexpr DDPIXELFORMAT kFormat1555{DDPF_RGB | DDPF_ALPHAPIXELS, 16, 0x7C00, 0x03E0, 0x001F, 0x8000};

TEST_F(ConfigurationTest, KnownChipsGetTheirOffsets) {
    struct Case {
        uint32_t vendor, device;
        const char* line;
        // Cases that give no offsets expect these. An unknown chip of a known vendor still gets
        // them, while an unknown vendor gets 0 for both.
        float pixel_offset = -0.5f, texel_offset = 1;
    };
    const Case cases[] = {
        {0x10DE, 0x100, "Recognised device: GeForce 256 SDR"},
        {0x12D2, 0x2F, "Recognised device: RIVA TNT2"},
        {0x10DE, 0x30, "Unrecognised NVidia device"},
        {0x102B, 0x525, "Recognised device: G400"},
        {0x1002, 0x5050, "Recognised device: Rage 128 Pro", -0.5f, 0},
        {0x1002, 0x5059, "Recognised device vendor: ATI Technologies"},
        {0x104A, 0x11, "Recognised device: PowerVR 3"},
        {0x1234, 0x100, "Unrecognised device vendor", 0, 0},
    };
    for (const Case& c : cases) {
        Reset();
        Driver().identifier = {"Chip", c.vendor, c.device};
        // Made anew for each case, so the expected line has to come from this start and not from
        // an earlier one.
        const TraceCapture trace;
        ASSERT_TRUE(Start());
        Device().SetAddressPixels(true);
        EXPECT_THAT(trace.Text(), HasSubstr(c.line));
        EXPECT_EQ(Device().VertexOffset().y, c.pixel_offset) << c.line;
        EXPECT_EQ(Device().TexelOffset().x, c.texel_offset) << c.line;
    }
}

// The same chip is started both ways: in full screen the depth test uses an ordinary z-buffer, in
// a window the w-buffer.
TEST_F(ConfigurationTest, RadeonLosesItsWBufferAt32BitsInFullScreenOnly) {
    Driver().identifier = {"Radeon", 0x1002, 0x5144};
    ASSERT_TRUE(StartFullScreen());
    Device().SetZTest(ZT_LessEqual);
    EXPECT_EQ(m_display.render_states[D3DRENDERSTATE_ZENABLE], D3DZB_TRUE);

    // The window mode is changed between Terminate and Initialise, and the chain stops at the
    // first step that fails. The depth test is then set again to see which buffer the restarted
    // device picks.
    ASSERT_TRUE(Device().Terminate() && Device().SetWindowed() && Device().Initialise());
    Device().SetZTest(ZT_LessEqual);
    EXPECT_EQ(m_display.render_states[D3DRENDERSTATE_ZENABLE], D3DZB_USEW);
}

TEST_F(ConfigurationTest, Voodoo2HasOneStage) {
    Driver().identifier = {"Voodoo2", 0x121A, 2};
    ASSERT_TRUE(Start());
    // The test never touches this setting; starting on this chip is what switches it off.
    EXPECT_FALSE(Settings().use_multitexture);
    EXPECT_EQ(Device().DeviceDescription().max_simultaneous_textures, 1u);
}

TEST_F(ConfigurationTest, FogNeedsEyeSpaceDistancesAMethodAndTheSetting) {
    struct Case {
        uint32_t raster_caps;
        bool use_fog, fogs;
        uint32_t table_mode, vertex_mode;
    };
    // With both methods on offer the table wins and the vertex mode stays 0. Table fog without
    // D3DPRASTERCAPS_WFOG still gets its mode set, yet fog cannot be enabled. In the last case
    // every capability is there and the setting alone prevents it.
    const Case cases[] = {
        {D3DPRASTERCAPS_WFOG | D3DPRASTERCAPS_FOGTABLE | D3DPRASTERCAPS_FOGVERTEX, true, true, D3DFOG_LINEAR, 0},
        {D3DPRASTERCAPS_WFOG | D3DPRASTERCAPS_FOGVERTEX, true, true, 0, D3DFOG_LINEAR},
        {D3DPRASTERCAPS_WFOG, true, false, 0, 0},
        {D3DPRASTERCAPS_FOGTABLE, true, false, D3DFOG_LINEAR, 0},
        {UINT32_MAX, false, false, 0, 0},
    };
    for (const Case& c : cases) {
        Reset();
        Driver().device.raster_caps = c.raster_caps;
        Settings().use_fog = c.use_fog;
        ASSERT_TRUE(Start());
        // This is only a request: FogEnabled() tells whether it was granted.
        Device().EnableFog(true);
        EXPECT_EQ(std::tuple(Device().FogEnabled(), m_display.render_states[D3DRENDERSTATE_FOGTABLEMODE],
                             m_display.render_states[D3DRENDERSTATE_FOGVERTEXMODE]),
                  std::tuple(c.fogs, c.table_mode, c.vertex_mode));
    }
}

TEST_F(ConfigurationTest, AnisotropyStopsAtFourAndCanBeSwitchedOff) {
    // Each call starts the device anew, so a setting has to be changed before the call. Stage 7 is
    // the last of the eight that Direct3D 7 has, so the filter must reach them all.
    const auto filtering = [&] {
        EXPECT_TRUE(Start());
        Device().SetStageFilter(7, TF_Linear);
        return std::pair(g_texture_stage_state_cache[7][D3DTSS_MINFILTER],
                         g_texture_stage_state_cache[7][D3DTSS_MAXANISOTROPY]);
    };
    EXPECT_EQ(filtering(), std::pair(D3DTFN_ANISOTROPIC, 4u));
    Reset();
    Settings().use_anisotropic_filtering = false;
    EXPECT_EQ(filtering(), std::pair(D3DTFN_LINEAR, 0u));
}

TEST_F(ConfigurationTest, MissingStatesFallBackWithAWarningOrFailTheStart) {
    // One capture spans all three starts and its text keeps growing, so the check that a warning
    // is absent has to come before the starts that cause warnings.
    const TraceCapture trace;
    ASSERT_TRUE(Start());
    EXPECT_THAT(trace.Text(), Not(HasSubstr("QUALITY")));

    Reset();
    Driver().device.filter_caps &= ~D3DPTFILTERCAPS_MAGFANISOTROPIC;
    Driver().device.address_caps &= ~D3DPTADDRESSCAPS_CLAMP;
    // With two comparisons on offer, the four depth tests have to share them: two fall back to
    // LESS and two to GREATEREQUAL.
    Driver().device.depth_compare_caps = D3DPCMPCAPS_LESS | D3DPCMPCAPS_GREATEREQUAL;
    ASSERT_TRUE(Start());
    EXPECT_EQ(Device().StateTables().magnify[TF_Linear], D3DTFG_LINEAR);
    EXPECT_EQ(Device().StateTables().address[TA_Clamp], D3DTADDRESS_BORDER);
    EXPECT_THAT(Device().StateTables().depth_test,
                ElementsAre(0, D3DCMP_LESS, D3DCMP_LESS, D3DCMP_GREATEREQUAL, D3DCMP_GREATEREQUAL));
    EXPECT_THAT(trace.Text(), HasSubstr("Driver supports fallback case (D3DTFG_LINEAR) for TF_Linear\n"));
    EXPECT_THAT(trace.Text(), HasSubstr("does not support Zelk correctly"));

    Reset();
    // Unlike the states above, this one has no substitute, so the start fails instead of going on
    // with a warning.
    Driver().device.misc_caps &= ~D3DPMISCCAPS_CULLCCW;
    EXPECT_FALSE(Start());
    EXPECT_THAT(trace.Text(), HasSubstr("Driver supports no options for C_Anticlockwise\n"));
    EXPECT_THAT(trace.Text(), HasSubstr("D3D Driver cannot support Zelk\n"));
}

TEST_F(ConfigurationTest, TextureFormatsFollowTheQualityAndWhatIsOffered) {
    // Copied before the loop, which overwrites the driver's list in each case.
    const std::vector<DDPIXELFORMAT> all = FakeDisplay::Driver().texture_formats;
    struct Case {
        int32_t quality;
        bool compressed;
        std::vector<DDPIXELFORMAT> offered;
        /// Normal colour, normal alpha, high colour, high alpha, DXT1 uploads.
        std::array<fcGraphicsDeviceD3D::eTextureFormat, 5> expected;
    };
    // The first four cases vary quality and compression with the full list: quality 0 compresses
    // even high colour, 1 only normal colour, 2 none, and with compression off 565 takes the place
    // of DXT1. The last three shorten the list. In the first of them X888 is listed ahead of 888,
    // yet 888 is chosen, so the device does not just take the first that fits.
    const Case cases[] = {
        {0, true, all, {TF_DXT1, TF_RGBA16_4444, TF_DXT1, TF_RGBA16_4444, TF_RGB16_565}},
        {1, true, all, {TF_DXT1, TF_RGBA16_4444, TF_RGB32_888, TF_RGBA32_8888, TF_RGB16_565}},
        {1, false, all, {TF_RGB16_565, TF_RGBA16_4444, TF_RGB32_888, TF_RGBA32_8888, TF_RGB16_565}},
        {2, true, all, {TF_RGB32_888, TF_RGBA32_8888, TF_RGB32_888, TF_RGBA32_8888, TF_RGB16_565}},
        {2,
         true,
         {kFormatX888, kFormat888, kFormat8888},
         {TF_RGB24_888, TF_RGBA32_8888, TF_RGB24_888, TF_RGBA32_8888, TF_RGB24_888}},
        {1,
         true,
         {kFormat555, kFormat4444, kFormat1555},
         {TF_RGB16_555, TF_RGBA16_4444, TF_RGB16_555, TF_RGBA16_4444, TF_RGB16_555}},
        {0,
         true,
         {kFormatX888, kFormat8888},
         {TF_RGB32_888, TF_RGBA32_8888, TF_RGB32_888, TF_RGBA32_8888, TF_RGB32_888}},
    };
    for (const Case& c : cases) {
        Reset();
        Settings().texture_quality = c.quality;
        Settings().use_compressed_textures = c.compressed;
        Driver().texture_formats = c.offered;
        ASSERT_TRUE(Start());
        const std::array chosen{Device().TextureFormat(TT_Colour, TQ_Normal),
                                Device().TextureFormat(TT_ColourAlpha, TQ_Normal),
                                Device().TextureFormat(TT_Colour, TQ_High),
                                Device().TextureFormat(TT_ColourAlpha, TQ_High), Device().DXT1UploadFormat()};
        // The loop variable refers into the array, so the subtraction gives the index of the
        // failing case.
        EXPECT_EQ(chosen, c.expected) << &c - cases;
    }
}

TEST_F(ConfigurationTest, DriverWithoutAnAlphaOrAnUploadFormatCannotStart) {
    // Colour could use 565, but the one-bit alpha of 1555 is not accepted, so no alpha format is
    // left.
    Driver().texture_formats = {kFormat565, kFormat1555};
    EXPECT_FALSE(Start());

    Reset();
    const TraceCapture trace;
    Settings().texture_quality = 0;
    // Colour has DXT1 and alpha has 4444, but nothing here can take DXT1 images in uncompressed
    // form, and that alone fails the start.
    Driver().texture_formats = {kFormatDXT1, kFormat4444};
    EXPECT_FALSE(Start());
    EXPECT_THAT(trace.Text(), HasSubstr("Failed to find format for DXT1 uploads\n"));
}

TEST_F(ConfigurationTest, CapabilityFlagsSelectDriverCaps) {
    Driver().caps.caps |= DDCAPS_BLTSTRETCH;
    ASSERT_TRUE(Start());
    EXPECT_TRUE(Device().HasCapability(2));
    // An empty mask is not met by default. The next one, 1 | 4, is 5 and has no bit in common with
    // the 2 that was found.
    EXPECT_FALSE(Device().HasCapability(0));
    EXPECT_FALSE(Device().HasCapability(1 | 4));
}

TEST_F(ConfigurationTest, OnlyStatesThatChangeAreSent) {
    ASSERT_TRUE(Start());
    EXPECT_EQ(m_display.render_states.size(), 61u);
    // Start has sent many states already; clearing the counts leaves only the calls made below.
    m_display.calls.clear();
    Device().SetCull(C_Anticlockwise);
    Device().SetZWrite(false);
    Device().SetZWrite(false);
    // Three calls make one send: the repeated SetZWrite(false) adds nothing, and one of the other
    // two asks for what is already set.
    EXPECT_EQ(m_display.calls["SetRenderState"], 1);

    Device().SetTextureAddress(TA_Clamp, TA_Clamp);
    // TA_Wrap is not an address mode of the stage: it sets the WRAP0 render state, and ADDRESSU
    // keeps the CLAMP of the call before. It is TA_Tile that becomes D3DTADDRESS_WRAP.
    Device().SetTextureAddress(TA_Wrap, TA_Tile);
    EXPECT_EQ(m_display.render_states[D3DRENDERSTATE_WRAP0], D3DWRAPCOORD_0);
    EXPECT_EQ(g_texture_stage_state_cache[0][D3DTSS_ADDRESSU], D3DTADDRESS_CLAMP);
    EXPECT_EQ(g_texture_stage_state_cache[0][D3DTSS_ADDRESSV], D3DTADDRESS_WRAP);
}

TEST_F(ConfigurationTest, LightsBeyondTheLimitOrTheListAreOff) {
    ASSERT_TRUE(Start());
    const sLight bright{.m_type = LT_Directional, .m_colour = {3, 2, 1}, .m_direction = {0, 1, 0}};
    // Six lights are given and four come on, the limit at this point. The colour of the first goes
    // through as it is, though its values exceed 1.
    Device().SetLights({bright, {}, {}, {}, {}, {}});
    EXPECT_THAT(m_display.enabled_lights, ElementsAre(0, 1, 2, 3));
    EXPECT_EQ(m_display.lights[0].type, D3DLIGHT_DIRECTIONAL);
    EXPECT_THAT(m_display.lights[0].diffuse, ElementsAre(3, 2, 1));

    ChangeSetting("max_simultaneous_lights", 3);
    // Four lights were on. Two are listed now, so number 2 has to go off although the limit of 3
    // would allow it, and number 3 is beyond both.
    Device().SetLights({{}, {}});
    EXPECT_THAT(m_display.enabled_lights, ElementsAre(0, 1));
}

}  // namespace
