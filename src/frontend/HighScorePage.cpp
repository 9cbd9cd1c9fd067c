// The high-score page.
#include "frontend/HighScorePage.h"

#include "core/NumberFormat.h"
#include "core/StringTable.h"
#include "core/gfx_meta.h"
#include "frontend/FrontEnd.h"
#include "frontend/PlayerProfiles.h"
#include "net/ExchangeRequests.h"
#include "net/HttpConnection.h"
#include "net/HttpRequest.h"
#include "pages/PageTables.h"
#include "ui/UIBackend.h"
#include "ui/UIButton.h"
#include "ui/UIColourBar.h"
#include "ui/UILabel.h"
#include "ui/UIManager.h"
#include "ui/UIWindow.h"

#include <algorithm>
#include <strings.h>

namespace {

// m_nUser holds the page pointer that Build passes as the callbacks' user value.
CHighScorePage* PageOf(CUIEvent* event) { return reinterpret_cast<CHighScorePage*>(event->m_nUser); }

// String-table numbers of the page's captions, titles and the status rows.
constexpr int kStringAsking = 173;
constexpr int kStringUnreachable = 174;
constexpr int kStringBack = 175;
constexpr int kStringOnline = 176;
constexpr int kStringTotal = 177;
constexpr int kStringTotalCaption = 178;
constexpr int kStringLocalTitle = 179;
constexpr int kStringOnlineTitle = 180;
constexpr int kStringClassic = 181;
constexpr int kStringCombo = 182;

constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kBlack = 0xFF000000;

// Where each column's names and scores start, and the rows' spacing.
constexpr int kNameX[CHighScorePage::kColumns] = {100, 600};
// Scores start 230 pixels right of the names, so a name cut to kNameRoom (225) ends at least 5
// pixels before its score.
constexpr int kScoreX[CHighScorePage::kColumns] = {330, 830};
constexpr int kFirstRowY = 177;
constexpr int kRowStep = 38;
constexpr int kNameWidth = 200;
constexpr int kScoreWidth = 90;
constexpr int kOwnBarMargin = 6;
// A name may use the room up to a few pixels before the score column.
constexpr int kNameRoom = 225;

// The upload used unless m_Upload is replaced; it sends one total to the exchange and asks for
// that table back.
std::unique_ptr<CHttpRequest> UploadToExchange(const char* name, int32_t score, bool combo)
{
    return exchange::StartHighScoreUpload(GetExchangeConnection(), name, score, combo);
}

// The one row a column shows while it waits or after its request failed.
std::vector<SCORE_ENTRY> OneRow(int stringNumber) { return {SCORE_ENTRY{GetString(stringNumber), -1}}; }

// Null when the profile singleton does not exist; callers then use empty tables and zero totals.
PlayerProfiles* Profiles() { return PlayerProfiles::Exists() ? Singleton<PlayerProfiles>::Get() : nullptr; }

// The label shows as much of the text as fits, so that a long name never runs over the score
// beside it.
void ShowCut(CUILabel* label, const std::string& text, int width)
{
    // Bytes are removed from the end until the measured width fits; the label is left empty when
    // nothing fits.
    std::string shown = text;
    while (!shown.empty() && UIManager::Backend().MeasureText(label->Font(), shown.c_str()).x > width)
        shown.pop_back();
    label->SetText(shown.c_str());
}

} // namespace

namespace highscores {

// Backslashes are dropped, and bytes below 0x20 and 0x7F become spaces: "A\\b\tc" gives "Ab c".
// The kMaxName limit counts output bytes, so dropped backslashes take no room.
std::string PlainName(const char* text)
{
    std::string plain;
    for (const char* c = text ? text : ""; *c && plain.size() < SCORE_ENTRY::kMaxName; ++c) {
        const auto byte = static_cast<unsigned char>(*c);
        if (*c == '\\')
            continue;
        plain += byte < 0x20 || byte == 0x7F ? ' ' : *c;
    }
    return plain;
}

// Each profile gets one entry in each table; both are cleared first, so repeated calls never
// accumulate.
void RankProfiles(const std::list<PLAYER_PROFILE>& profiles, std::vector<SCORE_ENTRY>& classic,
                  std::vector<SCORE_ENTRY>& combo)
{
    classic.clear();
    combo.clear();
    classic.reserve(profiles.size());
    combo.reserve(profiles.size());
    for (const PLAYER_PROFILE& profile : profiles) {
        classic.push_back(SCORE_ENTRY{PlainName(profile.m_szName), profile.m_nClassicTotal});
        combo.push_back(SCORE_ENTRY{PlainName(profile.m_szName), profile.m_nComboTotal});
    }
    // Best first; equal scores keep the players' order.
    auto better = [](const SCORE_ENTRY& a, const SCORE_ENTRY& b) { return a.m_nScore > b.m_nScore; };
    // stable_sort keeps the profiles' list order among equal totals.
    std::stable_sort(classic.begin(), classic.end(), better);
    std::stable_sort(combo.begin(), combo.end(), better);
}

// Two players with the same plain name (ignoring case) and the same total are both marked as own.
bool IsOwnEntry(const SCORE_ENTRY& entry, const char* playerName, int32_t playerTotal)
{
    // The entry's name is already plain; the player's is compared as the table would show it.
    return entry.m_nScore == playerTotal && strcasecmp(entry.m_strName.c_str(), PlainName(playerName).c_str()) == 0;
}

} // namespace highscores

