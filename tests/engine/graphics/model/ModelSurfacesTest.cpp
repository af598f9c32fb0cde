/*
 * Loads models made of single triangles and checks the shader layers, vertex layout and surface
 * order that come out. Most tests go through LayersOf(), which reloads m_model and turns the first
 * surface's shader into one line of text, so a whole layer stack is compared at once. The quality,
 * texture and bump settings belong to FcModel itself, so they are set before the load they should
 * affect. The graphics device counts too: tests that need bump mapping swap in BumpDevice before
 * loading.
 */
#include <gmock/gmock.h>

#include "tests/engine/graphics/model/ModelFixture.h"
#include "tests/support/Maths.h"

namespace {

using sMaterial = FcModelWriter::sMaterial;
using Types = FcRenderTypes;

/// No real device admits to bump mapping, and none is asked to copy a surface.
class BumpDevice : public RecordingDevice {
    ZELK_CLASS(BumpDevice, RecordingDevice)

    class cSurface : public RecordedSurface {
        // Returns a blank surface rather than a copy. Whatever a test later finds in a clone's
        // declaration must have been set after the cloning.
        std::unique_ptr<FcObject> Clone() const override { return std::make_unique<cSurface>(); }
        void SetVertexDeclaration(const FcVertexDeclaration& layout) override { declaration = layout; }
    };

    bool HasCapability(uint8_t) const override { return true; }
    std::unique_ptr<FiSurface> CreateSurface() override { return std::make_unique<cSurface>(); }
};

// Registration under this name is what lets UseBumpDevice() create the device from a string.
ZELK_REGISTER(BumpDevice);

class ModelSurfacesTest : public ModelFixture {
protected:
    /// Loads the material and lists its layers as "operator/flags", with "=texture@coordinate set" where there is one.
    std::string LayersOf(const sMaterial& material) {
        // A failed load is reported, but the listing goes on, so the Surface() call below still
        // needs a surface to exist.
        EXPECT_TRUE(Load(Triangles({material}).Bytes()));
        std::ostringstream text;
        for (uint32_t i = 0; i < Surface().Shader()->LayerCount(); ++i) {
            text << (i > 0 ? " " : "") << Layer(i).Operator() << '/' << Layer(i).Flags().Bits();
            // Mid() drops everything before the first slash, so "texture:/ships/skin" is listed as
            // "/ships/skin". A layer without an image ends after its flags.
            if (const FiTextureImage* image = Layer(i).Texture().Image())
                text << '=' << image->Name().Mid(image->Name().Find('/')) << '@' << Layer(i).TexCoordSet();
        }
        return text.str();
    }

    // A device must not be replaced under living surfaces, so a test that has already loaded
    // something calls m_model.Default() first. A failed ASSERT leaves only this helper, not the
    // calling test.
    static void UseBumpDevice() {
        FiGraphicsDevice::Destroy();
        ASSERT_TRUE(FiGraphicsDevice::Create("BumpDevice"));
    }

