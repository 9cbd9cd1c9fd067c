// The exchange's web pages as HTML, built from what the database holds: the puzzle lists, one
// puzzle's page and the high scores. No script; every text passes through HtmlEscape.
#pragma once

#include "StartPicture.h"
#include "Storage.h"

#include <cstdint>
#include <string>
#include <vector>

namespace exchange_server {

constexpr int kPuzzlesPerWebPage = 20;

// The list's address ("/", "/best", "/played") and, past the first, its page number.
std::string ListAddress(ListOrder order, int64_t page);
// A list page: page counts from 1, total is the number of puzzles stored.
std::string ListPage(ListOrder order, int64_t page, int64_t total, const std::vector<PUZZLE_ENTRY>& entries);
// A puzzle's page; kinds empty when its level file could not be read.
std::string PuzzlePage(const PUZZLE_DETAIL& puzzle, const std::vector<UNIT_KIND>& kinds);
std::string ScoresPage(const std::vector<SCORE_ENTRY>& classic, const std::vector<SCORE_ENTRY>& combo);
// A page that says what went wrong (no such page, no such puzzle, the database is away).
std::string MessagePage(const std::string& title, const std::string& message);
// The rating as the pages write it: "4.3 of 5 (12 ratings)", or that there is none yet.
std::string RatingText(int64_t sum, int64_t count);

} // namespace exchange_server
