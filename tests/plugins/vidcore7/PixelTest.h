#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "engine/graphics/renderer/GraphicsEngine.h"
#include "tests/plugins/vidcore7/Screen.h"
#include "tests/plugins/vidcore7/Settings.h"
#include "tests/plugins/vidcore7/Shapes.h"

/// Pixels as 0xRRGGBB, from the top row down.
struct Picture {
    uint32_t At(uint32_t x, uint32_t y) const { return pixels.at(y * width + x); }
    uint32_t Middle() const { return At(width / 2, uint32_t(pixels.size()) / width / 2); }
    uint32_t Count(uint32_t colour) const;
    /// The pixels that are not black, as "left,top to right,bottom: count" with both corners included.
    std::string Covered() const;

    bool operator==(const Picture&) const = default;

    uint32_t width = 0;
    std::vector<uint32_t> pixels;
};

/// Matches a pixel whose channels are each within 2 of those given.
testing::Matcher<uint32_t> IsAbout(uint32_t colour);

/// Draws with OpenGL into an off-screen window of 64 by 64 unless told otherwise, and reads the pixels back.
class PixelTest : public testing::Test, protected FcRenderTypes, protected ScopedSettings {
protected:
    static constexpr int32_t kSide = 64;

    explicit PixelTest(int32_t width = kSide, int32_t height = kSide)
        : m_screen("fcGraphicsDeviceD3D", width, height, ScopedScreen::Kind::OffScreen) {}

    void SetUp() override { ASSERT_TRUE(m_screen.IsRunning()); }
    void TearDown() override;

    static FcGraphicsEngine& Engine() { return FcGraphicsEngine::Instance(); }
    static fcGraphicsDeviceD3D& Device() { return *g_p_gd; }

    /// Runs one frame, and answers what it left in the back buffer.
    static Picture Frame(const std::function<void()>& draw);
    static Picture FrameOf(FiSurface& surface);
    static void Draw(FiSurface& surface);

    /// A camera at the origin that sees as far to each side as it sees ahead.
    static void LookAhead() { Engine().SetPinholeCamera({}, FcVector::AxisZ(), FcVector::AxisY(), kHalfPi); }
    static void UseLight(const sLight& light);
    /// A white light that shines the way the camera looks.
    static void UseHeadLight() { UseLight({.m_type = LT_Distant, .m_direction = FcVector::AxisZ()}); }

    ScopedScreen m_screen;
};
