// The upload dialog offers the current player's name, asked of the application, and starts
// empty without one.
#include "pages/ExchangePages.h"

#include "core/AppControl.h"
#include "core/Files.h"
#include "core/StringTable.h"
#include "app/GameMenu.h"
#include "pages/PagesFixture.h"
#include "support/TestSupport.h"
#include "ui/UIEditBox.h"
#include "ui/UILabel.h"
#include "ui/UITextArea.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// An application whose only answer is the player's name.
class NamedPlayerApp : public IAppControl {
public:
    // Both calls do nothing; the app always reports menu mode and active, and PlayerName returns
    // whatever the test put in m_strName.
    void StartGame(const PuzzleStartInfo&) override {}
    void EnterMenuMode() override {}
    int Mode() const override { return kMenuMode; }
    bool IsActive() const override { return true; }
    std::string PlayerName() const override { return m_strName; }
    std::string m_strName;
};

class UploadNameTest : public PagesTest {
protected:
    void SetUp() override
    {
        PagesTest::SetUp();
        // The folders and their writability are saved for TearDown, then both folders point at the
        // temporary one, marked writable.
        m_strProgram = ProgramFolder();
        m_strData = DataFolder();
        m_bWritable = IsProgramFolderWritable();
        SetFolders(m_Folder.Str(), m_Folder.Str(), true);
        // The application control in place is saved so TearDown can put it back before the menu is
        // destroyed.
        m_pOldApp = AppControl();
        m_pMenu = std::make_unique<GameMenu>();
        m_pMenu->CreatePages();
        // The upload slot must hold a CUploadPage; the assertion stops the test if the cast fails.
        m_pUpload = dynamic_cast<CUploadPage*>(m_pMenu->Page(GameMenu::kUploadPage));
        ASSERT_NE(m_pUpload, nullptr);
    }
    void TearDown() override
    {
        SetAppControl(m_pOldApp);
        m_pMenu.reset();
        SetFolders(m_strProgram, m_strData, m_bWritable);
        PagesTest::TearDown();
    }

    testsupport::TempFolder m_Folder;
    std::string m_strProgram, m_strData;
    bool m_bWritable = true;
    IAppControl* m_pOldApp = nullptr;
    std::unique_ptr<GameMenu> m_pMenu;
    CUploadPage* m_pUpload = nullptr;
};

TEST_F(UploadNameTest, TheNameBoxStartsWithTheCurrentPlayersNameEachTimeTheDialogOpens)
{
    NamedPlayerApp app;
    struct Case {
        const char* what;
        IAppControl* app;
        const char* player;
    };
    // The first three cases share one app whose name changes between openings; the last removes
    // the application, and both it and the empty name expect an empty box.
    const Case cases[] = {
        {"a player", &app, "Ann"},
        {"another player, after the box was edited", &app, "Bob"},
        {"no profile yet", &app, ""},
        {"no application", nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app.m_strName = c.player;
        SetAppControl(c.app);
        // Stale text goes into both boxes before each opening, so the checks show that Show resets
        // the name to the player's and clears the description and the error.
        m_pUpload->m_pName->SetText("typed before");
        m_pUpload->m_pDescription->SetText("old description");
        m_pUpload->Show(true); // the recording backend ends the modal loop at once
        EXPECT_STREQ(m_pUpload->m_pName->GetText(), c.player);
        EXPECT_STREQ(m_pUpload->m_pDescription->GetText(), "");
        EXPECT_STREQ(m_pUpload->ErrorText(), "");
    }
}

} // namespace
