// The one money format: a dollar sign and thousands apart.
#include "state/money.h"

#include <gtest/gtest.h>

#include <climits>

// Checks the text of money amounts at the points where the grouping changes, such as 999 to 1,000,
// and that cashLabel puts "Cash " before the same format.
TEST(Money, EveryAmountIsWrittenTheSameWay) {
    // A negative amount has its minus sign before the dollar sign: -50 gives "-$50".
    const std::pair<long long, const char*> cases[] = {{0, "$0"},
                                                       {40, "$40"},
                                                       {999, "$999"},
                                                       {1000, "$1,000"},
                                                       {25000, "$25,000"},
                                                       {1234567, "$1,234,567"},
                                                       {INT_MAX, "$2,147,483,647"},
                                                       {-50, "-$50"}};
    for (const auto& [amount, text] : cases) EXPECT_EQ(state::money(amount), text) << amount;
    EXPECT_EQ(state::cashLabel(12500), "Cash $12,500");
}
