// Routes of the exchange's web site, and the cache of start pictures.
#include "ExchangeSite.h"

#include "LevelUpload.h"
#include "StartPicture.h"
#include "WebPages.h"
#include "platform/FileSystem.h"
#include "puzzle/BackdropFile.h"
#include "puzzle/PuzzleLayout.h"

#include <cstdio>

namespace exchange_server {

namespace {

// Pictures kept in memory; past this the oldest puzzles' pictures are made again when asked.
constexpr size_t kMaxCachedPictures = 2000;
// A page number above this counts as no page number at all: PageNumber gives 0 for it, and List
// answers "not found" without asking storage.
constexpr int64_t kMaxPageNumber = 100000;

void Html(HTTP_REPLY& res, int status, std::string html)
{
    res.nStatus = status;
    res.SetContent(std::move(html), "text/html; charset=utf-8");
}

// A positive decimal number of at most 18 digits, nothing else; 0 when the text is not one.
int64_t PositiveNumber(const std::string& text)
{
    // Refusing a leading '0' rules out "0" and padded forms such as "007", so each number has one
    // spelling. Capping at 18 digits keeps the value below 10^18, so the loop cannot overflow
    // int64_t. Example: "42" gives 4*10+2 = 42.
    if (text.empty() || text.size() > 18 || text[0] == '0')
        return 0;
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return 0;
        value = value * 10 + (c - '0');
    }
    return value;
}

// The value of "page=" in the query; 1 when there is none, 0 when it is not a page number.
int64_t PageNumber(const std::string& query)
{
    size_t start = 0;
    // The test is <= so that a pair after a trailing '&' is still looked at. Example:
    // "sort=a&page=3" checks "sort=a", moves start to 7, then reads "page=3" and gives 3. Only the
    // first "page=" counts, and an empty "page=" gives 0.
    while (start <= query.size()) {
        size_t end = query.find('&', start);
        if (end == std::string::npos)
            end = query.size();
        const std::string pair = query.substr(start, end - start);
        if (pair.compare(0, 5, "page=") == 0) {
            const int64_t page = PositiveNumber(pair.substr(5));
            return page <= kMaxPageNumber ? page : 0;
        }
        start = end + 1;
    }
    return 1;
}

void NotFound(HTTP_REPLY& res, const std::string& message)
{
    Html(res, 404, MessagePage("Not found", message));
}

} // namespace

CExchangeSite::CExchangeSite(IStorage& storage, std::string gameDir, int scoreRows)
    : m_Storage(storage), m_strGameDir(std::move(gameDir)), m_nScoreRows(scoreRows)
{
}

bool CExchangeSite::Serve(const HTTP_REQUEST& req, HTTP_REPLY& res)
{
    const std::string& path = req.strPath;
    // Paths are compared whole; the query string was split off into strQuery and only List reads
    // it.
    if (path == "/")
        List(ListOrder::Newest, req.strQuery, res);
    else if (path == "/best")
        List(ListOrder::BestRated, req.strQuery, res);
    else if (path == "/played")
        List(ListOrder::MostDownloaded, req.strQuery, res);
    else if (path == "/scores")
        Scores(res);
    else if (path.compare(0, 8, "/puzzle/") == 0) {
        // For "/puzzle/12/start.png" the slash after the id is at 10, so the id text is "12" and
        // rest is "/start.png". For "/puzzle/12" rest is empty, which asks for the puzzle's page.
        const size_t slash = path.find('/', 8);
        const int64_t id = PositiveNumber(path.substr(8, slash == std::string::npos ? std::string::npos : slash - 8));
        const std::string rest = slash == std::string::npos ? std::string() : path.substr(slash);
        // An id written with a leading zero, with a sign or with letters parses as 0 and gets a
        // 404.
        if (id <= 0)
            NotFound(res, "There is no such puzzle.");
        else
            Puzzle(id, rest, res);
    } else
        return false;
    return true;
}

void CExchangeSite::List(ListOrder order, const std::string& query, HTTP_REPLY& res)
{
    const int64_t page = PageNumber(query);
    if (page <= 0)
        return NotFound(res, "There is no such page of puzzles.");
    const int64_t total = m_Storage.CountPuzzles();
    // Rounds up. Per-page times two, plus one puzzle, gives 3 pages. An empty exchange still has
    // page 1, so "/" shows an empty list rather than a 404.
    const int64_t pages = total <= 0 ? 1 : (total + kPuzzlesPerWebPage - 1) / kPuzzlesPerWebPage;
    if (page > pages)
        return NotFound(res, "There is no such page of puzzles.");
    const auto entries =
        m_Storage.ListPuzzles(order, static_cast<int>((page - 1) * kPuzzlesPerWebPage), kPuzzlesPerWebPage);
    Html(res, 200, ListPage(order, page, total, entries));
}

