// The save and load dialog on a real folder tree: what it lists, how it moves between folders,
// and what it hands back on confirmation.
#include "pages/FilePage.h"

#include "core/Files.h"
#include "core/StringTable.h"
#include "pages/PagesFixture.h"
#include "ui/UIButton.h"
#include "ui/UIEditBox.h"
#include "ui/UIListBox.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class FilePageTest : public PagesTest {
protected:
    void SetUp() override
    {
        PagesTest::SetUp();
        StringTable::Instance().Clear();
        StringTable::Instance().Parse("15 \"Save\"\n16 \"Load\"\n17 \"Cancel\"\n21 \"[%s]\"\n22 \"[..]\"\n"
                                      "906 \"This file exists already.\"\n1105 \"Bad name\"\n1106 \"Too long\"\n");
        // The process id in the folder name keeps test processes running at the same time from
        // sharing a tree, and remove_all first clears anything a crashed run left behind.
        m_Root = fs::temp_directory_path() / ("tidewick-files-" + std::to_string(getpid()));
        fs::remove_all(m_Root);
        fs::create_directories(m_Root / "b_dir");
        fs::create_directories(m_Root / "a_dir" / "inner");
        fs::create_directories(m_Root / ".hidden_dir");
        // The files cover sorting order, an ending that only starts with ".puz", a different
        // ending, a dot name and a file whose name looks like a folder row; each gets one byte so
        // it is a plain non-empty file.
        for (const char* name : {"z.puz", "a.puz", "x.puzz", "notes.txt", ".hidden.puz", "[fake].puz"})
            std::ofstream(m_Root / name) << "x";
        // The link names itself, so it can never be resolved and stands for a broken entry the
        // listing must skip.
        fs::create_symlink("loop", m_Root / "loop.puz");   // a link to itself
        fs::create_symlink("a_dir", m_Root / "link_dir"); // a link to a folder counts as one
        // A named pipe with the matching ending stands for a special file that must not be listed.
        mkfifo((m_Root / "pipe.puz").c_str(), 0644);
        m_Page.Build();
        m_Page.SetFilter(".puz");
    }
    void TearDown() override
    {
        // remove_all deletes the links themselves without following them, so the folder "link_dir"
        // points at is not removed twice.
        fs::remove_all(m_Root);
        StringTable::Instance().Clear();
        PagesTest::TearDown();
    }
    // Reads the list box text row by row, in the order the page shows them.
    std::vector<std::string> Rows()
    {
        std::vector<std::string> rows;
        for (int i = 0; i < m_Page.m_pFiles->GetCount(); ++i)
            rows.emplace_back(m_Page.m_pFiles->GetItemText(i));
        return rows;
    }
    // Returns the first row whose text matches exactly; on no match it records a non-fatal failure
    // and returns -1, which the caller then passes on.
    int RowOf(const std::string& text)
    {
        std::vector<std::string> rows = Rows();
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i] == text)
                return static_cast<int>(i);
        ADD_FAILURE() << "no row " << text;
        return -1;
    }
    // Acts like a user edit: the text is put in the box and the change handler is called, which is
    // what hides a shown warning in the overwrite test.
    void Type(const std::string& name)
    {
        m_Page.m_pName->SetText(name.c_str());
        m_Page.OnNameChanged();
    }

    fs::path m_Root;
    CFilePage m_Page;
};

TEST_F(FilePageTest, ListsTheWayUpThenFoldersThenMatchingFilesByNameLeavingOutHiddenBrokenAndSpecialEntries)
{
    // The path is given with a trailing slash, but Folder() comes back without it.
    ASSERT_TRUE(m_Page.ListFolder(m_Root.string() + "/"));
    EXPECT_EQ(m_Page.Folder(), m_Root.string());
    // ".puz" also matches ".puzz"; the loop, the pipe, "notes.txt" and dot names are left out.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"[..]", "[a_dir]", "[b_dir]", "[link_dir]", "[fake].puz", "a.puz",
                                                "x.puzz", "z.puz"}));
    // After listing, the first row, here the way up, is selected.
    EXPECT_EQ(m_Page.m_pFiles->GetSelected(), 0);

    ASSERT_TRUE(m_Page.ListFolder("/"));
    EXPECT_NE(Rows().front(), "[..]") << "the root has no way up";
}

