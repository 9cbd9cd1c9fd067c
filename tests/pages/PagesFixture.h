// Shared fixture of the page tests: the widget manager on the recording backend, a recording game
// controller, and a plain page for the table tests.
#pragma once

#include "app/GameApp.h"
#include "pages/MenuPage.h"
#include "play/GameControl.h"
#include "play/PuzzleStartInfo.h"
#include "ui/UITestSupport.h"
#include "ui/UIWindow.h"

#include <string>
#include <vector>

// Logs every request of the pages to the game controller.
class RecordingGame : public IGameControl {
public:
    const PuzzleStartInfo& StartInfo() const override { return m_Info; }
    void Restart() override { m_Log.push_back("restart"); }
    void EndLevel(bool won) override { m_Log.push_back(won ? "end won" : "end"); }
    void ComicDone() override { m_Log.push_back("comic done"); }
    void ReleaseImages() override { m_Log.push_back("release"); }
    void CloseLevel() override { m_Log.push_back("leave"); }
    void SetPath(const char* path) override
    {
        m_Info.SetPath(path);
        m_Log.push_back(std::string("path ") + path);
    }
    bool StepHistory(bool redo) override
    {
        m_Log.push_back(redo ? "redo" : "undo");
        return true;
    }
    bool CanStepHistory(bool redo) const override { return redo ? m_bCanRedo : m_bCanUndo; }

    bool m_bCanUndo = false;
    bool m_bCanRedo = false;

    PuzzleStartInfo m_Info;
    std::vector<std::string> m_Log;
};

// The application object with its mode switches and game start recorded.
class RecordingApp : public CGameApp {
public:
    void StartGame(const PuzzleStartInfo& request) override
    {
        m_Started.push_back(request);
        m_pLog->push_back("start game");
    }
    void EnterMenuMode() override { m_pLog->push_back("menu mode"); }
    void EnterGameMode() override { m_pLog->push_back("game mode"); }

    std::vector<PuzzleStartInfo> m_Started;
    std::vector<std::string>* m_pLog = nullptr;
};

// A page with one background and one picture.
class PlainPage : public CMenuPage {
public:
    explicit PlainPage(const char* name, bool keepImages = true) : m_strName(name) { m_bKeepImages = keepImages; }
    void Build() override
    {
        CreateRootWindow(m_strName.c_str(), LoadImage("Resource\\plain.pic"), 0, 0, 0);
        AddPicture("pic", LoadImage("Resource\\plainpic.pic"), 10, 10);
    }
    void Update() override { ++m_nUpdates; }
    int m_nUpdates = 0;

private:
    std::string m_strName;
};

// A help-like page that records the topic it was opened at.
class TopicPage : public PlainPage, public ITopicPage {
public:
    TopicPage() : PlainPage("option") {}
    void SetTopic(int topic) override { m_nTopic = topic; }
    void Show(bool show) override
    {
        if (show)
            ++m_nOpened;
    }
    int m_nTopic = 0;
    int m_nOpened = 0;
};

class PagesTest : public UITest {
protected:
    void SetUp() override
    {
        UITest::SetUp();
        SetGameControl(&m_Game);
    }
    void TearDown() override
    {
        SetGameControl(nullptr);
        UITest::TearDown();
    }
    // True when the window is in the manager's shown list.
    bool Shown(const CUIWindow* window) const
    {
        for (CUIWindow* w : m_pManager->ShownWindows())
            if (w == window)
                return true;
        return false;
    }
    // A click at the centre of a widget (window and widget offsets added).
    void ClickOn(const CUIWidget* widget)
    {
        const plat::Rect r = widget->ScreenRect();
        Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }

    RecordingGame m_Game;
};
