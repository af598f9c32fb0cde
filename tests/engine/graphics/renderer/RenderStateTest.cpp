/*
 * Checks which state calls the engine sends to a recording device, and when. Setters only note a
 * change; drawing sends what differs from the last state sent, so tests compare the calls made
 * before a draw. The rest covers Push and Pop, the blend, alpha and fog worked out for each
 * primitive, the life of the vertices, and the choice of active lights. Results depend on what
 * earlier draws have sent, so the order of steps within a test matters.
 */
#include "tests/engine/graphics/renderer/Vertices.h"

namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using GE = FcGraphicsEngine;

// Listed in the order of sending, because the tests compare whole lists.
const std::vector<std::string> kResetAndPolygonState = {"ResetRenderState", "SetCull",          "SetBlend",
                                                        "SetZTest",         "SetZWrite",        "SetUseTextureAlpha",
                                                        "SetTextureImage",  "SetTextureFilter", "SetTextureAddress"};

class RenderStateTest : public GraphicsTest {
protected:
    // The first draw sends the starting state, so that later lists hold only what a test has
    // changed.
    RenderStateTest() {
        m_surface.indices.resize(6);
        DrawPoint();
    }

    /// Returns the calls that came before the drawing.
    static std::vector<std::string> DrawPoint(float z = 1) {
        Device().Clear();
        Engine().Begin(GE::PT_Points);
        Engine().AddVertex(0, 0, z);
        Engine().End();
        // The drawing call itself is dropped, which lets an empty list mean that no state was
        // sent. The recorded draw stays available through Draws().
        std::erase(Device().calls, "RenderVertices");
        return Device().calls;
    }

    std::vector<std::string> DrawSurface() {
        Device().Clear();
        FiSurface* surface = &m_surface;
        Engine().RenderSurfaces(&surface, 1);
        return Device().calls;
    }

    /// Lights are told apart by their red.
    static void AddLight(float label, uint32_t type, const FcVector& position = {}) {
        Engine().AddLight({.m_type = type, .m_colour = {label, 0, 0}, .m_position = position, .m_range = 10});
    }

    static std::vector<float> ActiveLights() {
        std::vector<float> labels;
        for (const GE::sLight& light : Engine().ActiveLights())
            labels.push_back(light.m_colour.r);
        return labels;
    }

private:
    RecordedSurface m_surface;
};

// The cases build on each other: each starts from the state that the one before left behind, so
// they can't be reordered freely. The viewport case sends a transform too because the pixel
// camera, set just before, spans the viewport. The fog case first goes back to B_None, since
// additive primitives are drawn with fog off and the change would not reach the device. The last
// case ends on the cull mode already sent, so passing through another one costs nothing.
TEST_F(RenderStateTest, EachChangeIsSentOnceAndOnlyWhenItDiffers) {
    FiTextureImage* image = &Device().Texture("texture:/a");
    const std::pair<std::function<void(GE&)>, std::vector<std::string>> cases[] = {
        {[](GE& e) {
             e.SetTransform(FcMatrix4x4::FromTranslation({1, 2, 3}));
         },
         {"SetTransform"}},
        {[](GE& e) { e.SetPixelCamera(); }, {"SetTransform", "SetTransform", "SetAddressPixels"}},
        {[](GE& e) {
             e.SetViewport({0, 0, 100, 100}, false);
         },
         {"SetTransform", "SetViewport"}},
        {[](GE& e) { e.SetCull(GE::C_None); }, {"SetCull"}},
        {[](GE& e) { e.SetBlend(GE::B_OnePlusOne); }, {"SetBlend"}},
        {[](GE& e) { e.SetZTest(GE::ZT_None); }, {"SetZTest"}},
        {[](GE& e) { e.SetZWrite(false); }, {"SetZWrite"}},
        {[](GE& e) { e.SetUseTextureAlpha(false); }, {"SetUseTextureAlpha"}},
        {[=](GE& e) { e.SetTextureImage(image); }, {"SetTextureImage"}},
        {[](GE& e) { e.SetTextureFilter(GE::TF_None); }, {"SetTextureFilter"}},
        {[](GE& e) { e.SetTextureAddress(GE::TA_Tile, GE::TA_Clamp); }, {"SetTextureAddress"}},
        {[](GE& e) { e.SetTexture({}); }, {"SetTextureImage", "SetTextureFilter", "SetTextureAddress"}},
        {[](GE& e) { e.SetBlend(GE::B_None), e.EnableFog(true); }, {"SetBlend", "EnableFog"}},
        {[](GE& e) { e.SetFogParameters({.m_end = 50}); }, {"SetFogParameters"}},
        {[](GE& e) { e.SetRenderFillStyle(GE::RF_Wireframe); }, {"SetWireframeFill"}},
        {[](GE& e) { e.SetRenderFillStyle(GE::RF_Points); }, {"SetPointFill"}},
        {[](GE& e) { e.SetCull(GE::C_Clockwise), e.SetCull(GE::C_None); }, {}},
    };
    for (const auto& [change, calls] : cases) {
        change(Engine());
        EXPECT_EQ(DrawPoint(), calls);
        // Making the same change again must send nothing.
        change(Engine());
        EXPECT_THAT(DrawPoint(), IsEmpty());
    }
}

