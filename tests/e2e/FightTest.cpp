#include <gmock/gmock.h>

#include "tests/e2e/Game.h"
#include "tests/support/Files.h"

namespace {

using namespace screens;

class FightTest : public GameTest {};

TEST_F(FightTest, ANewGameShowsTheHUDTheSunAPlanetAndTheStars) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Fly());
    EXPECT_TRUE(
        Sees([](const Picture& screen) { return ShowsFlight(screen) && ShowsSun(screen) && ShowsPlanet(screen); }));
}

}  // namespace
