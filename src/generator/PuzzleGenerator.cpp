// The generator's draws and the checks each draw must pass.
#include "generator/PuzzleGenerator.h"

#include "generator/GeneratorCatalogue.h"
#include "generator/GeneratorRandom.h"
#include "generator/GreedyPlay.h"
#include "generator/ShortestSolutions.h"
#include "core/Files.h"
#include "puzzle/Animal.h"
#include "puzzle/PuzzelManager.h"

#include <algorithm>
#include <map>
#include <memory>

namespace {

// Draws allowed before the generator gives up on the options.
constexpr int kMaxDraws = 4000;
// A drawn puzzle whose search goes beyond this is drawn again (generation stays quick).
constexpr uint64_t kMaxStates = 1500000;

struct DIFFICULTY_SHAPE {
    std::vector<int> Docks;
    std::vector<int> Seats;
    int nMostUnits;
    int nOptionalChance; // one draw in this many gets an optional unit; 0: never
};

DIFFICULTY_SHAPE ShapeOf(Difficulty difficulty)
{
    switch (difficulty) {
    case Difficulty::kEasy:
        return {{2}, {1, 2}, 5, 0};
    case Difficulty::kMedium:
        return {{2, 4}, {1, 2}, 7, 0};
    case Difficulty::kHard:
        return {{4, 6}, {1, 2, 2}, 8, 4};
    case Difficulty::kExpert:
        break;
    }
    return {{6}, {1, 2, 2}, 10, 3};
}

int PlacesOf(int docks) { return docks == 2 ? 8 : 10; }

template <class T>
const T& Pick(CGeneratorRandom& random, const std::vector<T>& from)
{
    return from[random.Below(static_cast<uint32_t>(from.size()))];
}

// One drawn puzzle: the layout counts and the units, all on the first dock.
struct DRAW {
    int nDocks = 2;
    int nSeats = 1;
    LEVEL_FILE Level;
    int nRequired = 0;
};

bool Draw(const GENERATE_OPTIONS& options, CGeneratorRandom& random, DRAW& draw)
{
    const DIFFICULTY_SHAPE shape = ShapeOf(options.difficulty);
    const CROSSING_WINDOW window = WindowOf(options.difficulty);
    draw.nDocks = options.nDocks ? options.nDocks : Pick(random, shape.Docks);
    draw.nSeats = options.nSeats ? options.nSeats : Pick(random, shape.Seats);
    const int rivers = draw.nDocks / 2;
    const bool optional = shape.nOptionalChance && random.Below(static_cast<uint32_t>(shape.nOptionalChance)) == 0;
    int units = options.nUnits;
    if (!units) {
        // Sizes whose fewest possible crossings leave room for the window: at or below its top,
        // and not so far below its bottom that back-carries could not close the gap.
        std::vector<int> sizes;
        for (int k = 2; k <= std::min(shape.nMostUnits, PlacesOf(draw.nDocks)); ++k) {
            const int required = k - (optional ? 1 : 0);
            const int least = TrivialCrossings(draw.nDocks, draw.nSeats, required);
            if (required >= 1 && (!window.nMost || least <= window.nMost) && least + 4 * rivers + 2 >= window.nLeast)
                sizes.push_back(k);
        }
        if (sizes.empty())
            return false;
        units = Pick(random, sizes);
    }
    const std::vector<std::string>& family = Pick(random, generator::TypeFamilies());
    std::vector<std::string> names;
    std::map<std::string, int> counts;
    for (int i = 0; i < units; ++i) {
        std::string name;
        if (optional && i == 0)
            name = Pick(random, generator::OptionalTypes());
        else
            do
                name = Pick(random, family);
            while (counts[name] >= 3 && counts.size() < family.size());
        ++counts[name];
        names.push_back(name);
    }
    draw.nRequired = units - (optional && units > 1 ? 1 : 0);
    if (optional && units == 1)
        names[0] = Pick(random, family);
    const std::vector<std::string> backdrops = generator::BackdropsFor(draw.nDocks, draw.nSeats);
    draw.Level = {};
    draw.Level.nVersion = 1000;
    draw.Level.strBackdrop = Pick(random, backdrops);
    for (size_t i = 0; i < names.size(); ++i)
        draw.Level.Records.push_back({generator::TypeFile(names[i]), 0, static_cast<int32_t>(i)});
    return true;
}

// The level with one unit of the record's type left out.
LEVEL_FILE Without(const LEVEL_FILE& file, size_t record)
{
    LEVEL_FILE less = file;
    less.Records.erase(less.Records.begin() + static_cast<std::ptrdiff_t>(record));
    return less;
}

// Whether the draw passes every check; fills the puzzle's answer when it does.
bool Passes(PuzzelManager& level, const GENERATE_OPTIONS& options, const DRAW& draw, GENERATED_PUZZLE& puzzle)
{
    // Every unit must be one the player can move, on a dock the boatman reaches.
    BuildLevel(level, draw.Level);
    if (static_cast<int>(level.m_Units.size()) != static_cast<int>(draw.Level.Records.size()) ||
        level.DockCount() != draw.nDocks || level.SeatCount() != draw.nSeats)
        return false;
    int required = 0;
    for (const CAnimal* unit : level.m_Units) {
        if (!unit->m_bSelectable)
            return false;
        required += unit->m_bRequired;
    }
    if (required != draw.nRequired || required == 0)
        return false;

    SOLVE_OPTIONS limits;
    limits.nMaxStates = kMaxStates;
    SOLVE_RESULT solved = SolveLevel(level, limits);
    if (!solved.bDecided || !solved.bSolvable || solved.bPlaces || !solved.bReplayWon || !InWindow(options.difficulty, solved.nCrossings))
        return false;
    // At least one crossing more than loads alone need: something must be carried back.
    if (solved.nCrossings <= TrivialCrossings(draw.nDocks, draw.nSeats, required))
        return false;

    BuildLevel(level, draw.Level);
    if (GreedyPlayWins(level))
        return false;

    // Every required unit matters: without it the answer changes, or the puzzle is trivial.
    std::map<std::string, size_t> lastOfType;
    for (size_t i = 0; i < draw.Level.Records.size(); ++i)
        lastOfType[draw.Level.Records[i].strTypeFile] = i;
    for (const auto& [type, record] : lastOfType) {
        LEVEL_FILE less = Without(draw.Level, record);
        BuildLevel(level, less);
        bool isRequired = false;
        int left = 0;
        for (const CAnimal* unit : level.m_Units)
            left += unit->m_bRequired;
        isRequired = left < required;
        if (!isRequired)
            continue;
        SOLVE_RESULT smaller = SolveLevel(level, limits);
        if (!smaller.bDecided)
            return false;
        const bool matters = !smaller.bSolvable || smaller.nCrossings != solved.nCrossings ||
                             smaller.nCrossings == TrivialCrossings(draw.nDocks, draw.nSeats, left);
        if (!matters)
            return false;
    }

    BuildLevel(level, draw.Level);
    SHORTEST_SOLUTIONS count = CountShortestSolutions(level, kMaxStates);
    if (!count.bCounted || count.nCrossings != solved.nCrossings || count.nSolutions == 0)
        return false;

    puzzle.Level = draw.Level;
    puzzle.nCrossings = solved.nCrossings;
    puzzle.nShortestSolutions = count.nSolutions;
    puzzle.Moves = solved.Moves;
    return true;
}

// Days since 1 March of year 0 in the proleptic Gregorian calendar.
int64_t DayNumber(int year, int month, int day)
{
    const int y = year - (month <= 2);
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - static_cast<int>(era * 400);
    const int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe;
}

} // namespace

