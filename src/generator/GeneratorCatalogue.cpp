// The game's backdrops and unit types as the generator draws them.
#include "generator/GeneratorCatalogue.h"

#include <cstdio>

namespace generator {

std::vector<std::string> BackdropsFor(int docks, int seats)
{
    // Backdrop files name the pieces of land (docks / 2 + 1) and the boat's seats.
    static const char* const kMoods[3][3][2] = {
        {{"autumn", "meadow"}, {"dusk", "meadow"}, {"autumn", "winter"}},
        {{"meadow", "winter"}, {"autumn", "meadow"}, {"dusk", "meadow"}},
        {{"autumn", "dusk"}, {"meadow", "winter"}, {"dusk", "meadow"}},
    };
    // Any dock count other than 2, 4 or 6, or a seat count outside 1 to 3, gives an empty list.
    if ((docks != 2 && docks != 4 && docks != 6) || seats < 1 || seats > 3)
        return {};
    // E.g. 4 docks and 2 seats give 3 lands and kMoods[1][1], so the paths are
    // doc3_bot2_autumn.bkf and doc3_bot2_meadow.bkf.
    const int lands = docks / 2 + 1;
    std::vector<std::string> paths;
    for (const char* mood : kMoods[lands - 2][seats - 1]) {
        char path[64];
        std::snprintf(path, sizeof path, "Background\\doc%d_bot%d_%s.bkf", lands, seats, mood);
        paths.emplace_back(path);
    }
    return paths;
}

const std::vector<std::vector<std::string>>& TypeFamilies()
{
    // The families are built once, on the first call, and every caller gets a reference to the
    // same vector.
    static const std::vector<std::vector<std::string>> families = {
        {"Wolf", "Sheep", "Cabbage", "Hay", "Hen", "Grain"},
        {"Wolf", "Bull", "Sheep", "Hay", "Cabbage"},
        {"Fox", "Hen", "Grain", "Mouse", "Skunk", "Eggs"},
        {"Cat", "Dog", "Mouse", "Grain", "Snake", "Eggs"},
        {"Fox", "Hen", "Grain", "Wolf", "Sheep", "Hay"},
        {"Tiger", "Bull", "Hay", "Dog", "Cat", "Mouse", "Grain"},
        {"Snake", "Mouse", "Eggs", "Skunk", "Cat", "Hen", "Grain"},
    };
    return families;
}

const std::vector<std::string>& OptionalTypes()
{
    // Built once on the first call and shared by reference, like the families.
    static const std::vector<std::string> types = {"GUARD", "FAV"};
    return types;
}

std::string TypeFile(const std::string& name)
{
    // E.g. "Wolf" gives "Template\\Wolf.puzz".
    return "Template\\" + name + ".puzz";
}

} // namespace generator
