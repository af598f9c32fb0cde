#include <gtest/gtest.h>

#include "platform/query/AnswerBudget.h"

namespace {

constexpr uint32_t kBurst = FcAnswerBudget::kAddressBurst;
constexpr uint32_t kRate = FcAnswerBudget::kAddressBytesPerSecond;

// The clock wraps round during each.
constexpr uint32_t kStart = UINT32_MAX - 500;

TEST(AnswerBudgetTest, AnAddressHasItsBurstAtOnceAndThenItsRateWhateverTheOthersDo) {
    FcAnswerBudget budget;
    EXPECT_TRUE(budget.Spend(1, kBurst, kStart));
    EXPECT_FALSE(budget.Spend(1, 1, kStart));
    EXPECT_TRUE(budget.Spend(2, kBurst, kStart));

    EXPECT_FALSE(budget.Spend(1, kRate, kStart + 999));
    EXPECT_TRUE(budget.Spend(1, kRate, kStart + 1000));
    EXPECT_FALSE(budget.Spend(1, 1, kStart + 1000));
}

TEST(AnswerBudgetTest, AnAnswerLongerThanTheBurstTakesAFullAllowanceAndIsPaidForAfterwards) {
    FcAnswerBudget budget;
    EXPECT_TRUE(budget.Spend(1, 3 * kBurst, kStart));
    // Until what is owed has come back, and one byte more.
    const uint32_t owed_for = (2 * kBurst + 1) * 1000 / kRate;
    EXPECT_FALSE(budget.Spend(1, 1, kStart + owed_for));
    EXPECT_TRUE(budget.Spend(1, 1, kStart + owed_for + 5));
}

TEST(AnswerBudgetTest, ManyAddressesTogetherHaveNoMoreThanTheTotal) {
    FcAnswerBudget budget;
    uint32_t spent = 0;
    for (uint32_t address = 1; address <= 100; ++address)
        spent += budget.Spend(address, kBurst, kStart) ? kBurst : 0;
    EXPECT_EQ(spent, FcAnswerBudget::kTotalBurst);
    // Refused by the total, an address has spent nothing of its own.
    EXPECT_TRUE(budget.Spend(100, 1, kStart + 1000));
}

TEST(AnswerBudgetTest, AnAddressBeyondTheTableIsAnsweredOnceAnotherIsAsGoodAsForgotten) {
    FcAnswerBudget budget;
    for (uint32_t address = 1; address <= FcAnswerBudget::kMaxAddresses; ++address)
        ASSERT_TRUE(budget.Spend(address, 1, kStart));
    EXPECT_FALSE(budget.Spend(0, 1, kStart + 1));
    EXPECT_TRUE(budget.Spend(1, 1, kStart + 1));

    // A byte comes back in two milliseconds, and with it room in the table.
    EXPECT_TRUE(budget.Spend(0, 1, kStart + 2));
}

}  // namespace
