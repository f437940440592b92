// The stand-ins of the portability header give what the standard library's own pieces give.
#include "platform/engine/portability.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

TEST(Portability, BitCastKeepsEveryBit) {
    EXPECT_EQ(engine::bitCast<uint32_t>(1.0f), 0x3f800000u);
    EXPECT_EQ(engine::bitCast<uint32_t>(-0.0f), 0x80000000u);
    EXPECT_NE(engine::bitCast<uint32_t>(0.0f), engine::bitCast<uint32_t>(-0.0f));
}

// The printed stand-in reads back as the same number, and matches the library's shortest form for the
// amounts the game prints.
TEST(Portability, PrintedDecimalIsShortestAndReadsBack) {
    const double cases[] = {2.5,  0.1,    1.0 / 3, 10.25,  123456.5,
                            1e16, -7.125, 0.3,     5e-324, std::numeric_limits<double>::max()};
    for (double v : cases) {
        std::string printed = engine::shortestPrintedDecimal(v);
        EXPECT_EQ(std::strtod(printed.c_str(), nullptr), v) << printed;
        EXPECT_EQ(printed, engine::shortestDecimal(v)) << v;
    }
}

}  // namespace
