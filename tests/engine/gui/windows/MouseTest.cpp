/*
 * Checks how the pointer reports buttons and axes, and how the mouse draws its cursor. Input is
 * faked, and a frame has to run before the pointer sees a change. The mouse is a single shared
 * instance, while the last test builds a pointer of its own under an incomplete input scheme.
 */
#include "engine/gui/windows/Mouse.h"
#include "tests/support/GUI.h"

namespace {

class MouseTest : public GUITest {
protected:
    static FcMouse& Mouse() { return *FcMouse::Instance(); }
};

TEST_F(MouseTest, AButtonsChangeIsReadOnce) {
    FcPointer& pointer = Mouse().Pointer();
    input->Press(kMouseButton2);
    input->RunFrame();
    EXPECT_EQ(pointer.Button2(), FcPointer::kPressed);
    // Reading consumes the change: the first read gives kPressed and the next kHeld, though no
    // frame has run between them.
    EXPECT_EQ(pointer.Button2(), FcPointer::kHeld);
    EXPECT_EQ(pointer.Button3(), FcPointer::kUp);

    input->Release(kMouseButton2);
    input->RunFrame();
    EXPECT_EQ(pointer.Button2(), FcPointer::kReleased);
    EXPECT_EQ(pointer.Button2(), FcPointer::kUp);
}

TEST_F(MouseTest, TheCursorIsDrawnWithItsHotspotOnThePoint) {
    MoveTo(100, 50);
    // The sprite's corner is the pointer less the hotspot: 100 - 4 = 96 with the initial cursor,
    // and 50 - 2 = 48 with the one set below.
    EXPECT_EQ(Mouse().Cursor().Sprite()->X(), 96);
    Mouse().Cursor().Set("texture:/images/hand", {10, 2});
    RunFrames();
    EXPECT_EQ(Mouse().Cursor().Sprite()->Y(), 48);

    Mouse().Render();
    ASSERT_EQ(Draws().size(), 1u);
    EXPECT_EQ(Draws()[0].state.texture, "texture:/images/hand");
    EXPECT_TRUE(Draws()[0].state.address_pixels);
    // Pixel addressing is on for the cursor's draw only and is off again afterwards.
    EXPECT_FALSE(Engine().AddressPixels());

    // A cursor without a texture adds no draw, so the count stays at 1.
    Mouse().Cursor().Set("", {});
    Mouse().Render();
    EXPECT_EQ(Draws().size(), 1u);
}

TEST(PointerTest, ASchemeThatLacksACommandLeavesNothingRegistered) {
    // The device and the scheme are declared before the pointer, so they are destroyed after it.
    const ScopedDevice<FakeInputDevice> input;
    const ScopedInputScheme scheme("[PointerX]\nMouse, MouseAbsXAxis\n");
    FcPointer pointer;
    EXPECT_FALSE(pointer.Get());
    // Had PointerX stayed registered when Get failed, this movement would show up in XAxis.
    input->MoveMouseTo(5, 5);
    input->RunFrame();
    EXPECT_EQ(pointer.XAxis(), 0);
}

}  // namespace