TEST_F(FilePageTest, ActivationOpensFoldersByTheirRealNameGoesUpAndLeavesFilesAlone)
{
    m_Page.ListFolder(m_Root.string());
    // Activating a file row keeps the folder, even though "[fake].puz" has the brackets of a
    // folder row, so the page tells folders from files by the entry and not by the row text.
    m_Page.OnFileActivated(RowOf("[fake].puz")); // a file named like a folder is still a file
    EXPECT_EQ(m_Page.Folder(), m_Root.string());

    m_Page.OnFileActivated(RowOf("[a_dir]"));
    EXPECT_EQ(m_Page.Folder(), (m_Root / "a_dir").string());
    // "a_dir" holds only "inner", so the list is the way up and that one folder.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"[..]", "[inner]"}));

    m_Page.OnFileActivated(RowOf("[..]"));
    EXPECT_EQ(m_Page.Folder(), m_Root.string());
}

TEST_F(FilePageTest, SelectingAFileTakesItsNameAndEnablesConfirmingInLoadMode)
{
    // false is load mode and true is save mode, as the test names show.
    m_Page.SetMode(false);
    m_Page.ListFolder(m_Root.string());
    // With no name chosen yet, the Load button starts disabled.
    EXPECT_FALSE(m_Page.m_pLoad->IsEnabled());
    m_Page.m_pFiles->Select(RowOf("[fake].puz"));
    EXPECT_EQ(m_Page.Name(), "[fake].puz");
    EXPECT_TRUE(m_Page.m_pLoad->IsEnabled());
    // Confirming joins the current folder and the name into the full path stored in m_szResult.
    m_Page.OnConfirm();
    EXPECT_EQ(m_Page.m_szResult, (m_Root / "[fake].puz").string());

    m_Page.m_pFiles->Select(RowOf("[b_dir]")); // a folder does not change the name
    EXPECT_EQ(m_Page.Name(), "[fake].puz");
}

TEST_F(FilePageTest, SavingAddsTheEndingAndOverwritingNeedsASecondPressWithTheWarningShown)
{
    m_Page.SetMode(true);
    m_Page.ListFolder(m_Root.string());

    // "mine" has no ending, so confirming appends the filter's ".puz" both in the name box and in
    // the result.
    Type("mine");
    m_Page.OnConfirm();
    EXPECT_EQ(m_Page.Name(), "mine.puz");
    EXPECT_EQ(m_Page.m_szResult, (m_Root / "mine.puz").string());

    // The result is cleared so that an empty result later proves a press did not confirm.
    m_Page.m_szResult.clear();
    Type("a.puz");
    m_Page.OnConfirm();
    // The first press on an existing name only shows the warning and gives no result.
    EXPECT_TRUE(m_Page.WarningShown());
    EXPECT_TRUE(m_Page.m_szResult.empty());
    Type("a.puz"); // typing hides the warning, so the next press warns again
    EXPECT_FALSE(m_Page.WarningShown());
    m_Page.OnConfirm();
    EXPECT_TRUE(m_Page.m_szResult.empty());
    // This second press, with the warning still shown, is the one that confirms the overwrite.
    m_Page.OnConfirm();
    EXPECT_EQ(m_Page.m_szResult, (m_Root / "a.puz").string());
}

TEST_F(FilePageTest, ANameDifferingOnlyInCaseFromAFileWarnsBeforeReplacingIt)
{
    m_Page.SetMode(true);
    m_Page.ListFolder(m_Root.string());
    // "A.puz" and "Z.puz" differ only in case from "a.puz" and "z.puz", and the page must treat
    // them as existing files.
    for (const std::string name : {"A", "Z"}) { // saved as "A.puz" and "Z.puz"
        m_Page.m_szResult.clear();
        Type(name);
        m_Page.OnConfirm();
        EXPECT_TRUE(m_Page.WarningShown()) << name;
        EXPECT_STREQ(m_Page.WarningText(), "This file exists already.") << name;
        EXPECT_TRUE(m_Page.m_szResult.empty()) << name;
        m_Page.OnConfirm();
        EXPECT_FALSE(m_Page.m_szResult.empty()) << name;
    }
}

