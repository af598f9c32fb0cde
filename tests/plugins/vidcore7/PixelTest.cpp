/*
 * Draws frames through the engine and reads the back buffer into a Picture, row by row. Frame puts
 * the caller's drawing between BeginFrame and EndFrame and reads only after both, so Draw belongs
 * inside its callback, as in FrameOf. TearDown also fails a test whose drawing raised an OpenGL
 * error.
 */
#include "tests/plugins/vidcore7/PixelTest.h"

uint32_t Picture::Count(uint32_t colour) const {
    return uint32_t(std::ranges::count(pixels, colour));
}

std::string Picture::Covered() const {
    uint32_t left = UINT32_MAX, top = UINT32_MAX, right = 0, bottom = 0;
    for (uint32_t i = 0; i < pixels.size(); ++i) {
        if (pixels[i] == 0)
            continue;
        left = std::min(left, i % width);
        right = std::max(right, i % width);
        top = std::min(top, i / width);
        // Rows are visited from the top down, so the latest pixel found is the lowest and needs no
        // max.
        bottom = i / width;
    }
    const auto count = uint32_t(pixels.size()) - Count(0);
    return count ? FcString::Formatted("%u,%u to %u,%u: %u", left, top, right, bottom, count).CString() : "nothing";
}

namespace {

MATCHER_P(IsNearColour, colour, FcString::Formatted("is about %06X", colour).CString()) {
    *result_listener << FcString::Formatted("which is %06X", arg).CString();
    // Each channel is widened to int first, as an unsigned difference would wrap below zero.
    return std::ranges::all_of(std::array{0, 8, 16}, [&](int shift) {
        return std::abs(int(arg >> shift & 0xFF) - int(colour >> shift & 0xFF)) <= 2;
    });
}

}  // namespace

testing::Matcher<uint32_t> IsAbout(uint32_t colour) {
    return IsNearColour(colour);
}

void PixelTest::TearDown() {
    if (m_screen.IsRunning()) {
        EXPECT_TRUE(ScopedScreen::Finish());
    }
}

Picture PixelTest::Frame(const std::function<void()>& draw) {
    Engine().BeginFrame();
    draw();
    Engine().EndFrame();
    Picture picture{Device().Width()};
    g_p_back_buffer->ReadPixels(picture.pixels);
    return picture;
}

Picture PixelTest::FrameOf(FiSurface& surface) {
    return Frame([&] { Draw(surface); });
}

void PixelTest::Draw(FiSurface& surface) {
    FiSurface* const batch[] = {&surface};
    Engine().RenderSurfaces(batch, 1);
}

void PixelTest::UseLight(const sLight& light) {
    Engine().ClearLights();
    Engine().AddLight(light);
    Engine().ActivateLights(false);
}
