// Golden images of the widget gallery drawn by the real renderer with a bitmap font, in its
// normal, hover, pressed and disabled states. Input is a script of mouse moves and clicks
// posted to the window's message queue and dispatched to the widget manager, as the
// application's window procedure does.
#include "support/RenderFixture.h"

#include "app/ScriptRunner.h"
#include "platform/Clock.h"
#include "ui/RendererUIBackend.h"
#include "ui/UIButton.h"
#include "ui/UICheckBox.h"
#include "ui/UIListBox.h"
#include "ui/UIManager.h"
#include "ui/UIOptionSpinner.h"
#include "ui/UIScrollBar.h"
#include "ui/WidgetGallery.h"

using namespace enginetest;

class GalleryGoldenTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        plat::Clock::Instance().UseVirtualTime(true);
        WriteFixtureFont(Program(), "normal_eng.font", "normal_eng.png");
        ASSERT_EQ(R()->LoadFont("Font\\normal_eng.font"), 0);
        ASSERT_TRUE(CWidgetGallery::WriteImages(Program().string()));
        m_pBackend = std::make_unique<RendererUIBackend>(RendererUIBackend::Hooks{}, R());
        m_pManager = std::make_unique<UIManager>(m_pBackend.get());
        m_Gallery.Build();
        m_Gallery.Show(true);
    }
    void TearDown() override
    {
        m_pManager.reset();
        RenderTest::TearDown();
    }

    // Runs the script's input through the window's queue into the widget manager.
    void Play(const std::string& script)
    {
        ScriptRunner runner;
        std::string error;
        ASSERT_TRUE(runner.LoadText(script, error)) << error;
        ScriptRunner::Hooks hooks;
        hooks.post = [this](plat::MessageId m, plat::WParam w, plat::LParam l) { m_Window.PostMessage(m, w, l); };
        runner.SetHooks(hooks);
        while (!runner.Finished()) {
            ASSERT_TRUE(runner.BeforeFrame()) << runner.Error();
            Dispatch();
            Frame();
        }
    }
    void Post(plat::MessageId message, int x, int y)
    {
        m_Window.PostMessage(message, 0, MakeMouseLParam(x, y));
        Dispatch();
    }
    void Dispatch()
    {
        plat::WindowMessage message;
        while (m_Window.PeekMessage(message))
            m_pManager->HandleMessage(&m_Window, message.message, message.wParam, message.lParam);
    }
    void Frame()
    {
        plat::Clock::Instance().AdvanceFrame();
        m_pManager->Update();
        BeginFrame();
        m_pManager->DrawLayer(0);
        EndFrame();
    }
    void ExpectGallery(const std::string& state)
    {
        // Presenting swaps the device's buffers, so the fixture's back buffer holds the frame
        // before the last one: draw the state twice.
        Frame();
        Frame();
        ExpectGolden("widget_gallery_" + state, 0, 0, 400, 300);
    }

    std::unique_ptr<RendererUIBackend> m_pBackend;
    std::unique_ptr<UIManager> m_pManager;
    CWidgetGallery m_Gallery;
};

TEST_F(GalleryGoldenTest, NormalState)
{
    EXPECT_EQ(m_Gallery.m_pButton->Width(), 60);
    EXPECT_EQ(m_Gallery.m_pListBox->VisibleRows(), 7);
    ExpectGallery("normal");
}

TEST_F(GalleryGoldenTest, HoverState)
{
    Play("move 40 25\nwait 1\n");
    EXPECT_EQ(m_Gallery.m_pButton->SourceRect().left, 60);
    ExpectGallery("hover");
}

TEST_F(GalleryGoldenTest, PressedState)
{
    Play("move 40 25\nwait 1\n");
    Post(WM_LBUTTONDOWN, 40, 25);
    EXPECT_EQ(m_Gallery.m_pButton->SourceRect().left, 120);
    ExpectGallery("pressed");
}

TEST_F(GalleryGoldenTest, ClickedAndDisabledState)
{
    // Check the box, pick the second radio button and list item, step the option, type.
    Play("click 15 102\nclick 15 152\nclick 170 120\nclick 96 210\nclick 200 80\ntype Hi\nwait 1\n");
    EXPECT_TRUE(m_Gallery.m_pCheckBox->IsChecked());
    EXPECT_TRUE(m_Gallery.m_pRadio[1]->IsChecked());
    EXPECT_EQ(m_Gallery.m_pListBox->GetSelected(), 1);
    EXPECT_EQ(m_Gallery.m_pOption->GetSelected(), 1);
    const std::vector<CUIWidget*> disable = {m_Gallery.m_pButton, m_Gallery.m_pTextButton, m_Gallery.m_pCheckBox,
                                             m_Gallery.m_pScrollBar};
    for (CUIWidget* widget : disable)
        widget->SetEnabled(false);
    ExpectGallery("clicked_disabled");
}
