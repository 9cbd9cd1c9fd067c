// The loss message's line: the eater and its victim named from the string table by unit type.
#include "core/StringTable.h"
#include "play/LossText.h"

#include <gtest/gtest.h>

TEST(LossTextTest, TheEaterAndTheVictimAreNamedByTheirTypes)
{
    StringTable::Instance().Clear();
    StringTable::Instance().Parse("190 \"%s ate %s.\"\n1306 \"The fox\"\n1330 \"the hen\"\n1316 \"The wolf\"\n"
                                  "1332 \"the sheep\"\n1300 \"The bull\"\n1336 \"the wolf\"\n");
    struct Case {
        const char* eater;
        const char* victim;
        const char* expected;
    } cases[] = {
        {"Fox", "Hen", "The fox ate the hen."},
        {"Wolf", "Sheep", "The wolf ate the sheep."},
        // The first and the last type of the table.
        {"Bull", "Wolf", "The bull ate the wolf."},
        // A type of the puzzle's own, a name in another case, or none: no line.
        {"Dragon", "Hen", ""},
        {"fox", "Hen", ""},
        {"Fox", nullptr, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LossText(c.eater, c.victim), c.expected) << c.eater;
    StringTable::Instance().Clear();
}
