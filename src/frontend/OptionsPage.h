// COptionsPage: the options dialog. Edits the screen size, colour depth and language (used at
// the next start), smooth pictures, tutorials, full screen, and the sound and music volumes,
// which are heard at once while the dialog is open; Back puts back what was in force when it
// opened.
#pragma once

#include "frontend/LanguageList.h"
#include "frontend/ScreenSizeList.h"
#include "pages/MenuPage.h"

#include <string>
#include <vector>

class CUICheckBox;
class CUILabel;
class CUIRadioButton;
class CUIScrollBar;

class COptionsPage : public CMenuPage {
public:
    void Build() override;
    // Shows the dialog modally with the stored values; hiding it ends the modal loop.
    void Show(bool show) override;
    // While the dialog is open: a slider moved by any means (drag, arrows, held arrows) is heard.
    void Update() override;

    // Puts the stored values into the widgets; the sliders move through -100 so that they
    // redraw even when the value is the same.
    void LoadValues();
    // The message is shown while the chosen screen size, colour depth or language differs from
    // the stored one.
    void UpdateMessage();
    // The previous (-1) or next (1) screen size of the list, going round.
    void SwitchScreenSize(int step);
    // The size the arrows stand on.
    ScreenSizeChoice ChosenScreenSize() const;
    bool ScreenSizeDiffers() const;
    // The previous (-1) or next (1) language of the game folder, going round.
    void SwitchLanguage(int step);
    bool LanguageDiffers() const;
    // The chosen language's file ("deu.lang"); empty when the folder lists none.
    std::string ChosenLanguageFile() const;
    // Stores every value, applies the volumes, the filter and the window mode, closes with 0.
    void Accept();
    // Puts back the volumes and window mode in force when the dialog opened, closes with -1.
    void Back();

    // What the settings mean for the running game: the group 2 sound volume, the music volume,
    // the drawing filter and the window mode; each is skipped when its service is not running.
    static void ApplySoundVolume(int volume);
    static void ApplyMusicVolume(int volume);
    static void ApplySmoothImage(bool smooth);
    static void ApplyFullScreen(bool fullScreen);

    CUILabel* m_pResolution = nullptr;
    CUIRadioButton* m_pDepth32 = nullptr;
    CUIRadioButton* m_pDepth16 = nullptr;
    CUICheckBox* m_pSmooth = nullptr;
    CUICheckBox* m_pVerbose = nullptr;
    CUICheckBox* m_pFullScreen = nullptr;
    CUIScrollBar* m_pSound = nullptr;
    CUIScrollBar* m_pMusic = nullptr;
    CUILabel* m_pMessage = nullptr;
    CUILabel* m_pLanguage = nullptr;
    // The game folder's languages when the dialog opened, and the one chosen (-1 none).
    std::vector<LanguageChoice> m_Languages;
    int m_nChosenLanguage = -1;
    // Where the string tables are looked for; empty: the program folder.
    std::string m_strLanguageFolder;
    // The screen sizes offered when the dialog opened, and the one the arrows stand on.
    std::vector<ScreenSizeChoice> m_ScreenSizes;
    int m_nChosenSize = 0;
    // The volumes last applied from the sliders.
    int m_nHeardSound = -1;
    int m_nHeardMusic = -1;
    // Set by Accept when the settings file could not be written; told once the dialog is closed.
    bool m_bSaveFailed = false;
    // The window mode when the dialog opened, for Back.
    bool m_bOpenedFullScreen = false;

private:
    void ShowChosenLanguage();
    void ShowChosenScreenSize();
};