TEST_F(FilePageTest, NamesAreShownAsPlainTextAndAListedFileOpensByItsRealName)
{
    // Names with a plain backslash, a backslash sequence of the kind the font would read as an
    // escape, and a line break.
    std::ofstream(m_Root / "we\\rd.puz") << "backslash";
    std::ofstream(m_Root / "bs\\c255x0x0xred.puz") << "red";
    std::ofstream(m_Root / "two\nrows.puz") << "rows";
    m_Page.SetMode(false);
    m_Page.ListFolder(m_Root.string());
    // The rows and the name box never hold the font's escapes or line breaks.
    for (const std::string& row : Rows())
        EXPECT_EQ(row.find_first_of("\\\n"), std::string::npos) << row;
    // In the rows the backslash is dropped and the line break becomes a space.
    RowOf("bsc255x0x0xred.puz");
    RowOf("two rows.puz");
    // The row and the name box show the cleaned name, yet confirming gives the real name on disk,
    // so the page keeps each row's real name apart from its text.
    m_Page.m_pFiles->Select(RowOf("werd.puz"));
    EXPECT_STREQ(m_Page.m_pName->GetText(), "werd.puz");
    m_Page.OnConfirm();
    ASSERT_EQ(m_Page.m_szResult, (m_Root / "we\\rd.puz").string());
    bool found = false;
    // Reading the file back proves the returned path names the file that was written.
    EXPECT_EQ(ReadWholeFile(m_Page.m_szResult.c_str(), &found), "backslash");
    EXPECT_TRUE(found);
}

TEST_F(FilePageTest, NamesThatLeaveTheFolderAndOverlongPathsAreRefusedWithAMessage)
{
    m_Page.SetMode(true);
    m_Page.ListFolder(m_Root.string());
    // Each name tries to leave the folder, names a sub path, or holds a control character; every
    // one must be refused as a bad name with no result.
    for (const std::string name : {"../up.puz", "a/b.puz", "..", ".", "x.puz\\..\\..\\eng.lang", "..\\..\\escaped",
                                   "sub\\keep", "two\nlines", "tab\tname", "del\x7f"}) {
        Type(name);
        m_Page.OnConfirm();
        EXPECT_TRUE(m_Page.WarningShown()) << name;
        EXPECT_STREQ(m_Page.WarningText(), "Bad name") << name;
        EXPECT_TRUE(m_Page.m_szResult.empty()) << name;
    }
    // After an attempt to list a deep folder of about 400 characters, a 200-character name must be
    // refused as too long rather than as a bad name.
    m_Page.ListFolder("/" + std::string(200, 'd') + "/" + std::string(200, 'e'));
    Type(std::string(200, 'n'));
    m_Page.OnConfirm();
    EXPECT_STREQ(m_Page.WarningText(), "Too long");
    EXPECT_TRUE(m_Page.m_szResult.empty());

    m_Page.ListFolder(m_Root.string());
    // A path one character over kMaxPath makes ListFolder return false, and the page stays in the
    // folder it had.
    EXPECT_FALSE(m_Page.ListFolder("/" + std::string(CFilePage::kMaxPath + 1, 'd')));
    EXPECT_EQ(m_Page.Folder(), m_Root.string());
}

TEST_F(FilePageTest, ThePlaceHoldingTheFolderIsSelectedAndChoosingAPlaceListsIt)
{
    const char* oldHome = std::getenv("HOME");
    const std::string home = oldHome ? oldHome : "";
    // HOME is pointed at the test tree so home becomes a place, and the documents variable is
    // removed so it cannot offer a competing place.
    setenv("HOME", m_Root.c_str(), 1);
    unsetenv("XDG_DOCUMENTS_DIR");
    m_Page.ListFolder((m_Root / "a_dir").string());
    const auto& places = m_Page.Places();
    // "a_dir" lies under both "/" and home; home is the longer match, so it is the place selected.
    int selected = m_Page.m_pDrives->GetSelected();
    ASSERT_GE(selected, 0);
    EXPECT_EQ(places[static_cast<size_t>(selected)].path, m_Root.string()) << "home is the closest place";

    // Selecting the "/" place lists that folder at once, without any further call.
    for (size_t i = 0; i < places.size(); ++i)
        if (places[i].path == "/")
            m_Page.m_pDrives->Select(static_cast<int>(i));
    EXPECT_EQ(m_Page.Folder(), "/");
    // Puts back the HOME value saved at the start.
    setenv("HOME", home.c_str(), 1);
}

} // namespace