    // Uses all four kinds of layer at once. The names mix case, folders and an extra dot to show
    // that only the folder and last extension go: "flame.v2.tga" becomes "flame.v2".
    const sMaterial m_rich{.name = "<glow channel=Thrust>",
                           .base = {.texture = "skin.tga"},
                           .reflection = {.texture = "shine.tga"},
                           .glow = {.texture = "flame.v2.tga"},
                           .environment_map = "D:\\maps\\Chrome.iff"};
};

TEST_F(ModelSurfacesTest, ShaderQualityDecidesWhichLayersAreBuilt) {
    // The environment layer takes the coordinate set after those of the textures: 3 here, 1 when
    // just the base is textured and 0 when nothing is.
    EXPECT_EQ(LayersOf(m_rich),
              "3/3=/images/envmaps/chrome@3 2/3=/ships/shine@1 1/2=/ships/skin@0 1/1=/ships/flame.v2@2");
    // Position and normal take 24 bytes and sets 0 to 2 take 8 each, which makes 48. The
    // environment layer's set 3 adds no vertex data.
    EXPECT_EQ(Surface().declaration.Size(), 48u);
    ASSERT_EQ(m_model.LayerChannels().Count(), 1u);
    EXPECT_EQ(m_model.LayerChannels()[0].name, "Thrust");
    // The channel points straight at the glow layer, the last of the four, so it is valid only as
    // long as that layer lives.
    EXPECT_EQ(m_model.LayerChannels()[0].layer, &Layer(3));

    FcModel::m_shader_quality = 1;
    EXPECT_EQ(LayersOf(m_rich), "1/2=/ships/skin@0 1/1=/ships/flame.v2@2");
    FcModel::m_shader_quality = 0;
    EXPECT_EQ(LayersOf(m_rich), "1/2=/ships/skin@0");
    // The glow layer is gone at quality 0, and the channel that would have pointed at it goes too.
    EXPECT_TRUE(m_model.LayerChannels().IsEmpty());
}

TEST_F(ModelSurfacesTest, UntexturedLayersGoByTheirValues) {
    // A glow without a texture adds no layer, and an environment map without any reflection is
    // ignored.
    EXPECT_EQ(LayersOf({.colour = {1, 0.5f, 0}, .base = {0.8f}, .glow = {1}, .environment_map = "unused.iff"}), "1/2");
    // The tint is the colour times the base value: 1 * 0.8, 0.5 * 0.8 and 0.
    EXPECT_TRUE(IsNear(Layer(0).Tint(), {0.8f, 0.4f, 0}));

    EXPECT_EQ(LayersOf({.colour = {1, 0.5f, 0}, .alpha = 0.9f, .base = {0.8f}, .reflection = {0.25f}}),
              "0/2 3/3=/images/envmaps/steelshiny@0 2/0");
    // This is 0.4 times the tint of the first material. The alpha of 0.9 is not in it, since that
    // goes to the shader as a whole.
    EXPECT_TRUE(IsNear(Layer(0).Tint(), {0.32f, 0.16f, 0}));
    EXPECT_EQ(Layer(1).Texture().m_address_u, Types::TA_Clamp);
    EXPECT_EQ(Layer(2).Alpha(), 0.25f);
    EXPECT_EQ(Surface().Shader()->Alpha(), 0.9f);

    // Both materials load without error and still give a surface with a shader, but one that has
    // no layers.
    EXPECT_EQ(LayersOf({.base = {0}}), "");
    EXPECT_EQ(LayersOf({.alpha = 1.5f}), "");
}

TEST_F(ModelSurfacesTest, LayerFlagsAndTheGlobalQualityReachTheTexture) {
    // In these rows 0x020 goes with the linear filter, and the u and v addressing can differ
    // within one value.
    const struct {
        uint32_t flags;
        Types::eTextureAddress u, v;
        Types::eTextureFilter filter;
    } cases[] = {{0x005, Types::TA_Tile, Types::TA_Tile, Types::TF_None},
                 {0x023, Types::TA_Clamp, Types::TA_Clamp, Types::TF_Linear},
                 {0x104, Types::TA_Wrap, Types::TA_Clamp, Types::TF_None},
                 {0x220, Types::TA_Tile, Types::TA_Wrap, Types::TF_Linear}};
    FcModel::SetGlobalTextureQuality(Types::TQ_High);
    for (const auto& c : cases) {
        LayersOf({.base = {.texture = "skin", .flags = c.flags}});
        const Types::sTexture& texture = Layer(0).Texture();
        EXPECT_THAT(std::tie(texture.m_address_u, texture.m_address_v, texture.m_filter),
                    testing::FieldsAre(c.u, c.v, c.filter));
    }
    EXPECT_EQ(Device().Texture("texture:/ships/skin").quality, Types::TQ_High);
}

TEST_F(ModelSurfacesTest, OpaqueSurfacesComeFirstInReverseAndTranslucentOnesLast) {
    // The materials all differ, so none are merged, and the first corner's x is the part's number:
    // 0 and 2 are translucent, 1 and 3 opaque.
    ASSERT_TRUE(Load(Triangles({{.alpha = 0.5f}, {.base = {0.1f}}, {.alpha = 0.6f}, {.base = {0.2f}}}).Bytes()));
    std::vector<float> order;
    for (uint32_t i = 0; i < SurfaceCount(); ++i)
        order.push_back(Surface(i).positions[0].x);
    EXPECT_THAT(order, testing::ElementsAre(3, 1, 0, 2));
    EXPECT_EQ(m_model.Radius(), 3);
}

TEST_F(ModelSurfacesTest, BumpMappingNeedsTheSettingTheFileAndAWillingDevice) {
    const sMaterial shiny{.base = {.texture = "skin"}, .reflection = {1}};
    const std::string flat = "3/3=/images/envmaps/steelshiny@1 2/0 1/2=/ships/skin@0";
    WriteFile("ships/bump/skin.ztc", "bumps");
    FcModel::SetLoadBumpMap(true);
    // The setting and the file are in place here, but the ordinary device lacks the capability, so
    // the layers stay flat.
    EXPECT_EQ(LayersOf(shiny), flat);

    // Lets go of the surfaces while the device that made them still exists.
    m_model.Default();
    UseBumpDevice();
    // No bump file was written for this texture, so neither the setting nor the device makes a
    // difference.
    EXPECT_EQ(LayersOf({.base = {.texture = "smooth"}}), "1/2=/ships/smooth@0");
    // The bump layer appears twice, once ahead of the reflection pair and once ahead of the base.
    EXPECT_EQ(LayersOf(shiny),
              "5/3=/ships/bump/skin@0 3/3=/images/envmaps/steelshiny@1 2/0 5/3=/ships/bump/skin@0 1/2=/ships/skin@0");
    EXPECT_TRUE(Surface().declaration.Contains(FcVertexDeclaration::VC_Basis));
    // The basis widens each vertex, so this checks that positions still land in the right place.
    EXPECT_EQ(Surface().positions.at(2), FcVector(0, 0, 1));

    FcModel::SetLoadBumpMap(false);
    EXPECT_EQ(LayersOf(shiny), flat);
}

TEST_F(ModelSurfacesTest, BumpMappedCloneSharesSurfacesThatCannotBeCopied) {
    LayersOf(m_rich);
    // The lists compare by pointer, so equality means the clone holds the very same surfaces.
    EXPECT_EQ(m_model.CloneBumpMapped()->Surfaces(), m_model.Surfaces());
}

TEST_F(ModelSurfacesTest, BumpMappedCloneHasSurfacesOfItsOwnAndOutlivesTheOriginal) {
    UseBumpDevice();
    LayersOf(m_rich);
    const auto clone = m_model.CloneBumpMapped();
    ASSERT_EQ(clone->Surfaces().Count(), 1u);
    EXPECT_NE(clone->Surfaces()[0], &Surface());
    // The layout grows from 48 to 68 bytes for the clone's own surface.
    EXPECT_EQ(FCast<RecordedSurface>(clone->Surfaces()[0])->declaration.Size(), 68u);
    EXPECT_EQ(clone->Radius(), m_model.Radius());

    m_model.Default();
    // Coordinate set 2 is the glow's. Reading it after the original has let go shows that the
    // clone's channel does not point into the original's layers.
    EXPECT_EQ(clone->LayerChannels()[0].layer->TexCoordSet(), 2u);
}

}  // namespace