TEST_F(RenderStateTest, ThePolygonStateIsResentAfterANewFrameAndAfterSurfaces) {
    Engine().BeginFrame();
    EXPECT_EQ(DrawPoint(), kResetAndPolygonState);

    Engine().SetCull(GE::C_None);
    Engine().SetTransform(FcMatrix4x4::FromTranslation({1, 0, 0}));
    // Surfaces take the transform and the lights but not the new cull mode. That waits for the
    // next point, which resends the whole polygon state although only one part of it has changed.
    EXPECT_THAT(DrawSurface(), ElementsAre("SetTransform", "SetLights", "RenderSurfaces"));
    EXPECT_THAT(DrawSurface(), ElementsAre("RenderSurfaces"));
    EXPECT_EQ(DrawPoint(), kResetAndPolygonState);
    EXPECT_EQ(Draws()[0].state.cull, GE::C_None);
}

// Restore sends the viewport a second time, but the request to clear the depth buffer was used up
// by the first.
TEST_F(RenderStateTest, TheDepthBufferIsClearedOnceWithTheViewport) {
    Engine().SetViewport({10, 10, 100, 100}, true);
    DrawPoint();
    Engine().Restore();
    EXPECT_THAT(Device().calls, Contains("SetViewport").Times(2));
    EXPECT_EQ(Device().depth_clears, 1u);
}

TEST_F(RenderStateTest, PopHandsBackEverythingThatPushNamed) {
    Engine().Push(GE::kStateAll);
    Engine().SetTransform(FcMatrix4x4::FromTranslation({1, 2, 3}));
    Engine().SetViewport({1, 2, 30, 40}, false);
    Engine().SetPixelCamera();
    Engine().SetClipPlanes(5, 6, {0, 1, 0, 0});
    Engine().AddLight({});
    Engine().SetBlend(GE::B_OnePlusOne);
    Engine().SetGlobalAlpha(0.5f);
    Engine().SetFogParameters({.m_end = 50});
    Engine().EnableFog(true);
    Engine().SetRenderFillStyle(GE::RF_Points);
    Engine().Pop();

    // Nothing was drawn between Push and Pop, so the device still holds the old state. An empty
    // list therefore proves that each value sent with a draw is back where it was; the clip plane
    // and the lights are read from the engine instead.
    EXPECT_THAT(DrawPoint(), IsEmpty());
    EXPECT_FALSE(Engine().IsClipPlaneEnabled());
    EXPECT_EQ(Engine().Lights().m_count, 0u);
}

