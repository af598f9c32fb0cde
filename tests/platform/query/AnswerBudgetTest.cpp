#include <gtest/gtest.h>

#include "platform/query/AnswerBudget.h"

namespace {

constexpr uint32_t kFirst = FcAnswerBudget::kFirstAnswerBytes;
constexpr uint32_t kQuiet = FcAnswerBudget::kQuietMilliseconds;
constexpr uint32_t kQuery = 8;
constexpr uint32_t kAnswer = 301;

// The clock wraps round during each.
constexpr uint32_t kStart = UINT32_MAX - 500;

TEST(AnswerBudgetTest, AFloodFromOneAddressAtAnyRateGetsBackNoMoreThanItSentBeyondOneFirstAnswer) {
    // Queries a second, from a few more than a browser's to a flood's.
    for (const uint32_t per_second : {2u, 10u, 75u, 200u, 1000u}) {
        FcAnswerBudget budget;
        uint64_t sent = 0;
        uint64_t answered = 0;
        for (uint32_t query = 0; query < 60 * per_second; ++query) {
            sent += kQuery;
            if (budget.Spend(1, kQuery, kAnswer, kStart + query * 1000 / per_second))
                answered += kAnswer;
        }
        EXPECT_GT(answered, 0u) << per_second;
        EXPECT_LE(answered, sent + kFirst) << per_second;
    }
}

TEST(AnswerBudgetTest, ALoneQueryAndASearchThatAsksAgainAfterAPauseAreAnswered) {
    FcAnswerBudget budget;
    EXPECT_TRUE(budget.Spend(1, kQuery, kFirst, kStart));
    EXPECT_FALSE(budget.Spend(1, kQuery, kAnswer, kStart + kQuiet - 1));

    // A browser scans, asks each server that answered for its status at once, and starts again a second later.
    FcAnswerBudget browser;
    for (uint32_t second = 0; second < 120; ++second) {
        const uint32_t now = kStart + second * 1000;
        ASSERT_TRUE(browser.Spend(1, 10, 30, now)) << second;
        ASSERT_TRUE(browser.Spend(1, 13, kAnswer, now + 5)) << second;
    }
}

TEST(AnswerBudgetTest, ManyAddressesTogetherHaveNoMoreThanTheTotal) {
    FcAnswerBudget budget;
    uint32_t spent = 0;
    for (uint32_t address = 1; address <= 100; ++address)
        spent += budget.Spend(address, kQuery, kFirst, kStart) ? kFirst : 0;
    EXPECT_EQ(spent, FcAnswerBudget::kTotalBurst);
    // Refused by the total, an address has spent nothing of its own.
    EXPECT_TRUE(budget.Spend(100, kQuery, kFirst, kStart + 1000));
}

TEST(AnswerBudgetTest, AnAddressBeyondTheTableIsAnsweredOnceAnotherHasFallenQuiet) {
    FcAnswerBudget budget;
    for (uint32_t address = 1; address <= FcAnswerBudget::kMaxAddresses; ++address)
        ASSERT_TRUE(budget.Spend(address, kQuery, 1, kStart + (address == 1 ? 0 : 1)));
    EXPECT_FALSE(budget.Spend(0, kQuery, 1, kStart + kQuiet - 1));
    EXPECT_TRUE(budget.Spend(0, kQuery, 1, kStart + kQuiet)) << "the first address was quiet and forgotten";
    EXPECT_FALSE(budget.Spend(1, kQuery, 1, kStart + kQuiet)) << "and has no place until another is quiet";
}

}  // namespace
