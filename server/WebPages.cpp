// HTML of the exchange's web pages, with one style sheet inlined in each page.
#include "WebPages.h"

#include "HtmlText.h"

#include <cstdio>

namespace exchange_server {

namespace {

// Lists cut descriptions to 160 bytes; the puzzle page shows them whole.
constexpr size_t kListDescriptionBytes = 160;

// The .mark classes give the unit shapes from ShapeName. pixelated keeps the small picture sharp
// when it is stretched to the full width.
constexpr const char* kStyle = R"CSS(
*{box-sizing:border-box}
body{margin:0;font-family:"DejaVu Sans",sans-serif;font-size:16px;line-height:1.45;color:#1d2a33;background:#eef4f7}
header{background:#1f5f8b;color:#fff;padding:.6rem 1rem}
header a{color:#fff;text-decoration:none}
.site{font-weight:bold;font-size:1.15rem;display:block;margin-bottom:.3rem}
nav{display:flex;flex-wrap:wrap;gap:.3rem .9rem}
nav a{padding:.1rem 0;border-bottom:2px solid transparent}
nav a[aria-current]{border-bottom-color:#ffd166}
main{max-width:50rem;margin:0 auto;padding:1rem}
h1{font-size:1.35rem;margin:.2rem 0 .8rem;overflow-wrap:anywhere}
.puzzles{list-style:none;margin:0;padding:0}
.puzzles li{background:#fff;border-radius:6px;padding:.6rem .8rem;margin-bottom:.6rem;box-shadow:0 1px 2px #0002}
.puzzles a{font-weight:bold;color:#1f5f8b}
.text{overflow-wrap:anywhere;white-space:pre-wrap;margin:.2rem 0}
.meta{color:#4b5d68;font-size:.9rem}
.paging{display:flex;justify-content:space-between;align-items:center;gap:.5rem;margin-top:1rem}
.paging a{color:#1f5f8b}
.picture{margin:0 0 .4rem}
.picture img{display:block;width:100%;height:auto;border-radius:6px;image-rendering:pixelated}
.kinds{list-style:none;padding:0;display:flex;flex-wrap:wrap;gap:.4rem 1rem}
.kinds li{overflow-wrap:anywhere}
.mark{display:inline-block;width:.9rem;height:.9rem;margin-right:.3rem;vertical-align:-.1rem;border:1px solid #0006}
.circle{border-radius:50%}
.triangle{clip-path:polygon(50% 0,100% 100%,0 100%)}
.diamond{clip-path:polygon(50% 0,100% 50%,50% 100%,0 50%)}
dl{display:grid;grid-template-columns:max-content 1fr;gap:.2rem .8rem;margin:.8rem 0}
dt{font-weight:bold}
dd{margin:0;overflow-wrap:anywhere}
.download{display:inline-block;background:#1f5f8b;color:#fff;padding:.5rem 1rem;border-radius:6px;text-decoration:none;margin:.6rem 0}
.tables{display:flex;flex-wrap:wrap;gap:1rem}
.tables section{flex:1 1 18rem;min-width:0}
table{width:100%;border-collapse:collapse;background:#fff;table-layout:fixed}
th,td{text-align:left;padding:.3rem .5rem;border-bottom:1px solid #dde6eb;overflow-wrap:anywhere}
th.rank,td.rank{width:2.5rem}
td.score,th.score{text-align:right;width:6.5rem}
)CSS";

struct NAV_ITEM {
    const char* strAddress;
    const char* strLabel;
};
// Page compares these addresses with its current argument to mark one link, which the style
// underlines through aria-current.
constexpr NAV_ITEM kNav[] = {{"/", "Newest"}, {"/best", "Best rated"}, {"/played", "Most played"}, {"/scores", "High scores"}};

// The title and nav labels are escaped, but body is inserted as it is, so callers must escape
// their own text. current is null on pages with no nav entry.
std::string Page(const std::string& title, const char* current, const std::string& body)
{
    std::string html = "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
                       "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
                       "<title>" +
                       HtmlEscape(title) + " - Tidewick puzzle exchange</title><style>" + kStyle +
                       "</style></head><body><header><a class=\"site\" href=\"/\">Tidewick puzzle exchange</a><nav>";
    for (const NAV_ITEM& item : kNav) {
        html += "<a href=\"" + HtmlEscape(item.strAddress) + "\"";
        if (current && std::string(current) == item.strAddress)
            html += " aria-current=\"page\"";
        html += ">" + HtmlEscape(item.strLabel) + "</a>";
    }
    html += "</nav></header><main>" + body + "</main></body></html>\n";
    return html;
}

// At most bytes bytes of UTF-8 text, cut before a whole character, with "…" when cut.
std::string Shortened(const std::string& text, size_t bytes)
{
    // Steps back over continuation bytes (10xxxxxx), so the cut lands before a whole character.
    // For "aé" cut at 2, text[2] is the second byte of é, so end becomes 1 and the result is "a…".
    // The ellipsis adds three bytes beyond the limit.
    if (text.size() <= bytes)
        return text;
    size_t end = bytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end) + "\xE2\x80\xA6";
}

// Only exactly 1 takes the singular: "1 rating" but "0 ratings".
std::string Plural(int64_t count, const char* one, const char* many)
{
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// Newest and any value outside the enum both fall through to the newest title.
const char* OrderTitle(ListOrder order)
{
    switch (order) {
    case ListOrder::BestRated: return "Best rated puzzles";
    case ListOrder::MostDownloaded: return "Most played puzzles";
    case ListOrder::Newest: break;
    }
    return "Newest puzzles";
}

// The puzzle page also builds the picture and download addresses from this one.
std::string PuzzleAddress(int64_t id) { return "/puzzle/" + std::to_string(id); }

// Eight bytes hold "#", six hex digits and the terminator, and the mask keeps exactly six:
// 0xD62828 becomes "#D62828".
std::string ColourText(uint32_t rgb)
{
    char text[8];
    std::snprintf(text, sizeof(text), "#%06X", static_cast<unsigned>(rgb & 0xFFFFFF));
    return text;
}

// Ranks are numbered 1, 2, … in the order given, so rows must arrive already sorted.
std::string ScoreTable(const char* title, const std::vector<SCORE_ENTRY>& rows)
{
    std::string html = "<section><h2>" + HtmlEscape(title) + "</h2>";
    if (rows.empty())
        return html + "<p>No scores yet.</p></section>";
    html += "<table><thead><tr><th class=\"rank\">#</th><th>Player</th><th class=\"score\">Score</th></tr></thead><tbody>";
    int rank = 0;
    for (const SCORE_ENTRY& row : rows)
        html += "<tr><td class=\"rank\">" + std::to_string(++rank) + "</td><td>" + HtmlEscape(row.strName) +
                "</td><td class=\"score\">" + std::to_string(row.nScore) + "</td></tr>";
    return html + "</tbody></table></section>";
}

} // namespace

// Page 1 has no query, so its address is the same as the nav link; page 3 of best rated is
// "/best?page=3".
std::string ListAddress(ListOrder order, int64_t page)
{
    std::string address = order == ListOrder::BestRated ? "/best" : order == ListOrder::MostDownloaded ? "/played" : "/";
    if (page > 1)
        address += "?page=" + std::to_string(page);
    return address;
}

// Gives the average to one decimal, rounded half up. For a sum of 14 over 3 ratings, tenths =
// (140+1)/3 = 47, which shows "4.7 of 5 (3 ratings)".
std::string RatingText(int64_t sum, int64_t count)
{
    // A count below one (none yet, or a damaged row) has no average to show.
    if (count <= 0 || sum < 0)
        return "not rated yet";
    const int64_t tenths = (sum * 10 + count / 2) / count;
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " of 5 (" +
           Plural(count, "rating", "ratings") + ")";
}

std::string ListPage(ListOrder order, int64_t page, int64_t total, const std::vector<PUZZLE_ENTRY>& entries)
{
    // Rounds up, and an empty store still has one page. If kPuzzlesPerWebPage were 20, 41 puzzles
    // would give 3 pages.
    const int64_t pages = total <= 0 ? 1 : (total + kPuzzlesPerWebPage - 1) / kPuzzlesPerWebPage;
    std::string body = "<h1>" + HtmlEscape(OrderTitle(order)) + "</h1>";
    if (entries.empty()) {
        body += "<p>No puzzles here yet.</p>";
    } else {
        // start keeps the numbering going across pages, so page 2 begins at kPuzzlesPerWebPage +
        // 1.
        body += "<ol class=\"puzzles\" start=\"" + std::to_string((page - 1) * kPuzzlesPerWebPage + 1) + "\">";
        for (const PUZZLE_ENTRY& e : entries) {
            body += "<li><a href=\"" + HtmlEscape(PuzzleAddress(e.nId)) + "\">Puzzle " + std::to_string(e.nId) +
                    "</a> by " + HtmlEscape(e.strOwner);
            if (!e.strDescription.empty())
                body += "<p class=\"text\">" + HtmlEscape(Shortened(e.strDescription, kListDescriptionBytes)) + "</p>";
            body += "<div class=\"meta\">" + HtmlEscape(RatingText(e.nRatingSum, e.nRatingCount)) + " · " +
                    HtmlEscape(Plural(e.nDownloads, "download", "downloads"));
            if (!e.strNote.empty())
                body += " · " + HtmlEscape(e.strNote);
            body += "</div></li>";
        }
        body += "</ol>";
    }
    body += "<div class=\"paging\"><span>";
    // Previous appears only after page 1 and Next only before the last page. A page number past
    // the end shows neither Next nor any entries.
    if (page > 1)
        body += "<a href=\"" + HtmlEscape(ListAddress(order, page - 1)) + "\" rel=\"prev\">&larr; Previous</a>";
    body += "</span><span>Page " + std::to_string(page) + " of " + std::to_string(pages) + "</span><span>";
    if (page < pages)
        body += "<a href=\"" + HtmlEscape(ListAddress(order, page + 1)) + "\" rel=\"next\">Next &rarr;</a>";
    body += "</span></div>";
    // This matches ListAddress for page 1, so the nav entry is marked even on later pages.
    const char* current = order == ListOrder::BestRated ? "/best" : order == ListOrder::MostDownloaded ? "/played" : "/";
    return Page(OrderTitle(order), current, body);
}

std::string PuzzlePage(const PUZZLE_DETAIL& puzzle, const std::vector<UNIT_KIND>& kinds)
{
    const PUZZLE_ENTRY& e = puzzle.Entry;
    const std::string title = "Puzzle " + std::to_string(e.nId);
    const std::string address = PuzzleAddress(e.nId);
    std::string body = "<h1>" + HtmlEscape(title) + " by " + HtmlEscape(e.strOwner) + "</h1>";
    if (!e.strDescription.empty())
        body += "<p class=\"text\">" + HtmlEscape(e.strDescription) + "</p>";
    // A level with no units on docks shows neither the picture nor the kinds list.
    if (!kinds.empty()) {
        body += "<figure class=\"picture\"><img src=\"" + HtmlEscape(address + "/start.png") +
                "\" alt=\"The start of the puzzle\"></figure><ul class=\"kinds\">";
        for (const UNIT_KIND& kind : kinds)
            body += "<li><span class=\"mark " + std::string(ShapeName(kind.shape)) + "\" style=\"background:" +
                    ColourText(kind.nColour) + "\"></span>" + HtmlEscape(kind.strName) + " × " +
                    std::to_string(kind.nCount) + "</li>";
        body += "</ul>";
    }
    // Only a positive count is shown. 0 and -1 both read as not settled.
    const std::string crossings = puzzle.nCrossings > 0 ? Plural(puzzle.nCrossings, "crossing", "crossings")
                                                        : std::string("not settled by the solver");
    body += "<dl><dt>Rating</dt><dd>" + HtmlEscape(RatingText(e.nRatingSum, e.nRatingCount)) +
            "</dd><dt>Fewest crossings</dt><dd>" + HtmlEscape(crossings) + "</dd><dt>Downloads</dt><dd>" +
            std::to_string(e.nDownloads) + "</dd></dl>";
    body += "<a class=\"download\" href=\"" + HtmlEscape(address + "/download") +
            "\" type=\"application/x-tidewick-puzzle\">Download and play in Tidewick</a>";
    return Page(title, nullptr, body);
}

// The .tables flex rule puts both tables side by side when there is room. An empty list shows "No
// scores yet."
std::string ScoresPage(const std::vector<SCORE_ENTRY>& classic, const std::vector<SCORE_ENTRY>& combo)
{
    std::string body = "<h1>High scores</h1><div class=\"tables\">" + ScoreTable("Classic", classic) +
                       ScoreTable("Combo", combo) + "</div>";
    return Page("High scores", "/scores", body);
}

// Both texts are escaped, and no nav entry is marked.
std::string MessagePage(const std::string& title, const std::string& message)
{
    return Page(title, nullptr, "<h1>" + HtmlEscape(title) + "</h1><p>" + HtmlEscape(message) + "</p>");
}

} // namespace exchange_server
