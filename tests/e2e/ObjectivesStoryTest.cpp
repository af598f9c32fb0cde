// The act as a player meets it by keys: its objectives on their page.

#include <gmock/gmock.h>

#include "tests/e2e/Game.h"

namespace {

using ObjectivesStoryTest = GameTest;

TEST_F(ObjectivesStoryTest, TheObjectivesPageListsWhatTheActAsks) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Fly());
    const Lettering objective = Page("Destroy the two raiders");
    const Lettering incomplete = Page("INCOMPLETE");
    constexpr int kLooksPerPress = 60;
    ASSERT_TRUE(PressUntil(
        "semicolon", [&](const Picture& screen) { return objective.IsIn(screen) && incomplete.IsIn(screen); },
        kLooksPerPress));
}

}  // namespace
