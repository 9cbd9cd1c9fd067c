// The upload, e-mail, rate and request-progress dialogs of the game.
#include "pages/ExchangePages.h"

#include "core/AppControl.h"
#include "core/StringTable.h"
#include "core/common.h"
#include "net/ExchangeProblem.h"
#include "net/ExchangeRequests.h"
#include "net/HttpConnection.h"
#include "net/HttpRequest.h"
#include "pages/PageTables.h"
#include "pages/TransitionPage.h"
#include "play/GameControl.h"
#include "puzzle/LevelCheck.h"
#include "play/PuzzleStartInfo.h"
#include "ui/UIButton.h"
#include "ui/UICheckBox.h"
#include "ui/UIEditBox.h"
#include "ui/UILabel.h"
#include "ui/UIManager.h"
#include "ui/UIMessageBox.h"
#include "ui/UIScrollBar.h"
#include "ui/UITextArea.h"
#include "ui/UIWindow.h"

#include <exception>
#include <sstream>

namespace {

// Strings of the dialogs.
constexpr int kStringCancel = 17;
constexpr int kStringSend = 37;
constexpr int kStringConnecting = 43;
constexpr int kStringSending = 44;
constexpr int kStringReceiving = 45;
constexpr int kStringUpload = 47;
constexpr int kStringEmailSent = 52;
constexpr int kStringUploaded = 53;
constexpr int kStringRate = 169;
constexpr int kStringYourRating = 170;
constexpr int kStringFailed = 904;
constexpr int kStringNotOpened = 908;
constexpr int kStringNoPuzzleFile = 909;

// The progress dialog's frame width, used again by ShowText to centre the status label inside it.
constexpr int kRequestWidth = 430;

// Turns a widget callback's user value back into the page; it holds only where SetCallback was
// given that same page's this pointer, as each page's Build here does.
template <class Page> Page* Self(CUIEvent* event) { return reinterpret_cast<Page*>(event->m_nUser); }

// Ends the running modal loop with -1, the result every cancel path here uses; each dialog's Show
// hides its window once RunModal returns.
void CloseDialog() { UIManager::Get()->EndModal(-1); }

// The framed window every exchange dialog sits in, centred on the 1024 x 768 screen.
void MakeFrame(CMenuPage& page, const char* name, int w, int h)
{
    page.CreateFramedDialog(name, w, h, 2);
}

// Every text box shares the name "tb" and one image; maxLength caps what the player can type, so
// the exchange's limits hold before any check runs.
CUIEditBox* AddTextBox(CMenuPage& page, int x, int y, int maxLength)
{
    CUIEditBox* box = page.AddEditBox("tb", page.LoadImage("Resource\\textbox.pic"), x, y, "", -1);
    box->SetMaxLength(maxLength);
    box->SetTextColour(0xFF000000);
    return box;
}

CUITextArea* AddArea(CMenuPage& page, const char* name, int x, int y)
{
    CUITextArea* area = page.AddTextArea(name, page.LoadImage("Resource\\editbox.pic"), x, y, "", -1);
    area->SetTextColour(0xFF000000);
    return area;
}

CUIScrollBar* AddSmallScrollBar(CMenuPage& page, int x, int y)
{
    return page.AddScrollBar("sb", page.LoadImage("Resource\\sml_scrollbk.pic"),
                             page.LoadImage("Resource\\sml_scroll.pic"), page.LoadImage("Resource\\ScrollArrow.pic"), x,
                             y, 0, 100, 1, true);
}

// Null when no game table exists, or when its request slot holds a page that is not a
// CRequestPage, since dynamic_cast yields null then.
CRequestPage* RequestPage()
{
    if (!(GameTable() != nullptr))
        return nullptr;
    return dynamic_cast<CRequestPage*>(GameTable()->Page(GamePageSlots::kRequestPage));
}

// Hands a started request to the progress dialog; false when there is none to take it.
bool HandOver(int code, std::unique_ptr<CHttpRequest> request)
{
    // Ownership of the request passes to the progress page only when one exists; otherwise the
    // unique_ptr parameter still owns it and releases it when this function returns.
    CRequestPage* progress = RequestPage();
    if (!progress)
        return false;
    progress->Wait(code, std::move(request));
    return true;
}

void JsonString(std::ostringstream& json, const char* text)
{
    json << '"';
    for (const char* c = text ? text : ""; *c; ++c) {
        const auto u = static_cast<unsigned char>(*c);
        if (*c == '"' || *c == '\\')
            json << '\\' << *c;
        else if (u < 0x20)
            json << "\\u00" << "0123456789abcdef"[u >> 4] << "0123456789abcdef"[u & 15];
        else
            json << *c;
    }
    json << '"';
}

} // namespace

