/*
 * Replaces the global allocation operators with counting ones and checks that repeated drawing
 * allocates nothing. Each test draws once to let buffers and caches reach their size, then draws
 * the same again and compares the count. The device's recording is switched off for the measured
 * part, because keeping a record takes memory of its own.
 */
#include <cstdlib>
#include <new>

#include <gtest/gtest.h>

#include "engine/graphics/font/Font.h"
#include "engine/graphics/nodes/DetailLevelNode.h"
#include "engine/graphics/nodes/DetailSwitchNode.h"
#include "engine/graphics/nodes/LightNode.h"
#include "tests/support/Scenes.h"

// This replaces the allocator of the whole test program, so it stands back where the sanitizer has its own.
#ifndef __SANITIZE_ADDRESS__

namespace {

size_t allocation_count = 0;

}  // namespace

// Replacements must stand in the global namespace, hence the break in the unnamed one. The default
// array forms call these too, so they are counted as well.
void* operator new(size_t size) {
    ++allocation_count;
    // malloc(0) may return null, which would look like a failure here, so at least one byte is
    // requested.
    if (void* block = std::malloc(std::max<size_t>(size, 1)))
        return block;
    throw std::bad_alloc();
}

void operator delete(void* block) noexcept {
    std::free(block);
}

// The sized form needs replacing along with the plain one, so that blocks from malloc go back to
// free whichever the compiler calls.
void operator delete(void* block, size_t) noexcept {
    std::free(block);
}

namespace {

using SteadyFrameTest = SceneTest;

TEST_F(SteadyFrameTest, AllocatesNothing) {
    FcEnvelope steady;
    steady.AddKeyframe(0, 1, false);
    Add<FcLightNode>().SetIntensity(steady);
    const FcModelWriter hull = Cube({.name = "<glow channel=pulse1>", .glow = {.texture = "lamps"}});
    for (const float distance : {10, 20, 400})
        AddModel("hull", hull, {}, &Add<FcDetailLevelNode>({}, &Add<FcDetailSwitchNode>({0, 0, distance})));
    RenderFrames();
    ASSERT_EQ(Draws().size(), 3u);
    // Without this, a count that never moves would pass the test even if the operators were not in
    // use.
    ASSERT_GT(allocation_count, 0u);

    Device().recording = false;
    const size_t before = allocation_count;
    RenderFrames(3);
    EXPECT_EQ(allocation_count, before);
}

TEST_F(SteadyFrameTest, LinesShapesAndTextAllocateNothing) {
    WriteFile("fonts/test.zrf", TestFont().Bytes());
    const FcFont* font = Resources().Load<FcFont>("font:/fonts/test");
    // The string is made outside the lambda so that its own memory is not charged to the drawing.
    const FcString text = "Range 1200 m";
    const auto draw_overlay = [&] {
        Engine().Push(FcGraphicsEngine::kStateAll);
        Engine().SetPixelCamera();
        Engine().SetLineFadeWidth(1);
        Engine().DrawEllipse(100, 100, 80, 40, 0, kPi);
        Engine().DrawFilledCircle(100, 100, 50);
        Engine().DrawText({0, 0}, text, font, FcGraphicsEngine::AL_Centre);
        Engine().Pop();
    };
    Device().recording = false;
    draw_overlay();

    const size_t before = allocation_count;
    draw_overlay();
    EXPECT_EQ(allocation_count, before);
}

}  // namespace

#endif