CROSSING_WINDOW WindowOf(Difficulty difficulty)
{
    switch (difficulty) {
    case Difficulty::kEasy:
        return {5, 9};
    case Difficulty::kMedium:
        return {10, 15};
    case Difficulty::kHard:
        return {16, 22};
    case Difficulty::kExpert:
        break;
    }
    return {23, 0};
}

bool InWindow(Difficulty difficulty, int crossings)
{
    const CROSSING_WINDOW window = WindowOf(difficulty);
    return crossings >= window.nLeast && (!window.nMost || crossings <= window.nMost);
}

const char* DifficultyName(Difficulty difficulty)
{
    switch (difficulty) {
    case Difficulty::kEasy:
        return "easy";
    case Difficulty::kMedium:
        return "medium";
    case Difficulty::kHard:
        return "hard";
    case Difficulty::kExpert:
        break;
    }
    return "expert";
}

bool ParseDifficulty(const std::string& name, Difficulty& difficulty)
{
    for (Difficulty d : {Difficulty::kEasy, Difficulty::kMedium, Difficulty::kHard, Difficulty::kExpert})
        if (name == DifficultyName(d)) {
            difficulty = d;
            return true;
        }
    return false;
}

int TrivialCrossings(int docks, int seats, int requiredUnits)
{
    if (requiredUnits <= 0 || seats <= 0)
        return 0;
    return docks / 2 * (2 * ((requiredUnits + seats - 1) / seats) - 1);
}

