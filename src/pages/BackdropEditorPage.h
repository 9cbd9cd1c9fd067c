// CBackdropEditorPage: the backdrop editor's buttons along the bottom of the screen (game mode 2).
// It lists the decoration files of the Template folder, creates decorations from them, steps the
// backdrop picture and the dock layout, and saves and loads backdrop files (".bkf") through the
// file dialog.
#pragma once

#include "pages/MenuPage.h"

#include <string>
#include <vector>

class CCanvasPage;
class CUILabel;
class CUIListBox;
class CUIScrollBar;

class CBackdropEditorPage : public CMenuPage {
public:
    // Dock layouts are numbered 0 to kLastLayout.
    static constexpr int kLastLayout = 8;

    CBackdropEditorPage();
    void Build() override;
    void Show(bool show) override;

    void OnCreate();
    void OnNextPicture();
    void OnNextLayout();
    void OnSave();
    void OnLoad();
    void OnClose();

    // The folder backdrops are saved in: the game's Background folder when the game folder can
    // be written, else the data folder's (made when missing).
    static std::string BackdropFolder();
    // The path the file service reads a chosen backdrop file by ("Background\name"), or empty
    // when the file lies outside both Background folders.
    static std::string GamePathOf(const std::string& chosen);

    const std::vector<std::string>& ObjectPaths() const { return m_ObjectPaths; }

    CUIListBox* m_pFiles = nullptr;
    CUIScrollBar* m_pScroll = nullptr;
    CUILabel* m_pFileName = nullptr;

private:
    void FillList();
    // The dialog's path on confirmation, or empty.
    std::string RunFileDialog(bool save);
    CCanvasPage* Canvas() const;

    std::vector<std::string> m_ObjectPaths; // "Template\<name>", in the list's order
};
