/*
 * Tests how scene files become trees of nodes, and how those trees draw, move, glow and sound.
 * Null, Object, Light and Motion each write a piece of scene text; AvatarLoaderTest::Load puts the
 * pieces behind a common header, writes the file and loads it. Most checks then compare the shape
 * of the tree, which Outline turns into a short string, while others render it and look at the
 * recorded draws. Parent numbers count the elements of the text from 1, so the order in which
 * pieces are joined matters.
 */
#include <gmock/gmock.h>

#include "engine/graphics/loader/AvatarLoader.h"
#include "engine/graphics/nodes/LensFlareNode.h"
#include "engine/graphics/nodes/LightNode.h"
#include "tests/support/FakeSoundDevice.h"
#include "tests/support/Maths.h"
#include "tests/support/Scenes.h"
#include "tests/support/ScopedDevice.h"

namespace {

/// A motion through these places, a second apart.
std::string Motion(const char* keyword, const std::vector<FcVector>& places) {
    std::ostringstream text;
    text << keyword << " (unnamed)\n9\n" << places.size() << '\n';
    // Each key holds a position, no rotation and a scale of 1, followed by its frame. WriteScene
    // sets 25 frames per second, so frame 25 * i falls at second i. The 1 after the frame makes
    // the motion linear, so values between keys can be worked out by hand.
    for (size_t i = 0; i < places.size(); ++i)
        text << places[i].x << ' ' << places[i].y << ' ' << places[i].z << " 0 0 0 1 1 1\n" << 25 * i << " 1 0 0 0\n";
    return text.str() + "EndBehavior 1\n";
}

// By default there is a single key at the origin, which counts as no motion, and parent 0, which
// means none.
std::string Null(const std::string& name, int parent = 0, const std::vector<FcVector>& places = {{}}) {
    return "AddNullObject " + name + "\n" + Motion("ObjectMotion", places) + "ParentObject " + std::to_string(parent) +
           "\n";
}

// The folder and the extension are there to be dropped: "C:\Art\Hull.lwo" must find the model
// "hull" next to the scene file.
std::string Object(const std::string& name, int parent = 0, const std::vector<FcVector>& places = {{}}) {
    return "LoadObject C:\\Art\\" + name + ".lwo\n" + Motion("ObjectMotion", places) + "ParentObject " +
           std::to_string(parent) + "\n";
}

std::string Light(const std::string& name, const std::string& settings = "") {
    return "AddLight\nLightName " + name + "\n" + Motion("LightMotion", {{}}) + "LgtIntensity 1\n" + settings + "\n";
}

/// The classes of a tree without their "Fc" and "Node", as in "Motion(Model)". Siblings are in the order of the file.
std::string Outline(const FiSceneNode* node) {
    if (!node)
        return "nothing";
    std::string children;
    // Child nodes come with the last one of the file first, so each is put in front of those
    // already written.
    for (const FiSceneNode* child : node->ChildNodes())
        children = Outline(child) + (children.empty() ? "" : " ") + children;
    const std::string name = node->ClassName();
    // Cuts two letters from the front and four from the end: "FcModelNode" has 11, and the 5 from
    // the third on are "Model".
    return name.substr(2, name.size() - 6) + (children.empty() ? "" : "(" + children + ")");
}

class AvatarLoaderTest : public SceneTest {
protected:
    static void WriteScene(const std::string& name, const std::string& elements) {
        // The frames 25 and 100 at 25 per second give a start time of 1 and an end time of 4.
        WriteFile("ships/" + name + ".lws", "LWSC\n1\nFramesPerSecond 25\nFirstFrame 25\nLastFrame 100\n" + elements);
    }

    FcAvatarLoader::FtNode Load(const std::string& elements, bool cameras_and_lights = false, bool wrap = false) {
        WriteScene("setup", elements);
        // The request has capitals and backslashes although the file is "ships/setup.lws", so each
        // test also relies on names being normalised.
        return m_loader.Load("LWS:\\Ships\\Setup", cameras_and_lights, cameras_and_lights, wrap);
    }

    static const FcModel& WriteModel(const std::string& name, const FcModelWriter& model) {
        WriteFile("ships/" + name + ".qxo", model.Bytes());
        // Loading the model here gives the tests the same instance that the scene will use, so its
        // surfaces can be compared with drawn ones by address.
        return *Resources().Load<FcModel>(("model:/ships/" + name).c_str());
    }

