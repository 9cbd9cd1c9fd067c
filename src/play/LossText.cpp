// The loss message's line naming the eater and its victim.
#include "play/LossText.h"

#include "core/StringTable.h"

#include <cstdio>
#include <cstring>
#include <iterator>

namespace {

// "%s ate %s." with the eater as a sentence's subject and the victim as its object.
constexpr int kLossFormat = 190;
// The types in this order: their names as subject from 1300 on, as object from 1320 on.
constexpr int kSubjects = 1300;
constexpr int kObjects = 1320;
constexpr const char* kTypes[] = {"Bull", "Cabbage", "Cat",  "Dog",   "Eggs",  "FAV",   "Fox",   "GUARD", "Grain",
                                  "Hay",  "Hen",     "Mouse", "Sheep", "Skunk", "Snake", "Tiger", "Wolf"};

int TypeIndex(const char* type)
{
    if (!type)
        return -1;
    for (size_t i = 0; i < std::size(kTypes); ++i)
        if (std::strcmp(kTypes[i], type) == 0)
            return static_cast<int>(i);
    return -1;
}

} // namespace

std::string LossText(const char* eaterType, const char* victimType)
{
    const int eater = TypeIndex(eaterType);
    const int victim = TypeIndex(victimType);
    if (eater < 0 || victim < 0)
        return {};
    char line[512];
    std::snprintf(line, sizeof(line), GetString(kLossFormat), GetString(kSubjects + eater),
                  GetString(kObjects + victim));
    return line;
}
