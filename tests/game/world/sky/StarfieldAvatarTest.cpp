/*
 * Checks how the starfield builds its stars from class-wide settings and how it draws them as the
 * view turns. Stars are made in OnPropertiesChanged, so a changed setting shows only after another
 * call. Rendering compares the view with that of the frame before: a still view gives points, a
 * small turn streaks, and a large turn nothing. The order of Look and Frame calls within a test
 * therefore decides what is drawn.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/utils/maths/Random.h"
#include "game/world/sky/StarfieldAvatar.h"
#include "tests/support/Graphics.h"

namespace {

/// A starfield at the centre of a view of 640 by 480, looking along z. The class settings are put back afterwards.
class StarfieldTest : public GraphicsTest {
protected:
    StarfieldTest() {
        icStarfieldAvatar::m_bright_star_count = 500;
        icStarfieldAvatar::m_dim_star_count = 3000;
        icStarfieldAvatar::m_high_quality = true;
        Look({0, 0, 1});
    }
    ~StarfieldTest() override {
        icStarfieldAvatar::m_bright_star_count = m_bright;
        icStarfieldAvatar::m_dim_star_count = m_dim;
        icStarfieldAvatar::m_high_quality = m_high_quality;
    }

    static void Look(const FcVector& direction) {
        Engine().SetPinholeCamera({0, 0, 0}, direction, FcVector::AxisY(), 1.2f);
        Engine().SetClipPlanes(0.1f, 1000);
    }
    std::unique_ptr<icStarfieldAvatar> Make() {
        auto starfield = std::make_unique<icStarfieldAvatar>();
        // The stars are built here, from whatever the class settings hold at this moment.
        starfield->OnPropertiesChanged();
        return starfield;
    }
    void Frame(icStarfieldAvatar& starfield) {
        Engine().SetIdentityTransform();
        starfield.Render(Engine());
    }

private:
    // These initialisers run before the constructor's body, so they catch the settings as they
    // were before the fixture overwrites them.
    int32_t m_bright = icStarfieldAvatar::m_bright_star_count;
    int32_t m_dim = icStarfieldAvatar::m_dim_star_count;
    bool m_high_quality = icStarfieldAvatar::m_high_quality;
};

TEST_F(StarfieldTest, StarsAreMadeFromTheClassSettings) {
    const auto starfield = Make();
    EXPECT_EQ(starfield->BucketCount(), 111u);
    EXPECT_EQ(starfield->DimStarCount(), 3000u);
    EXPECT_EQ(starfield->BrightStarCount(), 500u);

    // Low quality makes no dim stars, but keeps the player's count for later.
    icStarfieldAvatar::m_high_quality = false;
    starfield->OnPropertiesChanged();
    EXPECT_EQ(starfield->DimStarCount(), 0u);
    EXPECT_EQ(icStarfieldAvatar::m_dim_star_count, 3000);

    // A negative count is corrected in the class setting itself, not just in this starfield.
    icStarfieldAvatar::m_bright_star_count = -4;
    starfield->OnPropertiesChanged();
    EXPECT_EQ(icStarfieldAvatar::m_bright_star_count, 0);
    EXPECT_EQ(starfield->BrightStarCount(), 0u);
}

TEST_F(StarfieldTest, TheSeedFixesTheSkyAndRestartsTheSharedSequence) {
    const auto first = Make();
    // Building a starfield reseeds the shared generator and uses a fixed number of draws. The
    // first number drawn after each build is therefore the same, which the second build below
    // confirms.
    const int32_t after_first = FnRandom::Draw();
    const auto second = Make();
    EXPECT_EQ(FnRandom::Draw(), after_first);
    const std::unique_ptr<FcObject> copy = first->Clone();
    auto* cloned = FCast<icStarfieldAvatar>(copy.get());
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(cloned->DimStarCount(), first->DimStarCount());
}

TEST_F(StarfieldTest, AStillViewDrawsPointsAndTheDimStars) {
    const auto starfield = Make();
    Frame(*starfield);
    EXPECT_GT(starfield->PointCount(), 0u);
    EXPECT_EQ(starfield->StreakCount(), 0u);
    // Every star in view is at full brightness: 0.65 x (1 - 0.15).
    EXPECT_NEAR(starfield->DimStarVisibility(), 0.5525f, 1e-5f);
    EXPECT_GT(starfield->DimBucketsDrawn(), 0u);
    EXPECT_LT(starfield->DimBucketsDrawn(), starfield->BucketCount());

    // The first frame has no earlier view to compare with. The second has one, and as it is the
    // same view there are still no streaks.
    Frame(*starfield);
    EXPECT_EQ(starfield->StreakCount(), 0u);
}

TEST_F(StarfieldTest, TurningDrawsStreaksAndFastTurningHidesTheStars) {
    const auto starfield = Make();
    Frame(*starfield);
    // This turns the view by about 1.7 degrees, enough for streaks and slightly dimmed stars.
    Look(FcVector(0.03f, 0, 1).Normalised());
    Frame(*starfield);
    EXPECT_GT(starfield->StreakCount(), 0u);
    EXPECT_LT(starfield->DimStarVisibility(), 0.5525f);

    // From the last view this is a turn of about 29 degrees in one frame, and nothing is drawn.
    Look(FcVector(0.6f, 0, 1).Normalised());
    Frame(*starfield);
    EXPECT_EQ(starfield->StreakCount() + starfield->PointCount(), 0u);
    EXPECT_EQ(starfield->DimStarVisibility(), 0);
    EXPECT_EQ(starfield->DimBucketsDrawn(), 0u);
}

TEST_F(StarfieldTest, StreakBrightnessFallsWithDistanceAndRefusesNonsense) {
    const auto& table = icStarfieldAvatar::StreakTable();
    EXPECT_FLOAT_EQ(table[0], 1.0f);
    EXPECT_NEAR(table[1599], 0.0f, 0.01f);
    EXPECT_GT(table[1], table[400]);
    struct {
        float d2, brightness;
    } const cases[] = {{0, 1}, {1600, 0}, {1e30f, 0}, {std::numeric_limits<float>::quiet_NaN(), 0}, {-0.0f, 1}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(icStarfieldAvatar::StreakBrightness(c.d2), c.brightness) << c.d2;
    // With no stars in view the result is 0, not the outcome of dividing by zero.
    EXPECT_FLOAT_EQ(icStarfieldAvatar::DimStarVisibility(0, 0), 0);
    EXPECT_FLOAT_EQ(icStarfieldAvatar::DimStarVisibility(10, 10), 0.5525f);
}

}  // namespace
