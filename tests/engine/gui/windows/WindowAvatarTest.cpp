/*
 * Checks that avatars, the drawn counterparts of windows, mirror the window tree in parentage,
 * order, clipping and visibility. Windows are built through the simulation side, then Render
 * collects the draws, and shader windows are recognised by the alpha of their vertices. Other
 * tests cover the factory that picks an avatar by class name, replacing avatars in place, frame
 * backgrounds and placing a frame in space.
 */
#include "engine/gui/Errors.h"
#include "engine/gui/controls/ShaderWindow.h"
#include "engine/gui/controls/StaticWindow.h"
#include "engine/gui/windows/WindowAvatar.h"
#include "engine/gui/windows/WindowFrameAvatar.h"
#include "engine/gui/windows/WindowFrameSim.h"
#include "engine/utils/config/DeveloperMode.h"
#include "engine/utils/diagnostics/Trace.h"
#include "tests/support/GUI.h"
#include "tests/support/Maths.h"

namespace {

using testing::ElementsAre;
using Rect = FcRect<int>;

class WindowAvatarTest : public GUITest {
protected:
    /// Shader windows show what is drawn, and their shades tell them apart.
    FcWindow* AddShade(float shade, const Rect& rect, FcWindow* parent) {
        auto* window = New<FcShaderWindow>(shade);
        window->Set(parent, rect);
        return window;
    }