// ---- progress dialog ----

CRequestPage::CRequestPage()
{
    // Set in the constructor, before Build runs and adds the widgets.
    m_nTextColour = 0xFFFFFFFF;
    m_nHighlightColour = 0xFFFFFFFF;
    m_nTextMarginX = 7;
    m_nTextMarginY = 7;
}

CRequestPage::~CRequestPage()
{
    // A request still running when the page goes is cancelled before the unique_ptr destroys it.
    if (m_pRequest)
        m_pRequest->Cancel();
}

void CRequestPage::Build()
{
    MakeFrame(*this, "sld", kRequestWidth, 200);
    m_pStatus = AddLabel("status", 20, 25, 380, "", true);
    m_pCancel = AddTextButton("cancel", LoadImage("Resource\\button.pic"), GetString(kStringCancel), 135, 138, -1, -1);
    m_pCancel->SetCallback(
        kCallbackActivated, [](const char*, CUIEvent* e) { Self<CRequestPage>(e)->OnCancel(); },
        reinterpret_cast<intptr_t>(this));
    // No default button; the cancel key presses Cancel, which drops the request.
    m_pWindow->SetKeyButtons(nullptr, m_pCancel);
}

void CRequestPage::Wait(int code, std::unique_ptr<CHttpRequest> request, Completion completion)
{
    // A request already held is cancelled before it is replaced, so only the newest one runs and
    // reports.
    if (m_pRequest)
        m_pRequest->Cancel();
    m_pRequest = std::move(request);
    m_Completion = std::move(completion);
    m_nCode = code;
    // -1 matches no string number, so the first status passed to ShowStatus is always drawn; 0 is
    // kept to mark a failure text.
    m_nShownString = -1;
    m_nProblemString = 0;
    if (m_pStatus)
        m_pStatus->SetText("");
    // The dialog that started the request closes; this one opens once its loop has ended, so
    // the two nested loops never overlap.
    UIManager::Get()->EndModal(-1);
    CUIPage::Show(true);
    // Update sees this flag and starts the modal loop only once no other modal is set.
    m_bOpenPending = true;
}

void CRequestPage::Update()
{
    if (m_bOpenPending) {
        // The starting dialog's loop is still unwinding while a modal is set; the check repeats
        // next frame.
        if (UIManager::Get()->m_pModal)
            return;
        m_bOpenPending = false;
        // The nested loop steps this page again each frame until completion or cancel.
        UIManager::Get()->RunModal(m_pWindow);
        // Complete and OnCancel both drop the request, so after the loop it is normally gone and
        // the page hides; a request still held keeps the page shown.
        if (!m_pRequest)
            CUIPage::Show(false);
        // The outcome's message box opens only now that the progress dialog's loop has ended.
        if (m_nMessage) {
            // Cleared before ShowMessage opens its own box, so the message is told once.
            const int message = m_nMessage;
            m_nMessage = 0;
            ShowMessage(message, true, false, nullptr, nullptr);
        }
        return;
    }
    if (!m_pRequest)
        return;
    // Each frame maps the request's state to a status line; ShowStatus skips a number already
    // shown, and Fail returns at once after its first run while the status stays failed.
    switch (m_pRequest->GetStatus()) {
    case kHttpStarted: ShowStatus(kStringConnecting); break;
    case kHttpSending: ShowStatus(kStringSending); break;
    case kHttpReading: ShowStatus(kStringReceiving); break;
    case kHttpDone: Complete(); break;
    case kHttpFailed: Fail(); break;
    default: break;
    }
}

