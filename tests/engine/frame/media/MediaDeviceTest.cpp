/*
 * Holds the CD audio and movie device interfaces to their rules, with fake devices that record the
 * viewport and volume they are given.
 */
#include <gtest/gtest.h>

#include "engine/utils/object/Value.h"
#include "tests/support/FakeMediaDevices.h"
#include "tests/support/Graphics.h"

namespace {

TEST(MediaDevice, EachInterfaceKeepsOnlyItsOwnKind) {
    EXPECT_FALSE(FiCDAudioDevice::Create("FakeMovieDevice"));
    EXPECT_FALSE(FiMovieDevice::Create("FakeCDAudioDevice"));
    EXPECT_TRUE(FiCDAudioDevice::Create("FakeCDAudioDevice"));
    EXPECT_NE(FiCDAudioDevice::Instance(), nullptr);
    // No ScopedDevice owns this one, so the test removes it itself.
    FiCDAudioDevice::Destroy();
    EXPECT_EQ(FiCDAudioDevice::Instance(), nullptr);
}

TEST(MediaDevice, MovieHasASizeOnlyWhileItPlays) {
    const ScopedDevice<FakeMovieDevice> movies;
    movies->FitViewport(10, 20);
    EXPECT_EQ(movies->viewport, FcRect(10, 20, 10, 20));
    movies->Play("intro", false, false);
    movies->FitViewport(10, 20);
    // The playing film adds its 320 by 200 to the origin: 10 + 320 = 330 and 20 + 200 = 220.
    EXPECT_EQ(movies->viewport, FcRect(10, 20, 330, 220));
}

TEST(MediaDevice, FullScreenMovieFillsTheCurrentViewport) {
    const ScopedGraphics graphics;
    const ScopedDevice<FakeMovieDevice> movies;
    // SetViewport takes a position and a size, while FcRect holds edges: 20 + 600 = 620 and 60 +
    // 360 = 420.
    FcGraphicsEngine::Instance().SetViewport({20, 60, 600, 360}, false);
    movies->FullScreenViewport();
    EXPECT_EQ(movies->viewport, FcRect(20, 60, 620, 420));
}

TEST(MediaDevice, MovieVolumeReachesTheDeviceAtOnce) {
    const ScopedDevice<FakeMovieDevice> movies;
    movies->SetProperty("volume", FcValue(0.25f));
    EXPECT_EQ(movies->applied_volume, 0.25f);
    movies->SetVolume(1);
    EXPECT_EQ(movies->applied_volume, 1);
    EXPECT_EQ(FiMovieDevice::Volume(), 1);
}

}  // namespace
