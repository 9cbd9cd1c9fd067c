// CUIEditBox: a single-line text field that grows and shrinks at its end, with a blinking caret.
#pragma once

#include "core/Timer.h"
#include "ui/UIWidget.h"

#include <functional>
#include <vector>

// Characters a text field accepts: the printable single-byte characters of the game's fonts, but
// the backslash, which the font reads as the start of a drawing command.
bool IsPrintableChar(int c);
// Plays the widget manager's sound for a typed character the code page lacks.
void PlayRefusedSound();
// The caret: string 1 of the string table, cut to its first two characters.
const char* CaretText();

class CUIEditBox : public CUIWidget {
public:
    static constexpr int kCaretPeriod = 600;

    explicit CUIEditBox(const char* name);

    void SetText(const char* text) override;
    const char* GetText() override { return m_Buffer.data(); }
    void Draw(int x, int y, int transparency) override;
    void Update() override;
    void OnChar(int character) override;
    void OnFocusLost() override;
    void OnFocusGained() override;

    void SetMaxLength(int n);
    // A test every typed printable character must pass (with the text so far); a refused one
    // plays the refused sound and is not added. Null takes every character.
    void SetCharacterTest(std::function<bool(const char* text, int character)> test) { m_CharacterTest = std::move(test); }
    void SetMargins(int horizontal, int vertical);
    int Length() const;
    // Where the text starts when drawn at (x, y): moved left so a focused box shows its end.
    plat::Point TextStart(int x, int y);

    std::vector<char> m_Buffer;
    int m_nMaxLength = 250;
    int m_nMarginX = 3;
    int m_nMarginY = 3;
    bool m_bFocused = false;
    bool m_bCaretShown = false;
    CTimer m_CaretTimer;
    std::function<bool(const char*, int)> m_CharacterTest;
};
