// Formatting numbers into string table texts: integer conversions take the values, nothing else
// reaches printf.
#include "core/NumberFormat.h"

#include <gtest/gtest.h>

namespace {

TEST(NumberFormat, IntegerConversionsTakeTheValuesInOrder)
{
    struct Case {
        const char* format;
        std::initializer_list<int> values;
        const char* expected;
    };
    const Case cases[] = {
        {"+%d", {150}, "+150"},
        {"+%d (x%d)", {150, 3}, "+150 (x3)"},
        {"%d:%02d", {4, 7}, "4:07"},
        {"100%% sure: %i", {5}, "100% sure: 5"},
        // Conversions that are not integers, or have no value left, stay as written.
        {"%s and %n %d", {9}, "%s and %n 9"},
        {"%d %d", {1}, "1 %d"},
        {"%123456789d", {1}, "%123456789d"},
        {"trailing %", {1}, "trailing %"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatNumbers(c.format, c.values), c.expected) << c.format;
    EXPECT_EQ(FormatNumbers(nullptr, {1}), "");
}

} // namespace