void CRequestPage::Complete()
{
    // Taking the request out makes HasRequest false and stops Update's switch from reaching
    // Complete again.
    std::unique_ptr<CHttpRequest> request = std::move(m_pRequest);
    // A server that answered with an error did not take the puzzle: that is a failure too.
    if (request->HttpStatus() != 200) {
        // Put back so Fail can read the reply's problem and the failure text stays up until the
        // player cancels.
        m_pRequest = std::move(request);
        Fail();
        return;
    }
    // Ends the progress loop with 0; the message set below is shown by Update after RunModal
    // returns.
    UIManager::Get()->EndModal(0);
    // E-mail and upload need no reply handling: their message is the matching done string, so code
    // 2 gives kStringUploaded.
    if (m_nCode == kEmailSent || m_nCode == kUploaded) {
        m_nShownString = m_nCode == kEmailSent ? kStringEmailSent : kStringUploaded;
        m_nMessage = m_nShownString;
        return;
    }
    // Moved out and cleared so a completion runs at most once, even when it throws.
    Completion completion = std::move(m_Completion);
    m_Completion = nullptr;
    int message = 0;
    // A reply that cannot be used (a damaged puzzle, say) is told; the request goes all the same.
    try {
        // A given completion wins over the code; code 4 without one saves the puzzle, and any
        // other code without one leaves message 0.
        if (completion)
            message = completion(*request);
        else if (m_nCode == kDownloaded)
            message = SaveAndStart(*request);
    } catch (Exception* e) {
        // Both kinds of error end as the not-opened message; the thrown Exception pointer is
        // deleted here.
        delete e;
        message = kStringNotOpened;
    } catch (const std::exception&) {
        message = kStringNotOpened;
    }
    // Nothing to thank for: the dump tells a message, else that the dialog has nothing to say.
    m_nShownString = message ? message : -1;
    // Read by Update once the loop has ended; 0 opens no box.
    m_nMessage = message;
}

int CRequestPage::SaveAndStart(CHttpRequest& request)
{
    // The lambda passes the written file to CheckLevelFile and returns its verdict as an int; the
    // exchange number from SetStartInfo names the file.
    const exchange::DOWNLOAD_RESULT saved = exchange::FinishPuzzleDownload(
        request, m_StartInfo.m_nNumber, [](const char* path) { return static_cast<int>(CheckLevelFile(path)); });
    // Nothing written gives the general failure; any other outcome short of saved gives the
    // not-opened message.
    if (saved.m_nOutcome == exchange::kDownloadNotWritten)
        return kStringFailed;
    if (saved.m_nOutcome != exchange::kDownloadSaved)
        return kStringNotOpened;
    // A copy, so the stored start info keeps its own path for the next download.
    PuzzleStartInfo info = m_StartInfo;
    info.SetPath(saved.m_strPath.c_str());
    // With no menu table or transition page the puzzle is saved but not started, and 0 is still
    // returned.
    if ((MenuTable() != nullptr))
        if (CTransitionPage* transition = MenuTable()->Transition())
            transition->StartPuzzle(info, true);
    return 0;
}

void CRequestPage::Fail()
{
    // Shown once; the request stays until the player cancels.
    if (m_nShownString == 0)
        return;
    // The server's reason, or what kept its answer away, in the game's own words; a failure
    // that names nothing says the general line.
    const exchange::ExchangeProblem problem = exchange::RequestProblem(*m_pRequest);
    m_nProblemString = exchange::ProblemString(problem);
    if (m_nProblemString == 0)
        m_nProblemString = kStringFailed;
    ShowText(GetString(m_nProblemString));
    // 0 marks the failure as shown: it stops Fail from running again, and the dump's "done"
    // branch, which needs a positive number, skips it.
    m_nShownString = 0;
}

void CRequestPage::OnCancel()
{
    if (m_pRequest)
        m_pRequest->Cancel();
    m_pRequest.reset();
    m_Completion = nullptr;
    // Clearing the flag keeps Update from opening the loop later when the cancel comes before the
    // dialog has opened.
    m_bOpenPending = false;
    UIManager::Get()->EndModal(-1);
    // m_nShownString is left as it was, so the dump can still read the last string shown.
    CUIPage::Show(false);
}

void CRequestPage::ShowStatus(int stringNumber)
{
    // The status is polled every frame; skipping a repeat keeps the label from being reset each
    // time.
    if (stringNumber == m_nShownString)
        return;
    m_nShownString = stringNumber;
    ShowText(GetString(stringNumber));
}

void CRequestPage::ShowText(const char* text)
{
    if (!m_pStatus)
        return;
    m_pStatus->SetText(text);
    // Centres the label in the 430-wide frame: a label 200 wide goes to x (430 - 200) / 2 = 115,
    // always at y 25.
    m_pStatus->SetPosition((kRequestWidth - m_pStatus->Width()) / 2, 25);
}

const char* CRequestPage::StatusText() const { return m_pStatus ? m_pStatus->GetText() : ""; }