// The exchange upload is the default, held in a replaceable member.
CHighScorePage::CHighScorePage() : m_Upload(&UploadToExchange) {}

// Requests still running are left to the connection, which stops and joins their workers when
// it closes.
CHighScorePage::~CHighScorePage() = default;

void CHighScorePage::Build()
{
    CreateRootWindow("highscores", LoadImage("Resource\\HighScoreBk.pic"), 0, 0, 0);
    m_pWindow->SetSize(1024, 768);
    const intptr_t self = reinterpret_cast<intptr_t>(this);

    // The font and text colour set here apply to the labels added after them, and are changed
    // between groups: white captions, black rows.
    m_nFont = 0;
    m_nTextColour = kWhite;
    AddLabel("lbl", 200, 130, 300, GetString(kStringClassic), false);
    AddLabel("lbl", 700, 130, 300, GetString(kStringCombo), false);
    m_nTextColour = kBlack;
    for (int column = 0; column < kColumns; ++column) {
        // Under the rows' labels, so they are drawn first; shown on the player's own rows.
        for (int row = 0; row < kRows; ++row) {
            // The bars are added before their rows' labels so they are drawn beneath them; Fill
            // shows them only on the player's own rows.
            auto* bar = new CUIColourBar("own");
            bar->SetColour(kOwnBarColour);
            bar->SetPosition(kNameX[column] - kOwnBarMargin, kFirstRowY + kRowStep * row - kOwnBarMargin);
            // For column 0, the bar starts at (94, 171) and is 330 + 90 - 100 + 12 = 332 pixels
            // wide and 34 high, reaching 6 pixels past the score's right edge.
            bar->SetSize(kScoreX[column] + kScoreWidth - kNameX[column] + 2 * kOwnBarMargin, kRowStep - 4);
            bar->SetVisible(false);
            m_pWindow->AddWidget(bar);
            m_pOwnBars[column][row] = bar;
        }
        for (int row = 0; row < kRows; ++row)
            m_pNames[column][row] = AddLabel("lbl", kNameX[column], kFirstRowY + kRowStep * row, kNameWidth, "", false);
        for (int row = 0; row < kRows; ++row)
            m_pScores[column][row] = AddLabel("lbl", kScoreX[column], kFirstRowY + kRowStep * row, kScoreWidth, "", false);
    }
    m_pTotals[kClassic] = AddLabel("lbl", 250, 578, 170, "", false);
    m_pTotals[kCombo] = AddLabel("lbl", 750, 578, 170, "", false);

    m_nFont = 1;
    m_nTextColour = kWhite;
    const int big = LoadImage("Resource\\ButtonBig.pic");
    m_pBack = AddTextButton("but", big, GetString(kStringBack), 612, 660, -1, -1);
    m_pWindow->SetKeyButtons(nullptr, m_pBack);
    // Going back needs no page state, so no user value is passed.
    m_pBack->SetCallback(kCallbackActivated, [](const char*, CUIEvent*) { frontend::SwitchTo(MenuPageSlots::kPlayPage); },
                         0);
    m_pOnline = AddTextButton("but", big, GetString(kStringOnline), 240, 660, -1, -1);
    m_pOnline->SetCallback(kCallbackActivated, [](const char*, CUIEvent* e) { PageOf(e)->GoOnline(); }, self);
    AddLabel("lbl", 60, 578, 300, GetString(kStringTotalCaption), false);
    AddLabel("lbl", 560, 578, 300, GetString(kStringTotalCaption), false);
    m_pTitle = AddLabel("lbl", 330, 50, 300, GetString(kStringLocalTitle), false);
}

void CHighScorePage::Show(bool show)
{
    // The base page is shown first. Each showing ranks the local profiles anew and shows them,
    // even when the online tables were shown before.
    CMenuPage::Show(show);
    if (!show || !m_pWindow)
        return;
    RankLocal();
    Fill(false);
    PlayerProfiles* profiles = Profiles();
    const PLAYER_PROFILE* player = profiles ? &profiles->Current() : nullptr;
    // Both totals are 0 when no profiles exist.
    const int32_t totals[kColumns] = {player ? player->m_nClassicTotal : 0, player ? player->m_nComboTotal : 0};
    for (int column = 0; column < kColumns; ++column)
        m_pTotals[column]->SetText(FormatNumbers(GetString(kStringTotal), {totals[column]}).c_str());
}