std::string OptionsProblem(const GENERATE_OPTIONS& options)
{
    if (options.nDocks && options.nDocks != 2 && options.nDocks != 4 && options.nDocks != 6)
        return "the docks must be 2, 4 or 6";
    if (options.nSeats && (options.nSeats < 1 || options.nSeats > 3))
        return "the seats must be 1 to 3";
    // Three seats carry any group of the game's types that can be left apart, so a draw almost
    // never needs a crossing more than its loads: no window is met in reasonable time.
    if (options.nSeats == 3)
        return "three seats make no puzzle that needs a back-carry: choose 1 or 2 seats";
    if (options.nUnits && (options.nUnits < 1 || options.nUnits > (options.nDocks ? PlacesOf(options.nDocks) : 10)))
        return "the units must be 1 to " + std::to_string(options.nDocks ? PlacesOf(options.nDocks) : 10) + " (the places of the first dock)";
    if (options.nUnits > 8 && !options.nDocks && ShapeOf(options.difficulty).Docks == std::vector<int>{2})
        return "the units must be 1 to 8 on two docks";
    return "";
}

void BuildLevel(PuzzelManager& level, const LEVEL_FILE& file)
{
    level.Clear();
    level.SetBackdrop(file.strBackdrop.c_str());
    for (const LEVEL_RECORD& record : file.Records) {
        if (record.nDock < 0 || record.nDock >= level.DockCount() || record.nPlace < 0 ||
            record.nPlace >= std::min(level.PlacesPerDock(), kMaxPlaces))
            continue;
        CAnimal* unit = level.CreateUnit(record.strTypeFile.c_str(), record.nDock);
        if (unit && !level.m_Docks[record.nDock][record.nPlace])
            level.PlaceUnit(unit, record.nDock, record.nPlace);
    }
}

std::string GameFolderProblem()
{
    // Without the game's files every draw would fail: say which one is missing instead.
    std::vector<std::string> needed;
    for (const std::vector<std::string>& family : generator::TypeFamilies())
        for (const std::string& name : family)
            needed.push_back(generator::TypeFile(name));
    for (const std::string& name : generator::OptionalTypes())
        needed.push_back(generator::TypeFile(name));
    for (int docks : {2, 4, 6})
        for (int seats = 1; seats <= 3; ++seats)
            for (const std::string& backdrop : generator::BackdropsFor(docks, seats))
                needed.push_back(backdrop);
    for (const std::string& path : needed)
        if (!FileExists(path.c_str()))
            return "the game folder has no " + path;
    return "";
}

bool GeneratePuzzle(const GENERATE_OPTIONS& options, GENERATED_PUZZLE& puzzle, std::string& error)
{
    error = OptionsProblem(options);
    if (!error.empty())
        return false;
    error = GameFolderProblem();
    if (!error.empty())
        return false;
    std::unique_ptr<PuzzelManager> own;
    if (!PuzzelManager::Exists())
        own = std::make_unique<PuzzelManager>();
    PuzzelManager& level = *PuzzelManager::Get();
    // The seed and every option feed the numbers, so that changing any gives another puzzle.
    CGeneratorRandom random(options.nSeed ^ (uint64_t(static_cast<int>(options.difficulty)) << 56) ^
                            (uint64_t(options.nDocks) << 48) ^ (uint64_t(options.nSeats) << 44) ^ (uint64_t(options.nUnits) << 36));
    for (int i = 1; i <= kMaxDraws; ++i) {
        DRAW draw;
        if (!Draw(options, random, draw))
            continue;
        if (Passes(level, options, draw, puzzle)) {
            puzzle.nDraws = i;
            level.Clear();
            return true;
        }
    }
    level.Clear();
    error = std::string("no ") + DifficultyName(options.difficulty) + " puzzle passed the checks in " + std::to_string(kMaxDraws) +
            " draws; try other docks, seats or units";
    return false;
}

bool DailyOptions(int year, int month, int day, GENERATE_OPTIONS& options)
{
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > kDays[month - 1] + (month == 2 && leap))
        return false;
    // 1 March of year 0 was a Wednesday: weekday 0 is Monday.
    const int64_t days = DayNumber(year, month, day);
    const int weekday = static_cast<int>(((days + 2) % 7 + 7) % 7);
    options = {};
    options.difficulty = weekday >= 5 ? Difficulty::kHard : Difficulty::kMedium;
    CGeneratorRandom mix(static_cast<uint64_t>(year) * 10000 + static_cast<uint64_t>(month) * 100 + static_cast<uint64_t>(day));
    options.nSeed = mix.Next();
    return true;
}