// ---- upload dialog ----

void CUploadPage::Build()
{
    MakeFrame(*this, "sld", 450, 490);
    const int button = LoadImage("Resource\\button.pic");
    m_pCancel = AddTextButton("but", button, GetString(kStringCancel), 240, 415, -1, -1);
    m_pSend = AddTextButton("but", button, GetString(kStringUpload), 40, 415, -1, -1);
    // The description takes Enter as a line break: only Escape is a key here.
    m_pWindow->SetKeyButtons(nullptr, m_pCancel);
    AddLabel("lbl", 40, 40, 350, GetString(48), false);
    AddLabel("lbl", 40, 60, 350, GetString(49), false);
    m_pName = AddTextBox(*this, 40, 80, exchange::kMaxNameBytes);
    AddLabel("lbl", 40, 130, 350, GetString(50), false);
    AddLabel("lbl", 40, 150, 350, GetString(51), false);
    m_pDescription = AddArea(*this, "desc", 40, 170);
    m_pDescription->SetMaxLength(exchange::kMaxDescriptionBytes);
    m_pScroll = AddSmallScrollBar(*this, 375, 160);
    // Empty until OnSend finds a problem; Show clears it on each opening.
    m_pError = AddLabel("errmsg", 40, 390, 360, "", true);
    // Cancel needs no page, so its user value is 0.
    m_pCancel->SetCallback(kCallbackActivated, [](const char*, CUIEvent*) { CloseDialog(); }, 0);
    m_pSend->SetCallback(
        kCallbackActivated, [](const char*, CUIEvent* e) { Self<CUploadPage>(e)->OnSend(); },
        reinterpret_cast<intptr_t>(this));
}

void CUploadPage::Show(bool show)
{
    // Only an opening does anything; the window hides itself once its own loop ends.
    if (!show || !m_pWindow)
        return;
    // The current player's name, which the player may change (empty while no profile exists).
    const std::string player = AppControl() ? AppControl()->PlayerName() : std::string();
    m_pName->SetText(player.c_str());
    m_pDescription->SetText("");
    m_pError->SetText("");
    m_pWindow->SetFocus(m_pDescription);
    // Any other modal loop is ended first; this one then blocks until Cancel or a handed-over
    // request's Wait ends it.
    UIManager::Get()->EndModal(-1);
    UIManager::Get()->ShowWindow(m_pWindow);
    UIManager::Get()->RunModal(m_pWindow);
    UIManager::Get()->HideWindow(m_pWindow);
}

void CUploadPage::OnSend()
{
    const char* owner = m_pName->GetText();
    // A nonzero result is the string number of the problem with the name, shown on the error line.
    if (int problem = exchange::UploadFormProblem(owner)) {
        m_pError->SetText(GetString(problem));
        return;
    }
    std::unique_ptr<CHttpRequest> request =
        exchange::StartPuzzleUpload(GetExchangeConnection(), owner, m_pDescription->GetText());
    // The name is there, so only a missing or unreadable puzzle file stops the upload.
    if (!request) {
        m_pError->SetText(GetString(kStringNoPuzzleFile));
        return;
    }
    // On hand-over the progress page's Wait closes this dialog; with no progress page the dialog
    // just closes and the request is released.
    if (!HandOver(CRequestPage::kUploaded, std::move(request)))
        CloseDialog();
}

const char* CUploadPage::ErrorText() const { return m_pError ? m_pError->GetText() : ""; }

// ---- e-mail dialog ----