void CExchangeSite::Puzzle(int64_t id, const std::string& rest, HTTP_REPLY& res)
{
    // Downloads read the raw stored data through FetchPuzzle and skip the detail lookup. They are
    // sent as an attachment named tidewick-<id>.puz.
    if (rest == "/download") {
        std::optional<std::string> data = m_Storage.FetchPuzzle(id);
        if (!data)
            return NotFound(res, "There is no puzzle " + std::to_string(id) + ".");
        res.nStatus = 200;
        res.SetContent(std::move(*data), "application/x-tidewick-puzzle");
        res.Headers.emplace_back("Content-Disposition",
                                 "attachment; filename=\"tidewick-" + std::to_string(id) + ".puz\"");
        return;
    }
    // Only an empty rest, "/download" or "/start.png" name a page of a puzzle.
    if (!rest.empty() && rest != "/start.png")
        return NotFound(res, "The puzzle has no such page.");
    std::optional<PUZZLE_DETAIL> puzzle = m_Storage.FindPuzzle(id);
    if (!puzzle)
        return NotFound(res, "There is no puzzle " + std::to_string(id) + ".");
    if (rest == "/start.png") {
        std::string picture = StartPicture(*puzzle);
        if (picture.empty())
            return NotFound(res, "This puzzle has no picture.");
        res.nStatus = 200;
        res.SetContent(std::move(picture), "image/png");
        res.Headers.emplace_back("Cache-Control", "public, max-age=86400");
        return;
    }
    // Unit kinds are listed only when the stored data passes CheckUploadedLevel; otherwise the
    // page still renders, with an empty list.
    const LEVEL_CHECK level = CheckUploadedLevel(puzzle->strData, nullptr);
    Html(res, 200, PuzzlePage(*puzzle, level.bOk ? UnitKinds(level.Level) : std::vector<UNIT_KIND>()));
}

void CExchangeSite::Scores(HTTP_REPLY& res)
{
    // Two tables, for "classic" and "combo", each of at most m_nScoreRows rows.
    Html(res, 200, ScoresPage(m_Storage.TopScores("classic", m_nScoreRows), m_Storage.TopScores("combo", m_nScoreRows)));
}

std::string CExchangeSite::StartPicture(const PUZZLE_DETAIL& puzzle)
{
    {
        // The lock covers only the lookup, so drawing runs unlocked. Two requests for the same
        // uncached puzzle may both draw; the second emplace leaves the first entry in place, and
        // each caller returns its own PNG.
        std::lock_guard lock(m_CacheMutex);
        auto found = m_Pictures.find(puzzle.Entry.nId);
        if (found != m_Pictures.end())
            return found->second;
    }
    const LEVEL_CHECK level = CheckUploadedLevel(puzzle.strData, nullptr);
    // An empty string makes Puzzle answer "no picture". Failures are not cached, so they are
    // retried on each request.
    if (!level.bOk)
        return {};
    std::string png = EncodePng(DrawStartPicture(level.Level, BackdropLayout(level.Level.strBackdrop)));
    std::lock_guard lock(m_CacheMutex);
    // One entry is removed before adding, so the cache never grows past kMaxCachedPictures.
    if (m_Pictures.size() >= kMaxCachedPictures)
        m_Pictures.erase(m_Pictures.begin());
    m_Pictures.emplace(puzzle.Entry.nId, png);
    return png;
}

int CExchangeSite::BackdropLayout(const std::string& backdrop) const
{
    // The layout number is the backdrop file's first field; a file that cannot be read gives
    // the first layout, as the game's own reading does.
    const std::string native = plat::ResolveExisting(m_strGameDir, plat::ToNativePath(backdrop));
    int layout = 0;
    if (FILE* file = std::fopen(native.c_str(), "rb")) {
        unsigned char head[4];
        // A file shorter than four bytes, or a value outside 0 to kLayoutCount-1, leaves layout 0.
        // The file is closed whichever way the read goes.
        if (std::fread(head, 1, sizeof(head), file) == sizeof(head)) {
            const int32_t value = GetInt32(head);
            if (value >= 0 && value < kLayoutCount)
                layout = value;
        }
        std::fclose(file);
    }
    return layout;
}

} // namespace exchange_server
