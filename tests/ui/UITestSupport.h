// Shared fixture of the toolkit tests: a manager on the fake backend, a probe widget that logs
// every event it receives, and helpers that route mouse and key messages the way the
// application's window procedure does.
#pragma once

#include "FakeUIBackend.h"
#include "core/StringTable.h"
#include "platform/Clock.h"
#include "platform/desktop/WindowMessages.h"
#include "ui/UIManager.h"
#include "ui/UIWidget.h"
#include "ui/UIWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Logs "<name>:<event>" for every event operation.
class ProbeWidget : public CUIWidget {
public:
    ProbeWidget(const char* name, std::vector<std::string>* log) : CUIWidget(name), m_pLog(log) {}
    void OnMouseDown(int b, int, int) override { Log("down" + std::to_string(b)); }
    void OnMouseUp(int b, int, int) override { Log("up" + std::to_string(b)); }
    void OnDoubleClick(int b, int, int) override { Log("dbl" + std::to_string(b)); }
    void OnChar(int c) override { Log(std::string("char") + static_cast<char>(c)); }
    void OnKeyDown(int k) override { Log("key" + std::to_string(k)); }
    void OnFocusLost() override { Log("lost"); }
    void OnFocusGained() override { Log("gained"); }
    void OnMouseEnter() override { Log("enter"); }
    void OnMouseMove(int, int) override { Log("move"); }
    void OnMouseLeave() override { Log("leave"); }

private:
    void Log(const std::string& event) { m_pLog->push_back(std::string(m_szName) + ":" + event); }
    std::vector<std::string>* m_pLog;
};

class UITest : public ::testing::Test {
protected:
    void SetUp() override
    {
        plat::Clock::Instance().UseVirtualTime(true);
        m_pManager = std::make_unique<UIManager>(&m_Backend);
    }
    void TearDown() override { m_pManager.reset(); }

    UIManager& Manager() { return *m_pManager; }

    ProbeWidget* AddProbe(CUIWindow* window, const char* name, plat::Rect rect)
    {
        auto* probe = new ProbeWidget(name, &m_Log);
        probe->SetPosition(rect.left, rect.top);
        probe->SetSize(rect.right - rect.left, rect.bottom - rect.top);
        window->AddWidget(probe);
        return probe;
    }

    void Send(plat::MessageId message, int x, int y, plat::WParam wParam = 0)
    {
        Manager().HandleMessage(nullptr, message, wParam, MakeMouseLParam(x, y));
    }
    void Move(int x, int y) { Send(WM_MOUSEMOVE, x, y); }
    void Click(int x, int y)
    {
        Send(WM_LBUTTONDOWN, x, y);
        Send(WM_LBUTTONUP, x, y);
    }
    void Key(plat::MessageId message, int code) { Manager().HandleMessage(nullptr, message, static_cast<plat::WParam>(code), 0); }
    // Runs n main-loop frames of widget updates on the virtual clock.
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            plat::Clock::Instance().AdvanceFrame();
            Manager().Update();
        }
    }

    FakeUIBackend m_Backend;
    std::unique_ptr<UIManager> m_pManager;
    std::vector<std::string> m_Log;
};