TEST_F(RenderStateTest, PushesNestAndSaveNothingElse) {
    Engine().Push(GE::kStateCull);  // Any one bit stands for the whole polygon state.
    Engine().Push(GE::kStateView);  // This one saves nothing.
    Engine().SetBlend(GE::B_AlphaPlusOne);
    Engine().SetGlobalAlpha(0.5f);
    DrawPoint();

    // This undoes the inner push, which saved no polygon state, so the blend stays. The next Pop
    // brings back B_None. The global alpha belongs to neither push and keeps its 0.5.
    Engine().Pop();
    EXPECT_EQ(Engine().PolygonState().m_blend, GE::B_AlphaPlusOne);
    Engine().Pop();
    Engine().Pop();  // One too many does no harm.
    EXPECT_EQ(Engine().PolygonState().m_blend, GE::B_None);
    EXPECT_EQ(Engine().GlobalAlpha(), 0.5f);
}

// The alphas multiply: 0.5 * 0.5 = 0.25. A blend that ignores alpha is swapped for one that uses
// it, for the draw alone, so the blend that was set can still be read back. At a global alpha of 0
// the draw is left out altogether.
TEST_F(RenderStateTest, GlobalAlphaMakesAPrimitiveTranslucentOrHidesIt) {
    Engine().SetGlobalAlpha(0.5f);
    Engine().SetAlpha(0.5f);
    for (const auto& [set, drawn] :
         {std::pair(GE::B_None, GE::B_AlphaPlusInvAlpha), std::pair(GE::B_OnePlusOne, GE::B_AlphaPlusOne)}) {
        Engine().SetBlend(set);
        DrawPoint();
        EXPECT_EQ(Draws().at(0).state.blend, drawn);
        EXPECT_THAT(Alphas(Draws()[0]), Near({0.25f}));
        EXPECT_EQ(Engine().PolygonState().m_blend, set);
    }

    Engine().SetGlobalAlpha(0);
    DrawPoint();
    EXPECT_THAT(Draws(), IsEmpty());
}

// Additive primitives are faded through their alpha while the device's fog is off. Fog from 100 to
// 200 leaves about half at 150.1. B_OnePlusOne ignores the vertex alpha of 0.5 and gets 0.5 from
// the fog alone, while B_AlphaPlusOne multiplies the two to 0.25. An ordinary blend keeps its
// alpha and leaves fog to the device.
TEST_F(RenderStateTest, AdditivePrimitivesFadeOutInFog) {
    Engine().EnableFog(true);
    Engine().SetFogParameters({.m_start = 100, .m_end = 200});
    Engine().SetAlpha(0.5f);
    const struct {
        GE::eBlend blend;
        float z, alpha;
    } cases[] = {{GE::B_OnePlusOne, 50, 1},
                 {GE::B_OnePlusOne, 150.1f, 0.5f},
                 {GE::B_OnePlusOne, 250, 0},
                 {GE::B_AlphaPlusOne, 150.1f, 0.25f}};
    for (const auto& c : cases) {
        Engine().SetBlend(c.blend);
        DrawPoint(c.z);
        EXPECT_THAT(Alphas(Draws().at(0)), Near({c.alpha}));
        EXPECT_EQ(Draws()[0].state.blend, GE::B_AlphaPlusOne);
        EXPECT_FALSE(Draws()[0].state.fog_enabled);
    }

    Engine().SetBlend(GE::B_AlphaPlusInvAlpha);
    DrawPoint(250);
    EXPECT_THAT(Alphas(Draws().at(0)), Near({0.5f}));
    EXPECT_TRUE(Draws()[0].state.fog_enabled);
}

