// The puzzle exchange's dialogs of the game: uploading and e-mailing the creator's puzzle, rating a
// downloaded puzzle, and the progress dialog that waits for a running request.
#pragma once

#include "pages/MenuPage.h"
#include "play/PuzzleStartInfo.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class CHttpRequest;
class CUIEditBox;
class CUILabel;
class CUIRadioButton;
class CUIScrollBar;
class CUITextArea;
class CUITextButton;

// Waits for one request, shows its progress and, when it ends, what came of it.
class CRequestPage : public CMenuPage {
public:
    // What the finished request means.
    enum Code { kEmailSent = 1, kUploaded = 2, kListReceived = 3, kDownloaded = 4 };
    // What the page that started the request does with its reply once it arrived whole (HTTP
    // status 200): the string number of a message to show when the dialog has closed, or 0.
    using Completion = std::function<int(CHttpRequest& request)>;

    CRequestPage();
    ~CRequestPage() override;
    void Build() override;
    void Update() override;

    // Takes the request and its completion code, closes the dialog that started it and runs
    // itself modally from the next frame on (after that dialog's own loop has ended). The
    // completion, when given, takes the finished reply in place of the code's own: the
    // download browser's list comes in that way.
    void Wait(int code, std::unique_ptr<CHttpRequest> request, Completion completion = nullptr);
    // The game a download (code 4) starts once its puzzle is saved: its exchange id names the
    // file, and the saved file's path is played.
    void SetStartInfo(const PuzzleStartInfo& info) { m_StartInfo = info; }
    const PuzzleStartInfo& StartInfo() const { return m_StartInfo; }
    // Cancels and drops the request and closes the dialog.
    void OnCancel();

    bool HasRequest() const { return m_pRequest != nullptr; }
    const CHttpRequest* Request() const { return m_pRequest.get(); }
    const char* StatusText() const;
    // The string number last shown (-1 at first; 0 for a failure text).
    int ShownString() const { return m_nShownString; }
    // The string that tells why the request failed (0 while it has not failed).
    int ProblemString() const { return m_nProblemString; }
    int m_nCode = 0;

    CUILabel* m_pStatus = nullptr;
    CUITextButton* m_pCancel = nullptr;

private:
    void ShowStatus(int stringNumber);
    void ShowText(const char* text);
    void Complete();
    void Fail();
    // Code 4: keeps the reply as the puzzle's file when it is a playable level and starts it.
    int SaveAndStart(CHttpRequest& request);

    std::unique_ptr<CHttpRequest> m_pRequest;
    Completion m_Completion;
    PuzzleStartInfo m_StartInfo;
    int m_nShownString = -1;
    int m_nProblemString = 0;
    bool m_bOpenPending = false;
    // The message to show once the dialog's loop has ended (0 for none).
    int m_nMessage = 0;
};

// Uploads "Puzzle\cache.tmp" with the player's name and a description.
class CUploadPage : public CMenuPage {
public:
    void Build() override;
    void Show(bool show) override;
    // Checks the form and starts the upload; the error line says what is missing.
    void OnSend();
    const char* ErrorText() const;

    CUIEditBox* m_pName = nullptr;
    CUITextArea* m_pDescription = nullptr;
    CUIScrollBar* m_pScroll = nullptr;
    CUILabel* m_pError = nullptr;
    CUITextButton* m_pSend = nullptr;
    CUITextButton* m_pCancel = nullptr;
};

// E-mails "Puzzle\cache.tmp" to an address with a message.
class CEmailPage : public CMenuPage {
public:
    void Build() override;
    void Show(bool show) override;
    void OnSend();
    const char* ErrorText() const;

    CUIEditBox* m_pSender = nullptr;
    CUIEditBox* m_pAddress = nullptr;
    CUIEditBox* m_pCopy = nullptr;
    CUIEditBox* m_pSubject = nullptr;
    CUITextArea* m_pMessage = nullptr;
    CUIScrollBar* m_pScroll = nullptr;
    CUILabel* m_pError = nullptr;
    CUITextButton* m_pSend = nullptr;
    CUITextButton* m_pCancel = nullptr;
};

// One to five stars for the downloaded puzzle just played.
class CRatePage : public CMenuPage {
public:
    void Build() override;
    void Show(bool show) override;
    // 1 + the first checked star, 0 when none is checked.
    int Rating() const;
    // Sends the rating (nobody waits for it), records the puzzle as rated and hides the rate link.
    void OnRate();

    CUIRadioButton* m_pStars[5] = {};
    CUITextButton* m_pRate = nullptr;
    CUITextButton* m_pCancel = nullptr;
};

// The shown dialog of the game's exchange dialogs, for the state dump: its name ("upload",
// "email", "rate", "request") and its state as JSON members (without braces); empty when none.
std::string DumpExchangeDialog();