    FcAvatarLoader m_loader;
};

TEST_F(AvatarLoaderTest, AShipDrawsLitAndTexturedAndLosesDetailAsItFliesAway) {
    const FiSurface* glass = WriteModel("canopy", Cube({.alpha = 0.5f})).Surfaces()[0];
    const FiSurface* fine = WriteModel("hull", Cube({.base = {.texture = "plates.tga"}})).Surfaces()[0];
    const FiSurface* coarse = WriteModel("hull_low", Cube()).Surfaces()[0];
    // The numbers run ship 1, first switch 2, Hull 3, Canopy 4, second switch 5, Hull_Low 6. Both
    // switches have the ship as parent and so end up as two levels of one DetailSwitch.
    auto& avatar =
        *Scene().Adopt(Load(Null("ship", 0, {{0, 0, 10}}) + Null("<detail_switch min=0.1 max=1.0>", 1, {{50, 0, 0}}) +
                                Object("Hull", 2) + Object("Canopy", 2) + Null("<detail_switch min=0.0 max=0.1>", 1) +
                                Object("Hull_Low", 5) + Light("sun", "LightType 0\nLightColor 255 255 0") +
                                Motion("CameraMotion", {{0, 0, 2}}) + "ZoomFactor 3.2\n",
                            true));
    ASSERT_EQ(Outline(&avatar), "Scene(Scene(DetailSwitch(DetailLevel(Model Model) DetailLevel(Model))) Light Camera)");
    EXPECT_EQ(m_loader.StartTime(), 1);
    EXPECT_EQ(m_loader.EndTime(), 4);

    RenderFrames();
    EXPECT_EQ(Engine().Camera().m_position, FcVector(0, 0, 2));
    ASSERT_EQ(Draws().size(), 2u);
    EXPECT_EQ(Draws()[0].surface, fine);
    // The switch null sits at x = 50, yet the hull is drawn at the ship's place: the position of
    // such a null is ignored.
    EXPECT_EQ(Draws()[0].state.world.Translation(), FcVector(0, 0, 10));
    EXPECT_EQ(Draws()[0].shader->Layer(0)->Texture().Image()->Name(), "texture:/ships/plates");
    ASSERT_EQ(Draws()[0].state.lights.size(), 1u);
    EXPECT_TRUE(IsNear(Draws()[0].state.lights[0].m_colour, FcColour::Yellow()));
    // The translucent canopy must be drawn after the opaque hull.
    EXPECT_EQ(Draws()[1].surface, glass);

    // The far plane lies beyond the largest distance of the loop, so the ship is not lost to
    // clipping before its detail runs out.
    Engine().SetClipPlanes(1, 1e6f);
    // The camera comes first, then the light, then the ship, since children are listed in reverse.
    FiSceneNode& ship = *avatar.FirstChildNode()->NextSiblingNode()->NextSiblingNode();
    std::vector<std::string> seen;
    for (float distance = 10; distance < 1e5f; distance *= 1.2f) {
        ship.SetPosition({0, 0, distance});
        RenderFrames();
        const FiSurface* surface = Draws().empty() ? nullptr : Draws()[0].surface;
        seen.push_back(!surface ? "nothing" : surface == fine ? "fine" : surface == coarse ? "coarse" : "box");
    }
    // Repeated neighbours are merged, so a level that came back at a greater distance would show
    // up as an extra entry.
    seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
    EXPECT_THAT(seen, testing::ElementsAre("fine", "coarse", "box", "nothing"));
}

TEST_F(AvatarLoaderTest, AChannelPosesGlowsAndSoundsOnOneCloneOnly) {
    // Declared before the ships so that it is destroyed after them and their sound nodes.
    const ScopedDevice<FakeSoundDevice> speaker;
    const FcModel& leg = WriteModel("leg", Cube({.name = "<glow channel=gear>", .glow = {.texture = "lamp"}}));
    // Both clones draw with this one layer, so its alpha has to be read straight after each ship
    // is rendered.
    const FiShader::cLayer& glow = *leg.Surfaces()[0]->Shader()->Layer(1);
    const auto prototype = Load(Null("<anim channel=gear>", 0, {{0, 0, 20}, {0, -4, 20}}) + Object("leg", 1) +
                                Null("<node class=FcSoundNode url=\"sound:/whirr\" play_channel=gear>"));
    const auto landing = FClone(*prototype);
    const auto cruising = FClone(*prototype);
    // The null moves from y = 0 to y = -4 over the channel's range, so 0.5 puts the leg at -2. The
    // clone without the channel stays at 0.
    landing->AddChannel("gear", 0.5f);

    const struct {
        FiSceneNode* ship;
        float height, glow;
    } cases[] = {{landing.get(), -2, 0.5f}, {cruising.get(), 0, 0}};
    // The order matters: the second ship must bring the shared glow back from 0.5 to 0.
    for (const auto& c : cases) {
        Graph().Add(c.ship);
        RenderFrames();
        Graph().End();
        ASSERT_EQ(Draws().size(), 1u);
        EXPECT_TRUE(IsNear(Draws()[0].state.world.Translation(), {0, c.height, 20}));
        EXPECT_EQ(glow.Alpha(), c.glow);
    }
    // A single entry shows that the clone without the channel played nothing.
    EXPECT_THAT(speaker->played, testing::ElementsAre("sound:/whirr"));
    EXPECT_TRUE(speaker->sounds.at(1)->playing);
}

TEST_F(AvatarLoaderTest, ElementsBecomeNodes) {
    const std::vector<FcVector> moving{{}, {1, 0, 0}};
    const std::string flare = "LensFlare 1";
    // Some rules in these rows: a plain null that stands still gives no node, and a moving element
    // gets a Motion node above it. A particle emitter is no scene node and is left out. Without
    // lights, a flare stands on its own unless the light's name is in angle brackets. With wrap
    // set, a lone node still gets a Scene if the file had other elements; a bad "LastFrame" ends
    // the reading, so the object after it is lost.
    const struct {
        std::string elements;
        bool wrap;
        const char* outline;
    } cases[] = {
        {"", true, "nothing"},
        {Null("plain"), true, "nothing"},
        {Object("a"), true, "Model"},
        {Object("a") + Object("b"), false, "Scene(Model Model)"},
        {Null("plain") + Object("b"), false, "Model"},
        {Null("plain") + Object("b"), true, "Scene(Model)"},
        {Null("<unknown>") + Null("<switch >") + Motion("CameraMotion", {{}}) + Light("dark"), false, "Scene"},
        {Object("a", 0, moving) + Object("b", 1), false, "Motion(Model(Model))"},
        {Null("arm", 0, moving) + Object("b", 1), false, "Motion(Model)"},
        {Null("<switch channel=on>") + Object("b", 1), false, "ChannelSwitch(Model)"},
        {Null("<detail_switch>") + Object("b"), false, "DetailSwitch(DetailLevel Model)"},
        {Null("<node class=FcFeedbackNode>") + Null("<node class=FcParticleEmitter>"), false, "Feedback"},
        {Light("lamp", flare) + Light("<kept>", flare), false, "Scene(LensFlare Light(LensFlare))"},
        {Object("a") + "LastFrame -1\n" + Object("b"), false, "Model"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Outline(Load(c.elements, false, c.wrap).get()), c.outline) << c.elements;
}

TEST_F(AvatarLoaderTest, AnEnvelopeNullPlaysItsDissolve) {
    // The dissolve rises from 0 at frame 0 to 1 at frame 25, which is one second.
    const auto& node = *Scene().Adopt(Load(Null("<envelope channel=blink>") +
                                           "ObjDissolve (envelope)\n1 2\n0 0 1 0 0 0\n1 25 1 0 0 0\nEndBehavior 1"));
    RenderFrames(3);
    // Three frames of a tenth of a second each give 0.3.
    EXPECT_NEAR(Channel(node, "blink"), 0.3f, 1e-5f);
}

TEST_F(AvatarLoaderTest, ScenesIncludeOthersButNoneThatIsStillBeingLoaded) {
    // While "setup" loads "turret", both names are still in progress, so the turret may include
    // neither.
    WriteScene("turret", Object("gun") + Null("<scene name=setup>") + Null("<scene name=\"./turret\">"));
    const auto avatar = Load(Null("<scene name=Turret>") + Null("<scene name=turret>") + Null("<scene name=setup>") +
                             Null("<scene name=missing>") + Null("<scene>"));
    // The second turret is accepted because the first has finished loading: the guard looks at
    // scenes in progress, not at those loaded before. Letter case in the name makes no difference.
    EXPECT_EQ(Outline(avatar.get()), "Scene(Scene(Model) Scene(Model))");
}

TEST_F(AvatarLoaderTest, IncludesAreLimitedInDepthAndInNumber) {
    // With one branch the depth limit decides: the first hull and 16 nested ones. With three, 16
    // levels would give about 64 million models, so the limit of 4096 includes has to stop it.
    for (const auto& [branches, models] : {std::pair{1, 1 + 16}, {3, 1 + 4096}}) {
        // Twenty levels are more than the depth limit allows, so the chain does not end for want
        // of files.
        for (int level = 0; level < 20; ++level) {
            std::string elements = Object("hull");
            for (int i = 0; i < branches; ++i)
                elements += Null("<scene name=level" + std::to_string(level + 1) + ">");
            WriteScene("level" + std::to_string(level), elements);
        }
        const auto avatar = m_loader.Load("lws:/ships/level0", false, false, true);
        // Counting a capital M counts models, as nothing here moves and so no "Motion" appears.
        EXPECT_EQ(std::ranges::count(Outline(avatar.get()), 'M'), models);
    }
}

TEST_F(AvatarLoaderTest, LoadsTemplatesOfNodesAndNothingForWhatIsMissing) {
    WriteFile("clip.ini", "[Class]\nname=FcClipPlaneNode\n");
    WriteFile("emitter.ini", "[Class]\nname=FcParticleEmitter\n");
    EXPECT_EQ(Outline(m_loader.LoadBumpMap("ini:/clip", false, false, true).get()), "ClipPlane");
    // The first request names a class that is not a scene node, the second a file that was not
    // written, and the third has no valid form.
    for (const char* request : {"ini:/emitter", "lws:/missing", "no request"})
        EXPECT_EQ(m_loader.LoadWireframe(request), nullptr) << request;
}

TEST_F(AvatarLoaderTest, LightsTakeTheirTypeAndRange) {
    // Type 0 becomes LT_Directional for "sun" but LT_Distant for "specular", and a spot becomes
    // LT_Point. The range of 7 is taken over just for types 1 and 2; the other rows keep 100.
    const struct {
        const char *name, *settings;
        uint32_t type;
        float range;
    } cases[] = {
        {"sun", "LightType 0 LightRange 7", FcGraphicsEngine::LT_Directional, 100},
        {"specular", "LightType 0", FcGraphicsEngine::LT_Distant, 100},
        {"bulb", "LightType 1 LightRange 7", FcGraphicsEngine::LT_Point, 7},
        {"spot", "LightType 2 LightRange 7", FcGraphicsEngine::LT_Point, 7},
        {"untyped", "LightRange 7", FcGraphicsEngine::LT_Point, 100},
    };
    for (const auto& c : cases) {
        const auto node = FCast<FcLightNode>(Load(Light(c.name, c.settings), true));
        EXPECT_EQ(node->Name(), c.name);
        EXPECT_EQ(std::tie(node->Light().m_type, node->Light().m_range), std::tie(c.type, c.range)) << c.name;
    }
}

TEST_F(AvatarLoaderTest, FlaresTakeTheirStyleAndOptions) {
    // Compare each row with the first, which shows the flare without settings: the options keep
    // 0x01 and gain bits, so a fade of 2 adds 0x08 and a fade of 4 adds 0x10.
    const struct {
        const char* settings;
        uint32_t style, options;
    } cases[] = {
        {"", 0, 0x01},
        {"LensFlareOptions 72", 1, 0x03},
        {"LensFlareOptions 28 FlareStarFilter 4", 2, 0x21},
        {"LensFlareOptions 4 FlareStarFilter 5 LightType 2", 3, 0x05},
        {"LensFlareFade 2", 0, 0x09},
        {"LensFlareFade 4", 0, 0x11},
    };
    for (const auto& c : cases) {
        // Lights are not requested, so the flare itself is the root and the cast succeeds.
        const auto flare = FCast<FcLensFlareNode>(Load(Light("lamp", "LensFlare 1 " + std::string(c.settings))));
        EXPECT_EQ(static_cast<uint32_t>(flare->Style()), c.style) << c.settings;
        EXPECT_EQ(flare->Options(), c.options) << c.settings;
    }
}

}  // namespace