// End draws the vertices without discarding them, so two calls draw the same triangle twice, and
// vertices may still be added after an End. An End without vertices sends nothing, not even state.
// A captured primitive is drawn with the state of the moment it is rendered, here the cull mode
// set after the capture.
TEST_F(RenderStateTest, VerticesLastUntilTheNextBeginAndCanBeCaptured) {
    const FcArray<GE::sVertex> triangle{{0, 0, 1}, {1, 0, 1}, {0, 1, 1}};
    Engine().BeginFrame();
    Device().Clear();
    Engine().Begin(GE::PT_Triangles);
    Engine().End();
    Engine().AddVertices(triangle);
    const std::unique_ptr<FiPrimitive> captured = Engine().Capture();
    EXPECT_THAT(Device().calls, IsEmpty());

    Engine().End();
    Engine().End();
    Engine().SetCull(GE::C_None);
    EXPECT_EQ(Engine().RenderPrimitive(*captured), 1u);
    ASSERT_EQ(Draws().size(), 3u);
    for (const auto& draw : Draws())
        EXPECT_THAT(XY(draw), Near({0, 0, 1, 0, 0, 1}));
    EXPECT_EQ(Draws()[2].state.cull, GE::C_None);

    DrawSurface();
    EXPECT_EQ(Engine().TrianglesRendered(), 3u);
    Engine().BeginFrame();
    EXPECT_EQ(Engine().TrianglesRendered(), 0u);
}

TEST_F(RenderStateTest, ActivationPicksAsManyLightsAsTheDeviceTakes) {
    Device().max_lights = 3;
    AddLight(1, GE::LT_Point, {11, 11, 0});
    AddLight(2, GE::LT_Point, {15, 0, 0});
    AddLight(3, GE::LT_Directional);
    AddLight(4, GE::LT_Distant);
    AddLight(5, GE::LT_Point);

    Engine().ActivateLights(false);
    // Lights are taken in the order they were added until the device's three places are full.
    EXPECT_THAT(ActiveLights(), ElementsAre(1, 2, 3));
    Engine().ActivateLights(true);
    // With true, the point lights are left out.
    EXPECT_THAT(ActiveLights(), ElementsAre(3, 4));
    Engine().ActivateLightsNear({}, 5);
    // Directional and distant lights go first, then point lights whose range of 10 plus the radius
    // of 5 covers their distance. Light 1 is 15.6 away and drops out, although neither coordinate
    // exceeds 15. Light 2, at exactly 15, is in and takes the last place before the nearer light
    // 5, because order of adding decides.
    EXPECT_THAT(ActiveLights(), ElementsAre(3, 4, 2));
    // A radius of 4 reaches only 14, so light 2 gives way to light 5.
    Engine().ActivateLightsNear({}, 4);
    EXPECT_THAT(ActiveLights(), ElementsAre(3, 4, 5));

    DrawSurface();
    EXPECT_EQ(Draws().at(0).state.lights.size(), 3u);

    for (int count = 0; count < 200; ++count)
        AddLight(0, GE::LT_Point);
    // Of the 205 lights added, those beyond 128 are dropped.
    EXPECT_EQ(Engine().Lights().m_count, 128u);
}

TEST_F(RenderStateTest, ChangedLightsAreActivatedEvenAfterAnImmediateDraw) {
    // Each activation is asked for with the same arguments as the one before, after a draw has sent the state.
    const std::pair<const char*, std::function<void()>> activations[] = {
        {"everywhere", [] { Engine().ActivateLights(false); }},
        {"near", [] { Engine().ActivateLightsNear({}, 5); }},
    };
    // Arguments that match the last request must not let it be skipped when the lights themselves
    // have changed, whether by adding, clearing or Pop.
    for (const auto& [where, activate] : activations) {
        const auto draw_then_activate = [&] {
            DrawPoint();
            activate();
            return ActiveLights();
        };
        Engine().ClearLights();
        AddLight(1, GE::LT_Directional);
        EXPECT_THAT(draw_then_activate(), ElementsAre(1)) << where;
        AddLight(2, GE::LT_Point);
        EXPECT_THAT(draw_then_activate(), ElementsAre(1, 2)) << where;
        Engine().Push(GE::kStateLights);
        Engine().ClearLights();
        EXPECT_THAT(draw_then_activate(), IsEmpty()) << where;
        Engine().Pop();
        EXPECT_THAT(draw_then_activate(), ElementsAre(1, 2)) << where;
    }
}

}  // namespace