void CEmailPage::Build()
{
    MakeFrame(*this, "sld", 455, 550);
    const int button = LoadImage("Resource\\button.pic");
    m_pCancel = AddTextButton("but", button, GetString(kStringCancel), 250, 475, -1, -1);
    m_pSend = AddTextButton("but", button, GetString(kStringSend), 40, 475, -1, -1);
    // The message takes Enter as a line break: only Escape is a key here.
    m_pWindow->SetKeyButtons(nullptr, m_pCancel);
    m_pSender = AddTextBox(*this, 155, 40, exchange::kMaxNameBytes);
    AddLabel("lbl", 40, 45, 200, GetString(38), false);
    m_pAddress = AddTextBox(*this, 155, 80, exchange::kMaxAddressBytes);
    AddLabel("lbl", 40, 85, 200, GetString(39), false);
    m_pCopy = AddTextBox(*this, 155, 120, exchange::kMaxAddressBytes);
    // Each address box takes one address: the exchange sends to one recipient and one copy.
    m_pAddress->SetCharacterTest(exchange::KeepsOneAddress);
    m_pCopy->SetCharacterTest(exchange::KeepsOneAddress);
    AddLabel("lbl", 40, 125, 200, GetString(40), false);
    m_pSubject = AddTextBox(*this, 155, 160, exchange::kMaxSubjectBytes);
    AddLabel("lbl", 40, 165, 200, GetString(41), false);
    AddLabel("lbl", 40, 205, 200, GetString(42), false);
    m_pMessage = AddArea(*this, "msg", 40, 232);
    m_pMessage->SetMaxLength(exchange::kMaxMessageBytes);
    m_pScroll = AddSmallScrollBar(*this, 375, 222);
    m_pError = AddLabel("errmsg", 40, 450, 360, "", true);
    m_pCancel->SetCallback(kCallbackActivated, [](const char*, CUIEvent*) { CloseDialog(); }, 0);
    m_pSend->SetCallback(
        kCallbackActivated, [](const char*, CUIEvent* e) { Self<CEmailPage>(e)->OnSend(); },
        reinterpret_cast<intptr_t>(this));
}

void CEmailPage::Show(bool show)
{
    if (!show || !m_pWindow)
        return;
    // The sender keeps what was typed last time.
    for (CUIWidget* box : {static_cast<CUIWidget*>(m_pAddress), static_cast<CUIWidget*>(m_pCopy),
                           static_cast<CUIWidget*>(m_pSubject), static_cast<CUIWidget*>(m_pMessage),
                           static_cast<CUIWidget*>(m_pError)})
        box->SetText("");
    // Focus starts on the sender, the one field kept from the last opening.
    m_pWindow->SetFocus(m_pSender);
    UIManager::Get()->EndModal(-1);
    UIManager::Get()->ShowWindow(m_pWindow);
    UIManager::Get()->RunModal(m_pWindow);
    UIManager::Get()->HideWindow(m_pWindow);
}

void CEmailPage::OnSend()
{
    const char* sender = m_pSender->GetText();
    const char* address = m_pAddress->GetText();
    // Sender and address are checked first and the copy only when they pass, so the error line
    // shows one problem at a time.
    int problem = exchange::EmailFormProblem(sender, address);
    if (problem == 0)
        problem = exchange::CopyAddressProblem(m_pCopy->GetText());
    if (problem) {
        m_pError->SetText(GetString(problem));
        return;
    }
    std::unique_ptr<CHttpRequest> request =
        exchange::StartPuzzleEmail(GetExchangeConnection(), address, sender, m_pCopy->GetText(),
                                   m_pSubject->GetText(), m_pMessage->GetText());
    // The form already passed, so a null request is put down to a missing puzzle file, as in the
    // upload dialog.
    if (!request) {
        m_pError->SetText(GetString(kStringNoPuzzleFile));
        return;
    }
    if (!HandOver(CRequestPage::kEmailSent, std::move(request)))
        CloseDialog();
}

const char* CEmailPage::ErrorText() const { return m_pError ? m_pError->GetText() : ""; }

// ---- rate dialog ----

void CRatePage::Build()
{
    MakeFrame(*this, "rpuzz", 300, 440);
    AddPicture("stars", LoadImage("Resource\\RateMenu.pic"), 100, 85);
    const int check = LoadImage("Resource\\check.pic");
    // Five radio buttons 45 apart, at y 80, 125, 170, 215 and 260, the first checked at the start;
    // a button's index plus one is its rating.
    for (int i = 0; i < 5; ++i)
        m_pStars[i] = AddRadioButton("opt", check, 50, 80 + 45 * i, "", i == 0, -1);
    m_nFont = 0;
    const int button = LoadImage("Resource\\button.pic");
    m_pRate = AddTextButton("rate", button, GetString(kStringRate), 67, 300, -1, -1);
    m_pRate->SetCallback(
        kCallbackActivated, [](const char*, CUIEvent* e) { Self<CRatePage>(e)->OnRate(); },
        reinterpret_cast<intptr_t>(this));
    // Cancel closes the dialog without a rating; the link stays for later.
    m_pCancel = AddTextButton("cancel", button, GetString(kStringCancel), 67, 350, -1, -1);
    m_pCancel->SetCallback(kCallbackActivated, [](const char*, CUIEvent*) { UIManager::Get()->EndModal(-1); }, 0);
    // Rate is the default key button and Cancel the escape one.
    m_pWindow->SetKeyButtons(m_pRate, m_pCancel);
    CUILabel* caption = AddLabel("lbl", 40, 30, 300, GetString(kStringYourRating), false);
    caption->SetFont(1);
}