    // Gives one alpha per draw, in drawing order, so a single comparison covers both which windows
    // are drawn and their order.
    std::vector<float> RenderedAlphas() {
        std::vector<float> alphas;
        for (const auto& draw : Render())
            alphas.push_back(draw.vertices[0].state.alpha);
        return alphas;
    }
};

TEST_F(WindowAvatarTest, ChildrenAreClippedAndDrawnFromBackToFront) {
    FcWindow* page = Add({10, 20, 110, 70});
    page->SetClientArea({0, 0, 100, 1000});
    page->SetViewOffset({0, 100});
    // The page shows the rows from 100 to 150 of its client area. This window spans 90 to 110, so
    // its upper ten rows are cut off and rows 10 to 20 of its own remain. The window that starts
    // at 150 is just outside.
    FcWindow* half_out = AddShade(0.1f, {0, 90, 40, 110}, page);
    AddShade(0.2f, {0, 100, 40, 120}, page);
    AddShade(0.3f, {0, 150, 40, 170}, page);
    FcWindow* hidden = AddShade(0.4f, {50, 100, 90, 120}, page);
    AddShade(0.5f, {0, 0, 10, 10}, hidden);
    hidden->MakeInvisible();

    EXPECT_THAT(RenderedAlphas(), ElementsAre(0.1f, 0.2f));
    EXPECT_EQ(half_out->Avatar()->VisibleRect(), Rect(0, 10, 40, 20));
    // The page's top edge is at 20, and the vertex lies half a pixel before it.
    EXPECT_EQ(Draws()[0].vertices[1].y, 19.5f);
    EXPECT_EQ(Draws()[0].state.blend, FcRenderTypes::B_AlphaPlusInvAlpha);

    hidden->MakeVisible();
    half_out->BringToFront();
    // A child is drawn straight after its parent, so 0.5 follows 0.4, and the window brought to
    // the front comes last.
    EXPECT_THAT(RenderedAlphas(), ElementsAre(0.2f, 0.4f, 0.5f, 0.1f));
}

TEST_F(WindowAvatarTest, TheFactoryKnowsEachControlByItsExactClass) {
    for (const FcString name :
         {"FcWindow", "FcButton", "FcBorder", "FcVerticalScrollbar", "FcHorizontalScrollbar", "FcDualScrollbars",
          "FcEditBox", "FcListBox", "FcDropDownListBox", "FcComboBox", "FcCheckBox", "FcRadioButton",
          "FcSplitterWindow", "FcShaderWindow", "FcSliderControl"}) {
        const auto window = FCast<FcWindow>(FcRegistry::Instance().CreateInstance(name));
        // The avatar's class is the window's class name with Avatar appended.
        EXPECT_EQ(factory.CreateAvatar(window.get(), "")->ClassName(), name + "Avatar");
        EXPECT_EQ(window->Clone()->ClassName(), name);
    }

    FcWindow* label = Add<FcStaticWindow>({0, 0, 100, 100});
    // The client area is set by hand so that an empty one cannot be why the shade is not drawn.
    // What stops it is that its parent has no avatar.
    label->SetClientArea(label->Canvas());
    AddShade(0.5f, {0, 0, 10, 10}, label);
    EXPECT_TRUE(Render().empty());
    EXPECT_EQ(FDebugLastError(), GUIError::kNoAvatarForClass);
}

TEST_F(WindowAvatarTest, AvatarsFollowTheirWindowsAndAReplacementTakesTheSamePlace) {
    FcWindow* first = Add({0, 0, 50, 50});
    FcWindow* middle = Add({0, 0, 50, 50});
    FcWindow* last = Add({0, 0, 50, 50});
    FcWindow* inner = AddShade(0.5f, {0, 0, 10, 10}, middle);
    Render();

    for (FcWindow* window : {middle, last, Top()}) {
        // The ID is kept rather than the pointer, since the old avatar is gone by the time it is
        // checked.
        const uint32_t old = window->Avatar()->ID();
        window->ReplaceAvatar("other");
        EXPECT_FALSE(FObjectExists(old));
    }
    // The list runs from front to back, so the newest window comes first. Replacing middle and
    // last, and then their parent, must not disturb this order.
    EXPECT_THAT(Top()->Avatar()->GetChildList(), ElementsAre(last->Avatar(), middle->Avatar(), first->Avatar()));
    EXPECT_EQ(inner->Avatar()->Parent(), middle->Avatar());
    EXPECT_EQ(Render().size(), 1u);

    // Moving a window moves its avatar too, and deleting the window takes the avatar out of the
    // new parent.
    inner->SetParent(first);
    EXPECT_EQ(inner->Avatar()->Parent(), first->Avatar());
    first->DeleteAllChildren();
    EXPECT_EQ(first->Avatar()->ChildCount(), 0u);
}

TEST_F(WindowAvatarTest, EachFrameDrawsItsBackgroundAndThenItsWindows) {
    AddShade(0.1f, {0, 0, 10, 10}, Top());
    FcWindowFrameSim* second = manager->CreateWindowFrame({0, 0, 320, 200});
    second->SetBackgroundImage("texture:/images/stars", true);
    AddShade(0.2f, {0, 0, 10, 10}, second->TopWindow());

    // The first frame has no background image and gives only its shade. The second puts two draws
    // ahead of its shade: the image at 1 and an untextured one at 0.4.
    EXPECT_THAT(RenderedAlphas(), ElementsAre(0.1f, 1, 0.4f, 0.2f));
    EXPECT_EQ(Draws()[1].state.texture, "texture:/images/stars");
    EXPECT_EQ(Draws()[2].state.texture, "");
    EXPECT_EQ(second->Sprite()->Width(), 320);
}

TEST_F(WindowAvatarTest, DevelopersSeeTheSafeAreaOfASmallScreenOnly) {
    FcDeveloperMode::Enable(true);
    // No windows that draw have been added, so anything rendered here comes from developer mode.
    EXPECT_FALSE(Render().empty());
    Device().mode.m_width = 800;
    EXPECT_TRUE(Render().empty());
    // The mode is static and would otherwise stay on for the tests that follow.
    FcDeveloperMode::Enable(false);
}

TEST_F(WindowAvatarTest, APlacementTakesTheFramesPixelsOntoAPlane) {
    FcWindowFrameSim* frame = manager->Frame(0);
    // The points are where the frame's origin, its right end and its lower end go. Pixel (320,
    // 480) is half of 640 across, so z is 3 + 8 / 2 = 7, and all the way down, so x is 7.
    frame->SetPlacement({1, 2, 3}, {1, 2, 11}, {7, 2, 3});
    EXPECT_TRUE(IsNear(FcVector(320, 480, 0) * frame->WindowFrameAvatar()->LocalTransform(), {7, 2, 7}));
}

}  // namespace