void CHighScorePage::RankLocal()
{
    // A static empty list gives RankProfiles a reference to bind when there are no profiles, so
    // both tables come out empty.
    static const std::list<PLAYER_PROFILE> kNoProfiles;
    PlayerProfiles* profiles = Profiles();
    highscores::RankProfiles(profiles ? profiles->m_Profiles : kNoProfiles, m_Local[kClassic], m_Local[kCombo]);
    if (m_pTitle)
        m_pTitle->SetText(GetString(kStringLocalTitle));
}

// Each row shows the list entry of the same index, or blanks past the list's end. The own-row bars
// are hidden first, then shown only where IsOwnEntry matches.
void CHighScorePage::Fill(bool online)
{
    m_bShowsOnline = online;
    // The title names the tables shown, also when replies read after the page came back replace
    // its local tables.
    if (m_pTitle)
        m_pTitle->SetText(GetString(online ? kStringOnlineTitle : kStringLocalTitle));
    PlayerProfiles* profiles = Profiles();
    const PLAYER_PROFILE* player = profiles ? &profiles->Current() : nullptr;
    for (int column = 0; column < kColumns; ++column) {
        const std::vector<SCORE_ENTRY>& list = online ? m_Online[column] : m_Local[column];
        const int32_t total = player ? (column == kClassic ? player->m_nClassicTotal : player->m_nComboTotal) : 0;
        for (int row = 0; row < kRows; ++row) {
            CUILabel* name = m_pNames[column][row];
            CUILabel* score = m_pScores[column][row];
            if (!name || !score)
                continue;
            if (m_pOwnBars[column][row])
                m_pOwnBars[column][row]->SetVisible(false);
            if (row >= static_cast<int>(list.size())) {
                name->SetText("");
                score->SetText("");
                name->SetTextColour(kOtherColour);
                score->SetTextColour(kOtherColour);
                continue;
            }
            const SCORE_ENTRY& entry = list[static_cast<size_t>(row)];
            ShowCut(name, entry.m_strName, kNameRoom);
            // A negative score, such as the -1 of a status row, leaves the score blank.
            score->SetText(entry.m_nScore < 0 ? "" : std::to_string(entry.m_nScore).c_str());
            const bool own = player && highscores::IsOwnEntry(entry, player->m_szName, total);
            name->SetTextColour(own ? kOwnColour : kOtherColour);
            score->SetTextColour(own ? kOwnColour : kOtherColour);
            if (m_pOwnBars[column][row])
                m_pOwnBars[column][row]->SetVisible(own);
        }
    }
}

// The uploads send the current player's name and totals, or an empty name and 0 without a profile.
// The reply to each upload becomes that column's online table.
void CHighScorePage::GoOnline()
{
    // A pair still running is stopped and dropped: only the newest pair is ever read.
    for (std::unique_ptr<CHttpRequest>& request : m_pRequests) {
        if (request)
            request->Cancel();
        request.reset();
    }
    PlayerProfiles* profiles = Profiles();
    const PLAYER_PROFILE* player = profiles ? &profiles->Current() : nullptr;
    const std::string name = player ? player->m_szName : "";
    // Without an upload function both requests stay null, so both columns show the unreachable
    // row.
    if (m_Upload) {
        m_pRequests[kClassic] = m_Upload(name.c_str(), player ? player->m_nClassicTotal : 0, false);
        m_pRequests[kCombo] = m_Upload(name.c_str(), player ? player->m_nComboTotal : 0, true);
    }
    // A column waits for its request; one that could not even start has failed already.
    for (int column = 0; column < kColumns; ++column)
        m_Online[column] = OneRow(m_pRequests[column] ? kStringAsking : kStringUnreachable);
    Fill(true);
}

// Polls both requests each frame. Finish moves a request out, so each finished one is handled once
// and later frames skip its null slot.
void CHighScorePage::Update()
{
    for (int column = 0; column < kColumns; ++column) {
        if (!m_pRequests[column])
            continue;
        const int32_t status = m_pRequests[column]->GetStatus();
        if (status == kHttpDone || status == kHttpFailed)
            Finish(column);
    }
}

void CHighScorePage::Finish(int column)
{
    // The request is taken out of its slot and destroyed when Finish returns.
    std::unique_ptr<CHttpRequest> request = std::move(m_pRequests[column]);
    // A server that answered with an error sent no table: that is a failure too.
    if (request->GetStatus() == kHttpDone && request->HttpStatus() == 200) {
        // The reply is read as at most kMaxScoreTokens tokens, and every name is made plain before
        // it is stored.
        std::unique_ptr<CTokenReader> tokens = request->GetReplyTokens(exchange::kMaxScoreTokens);
        m_Online[column].clear();
        for (exchange::SCORE_ROW& row : exchange::ReadScoreTable(*tokens))
            m_Online[column].push_back(SCORE_ENTRY{highscores::PlainName(row.m_strName.c_str()), row.m_nScore});
    } else {
        m_Online[column] = OneRow(kStringUnreachable);
    }
    // The column is shown at once, while the other column may still be waiting.
    Fill(true);
}