void CRatePage::Show(bool show)
{
    if (!show || !m_pWindow)
        return;
    UIManager* ui = UIManager::Get();
    ui->EndModal(-1);
    // Over a won level the widgets take no input; the dialog does while it is open.
    const bool input = ui->m_bInputEnabled;
    ui->m_bInputEnabled = true;
    ui->ShowWindow(m_pWindow);
    ui->RunModal(m_pWindow);
    ui->HideWindow(m_pWindow);
    // Restored after the loop, so the level's input state is as it was before the dialog.
    ui->m_bInputEnabled = input;
}

int CRatePage::Rating() const
{
    // Example: with the third button checked the loop stops at i = 2 and returns 3.
    for (int i = 0; i < 5; ++i)
        if (m_pStars[i] && m_pStars[i]->IsChecked())
            return i + 1;
    return 0;
}

void CRatePage::OnRate()
{
    // The loop ends before anything is sent, so the dialog closes even when there is no game to
    // rate.
    UIManager::Get()->EndModal(0);
    IGameControl* game = GameControl();
    if (!game)
        return;
    const PuzzleStartInfo& info = game->StartInfo();
    exchange::StartPuzzleRating(GetExchangeConnection(), info.m_nNumber, Rating(), info.m_szPath);
    // The link is hidden only once a rating has gone out.
    if ((GameTable() != nullptr))
        GameTable()->ShowRateLink(false);
}

// ---- state dump ----

std::string DumpExchangeDialog()
{
    if (!(GameTable() != nullptr) || !UIManager::Exists())
        return "";
    std::ostringstream json;
    IGameTable* menu = GameTable();
    const CUIWindow* modal = UIManager::Get()->m_pModal;
    auto* request = dynamic_cast<CRequestPage*>(menu->Page(GamePageSlots::kRequestPage));
    // The front-end's progress dialog (the download browser's list and downloads) when it is
    // the one shown, or when the game's has nothing to tell.
    auto* menuRequest = (MenuTable() != nullptr)
                            ? dynamic_cast<CRequestPage*>(MenuTable()->Page(MenuPageSlots::kRequestPage))
                            : nullptr;
    // The front-end's page is taken when the game has none, or when the game's is hidden and
    // either the front-end's is shown or the game's has no positive string (-1 at first, 0 after a
    // failure).
    if (menuRequest && (!request || (!request->IsShown() && (menuRequest->IsShown() || request->ShownString() <= 0))))
        request = menuRequest;
    auto* upload = dynamic_cast<CUploadPage*>(menu->Page(GamePageSlots::kUploadPage));
    auto* email = dynamic_cast<CEmailPage*>(menu->Page(GamePageSlots::kEmailPage));
    auto* rate = dynamic_cast<CRatePage*>(menu->Page(GamePageSlots::kRatePage));
    // A shown progress dialog wins; the other dialogs count only when their window is the current
    // modal.
    if (request && request->IsShown()) {
        // Status is -1 when no request is held, e.g.
        // "name":"request","code":2,"status":-1,"string":53,...
        json << "\"name\":\"request\",\"code\":" << request->m_nCode << ",\"status\":"
             << (request->Request() ? request->Request()->GetStatus() : -1) << ",\"string\":" << request->ShownString()
             << ",\"problem\":" << request->ProblemString() << ",\"text\":";
        JsonString(json, request->StatusText());
    } else if (upload && modal && upload->Window() == modal) {
        json << "\"name\":\"upload\",\"error\":";
        JsonString(json, upload->ErrorText());
    } else if (email && modal && email->Window() == modal) {
        json << "\"name\":\"email\",\"error\":";
        JsonString(json, email->ErrorText());
    } else if (rate && modal && rate->Window() == modal) {
        // Gives e.g. "name":"rate","rating":3.
        json << "\"name\":\"rate\",\"rating\":" << rate->Rating();
    } else {
        // The last request's outcome stays readable after its dialog closed.
        if (request && request->ShownString() > 0 && !request->HasRequest())
            json << "\"name\":\"done\",\"string\":" << request->ShownString();
    }
    // Members only, without braces; an empty string when no branch wrote anything.
    return json.str();
}
