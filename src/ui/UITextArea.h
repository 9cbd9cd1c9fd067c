// CUITextArea: a word-wrapped multi-line text field with a movable cursor and blinking caret.
#pragma once

#include "core/Timer.h"
#include "ui/UILabel.h"

class CUITextArea : public CUILabel {
public:
    explicit CUITextArea(const char* name);

    void SetText(const char* text) override;
    void Draw(int x, int y, int transparency) override;
    void Update() override;
    void OnChar(int character) override;
    void OnKeyDown(int key) override;
    void OnFocusLost() override;
    void OnFocusGained() override;

    void SetMargins(int horizontal, int vertical);
    // The most bytes the text may hold; a character typed beyond plays the refused sound.
    // 0 (the default): no limit.
    void SetMaxLength(int n) { m_nMaxLength = n; }
    int Cursor() const { return m_nCursor; }
    // Where the caret stands (before the 3-pixel shift) for text drawn from the inner corner.
    plat::PointF CaretPoint(const plat::PointF& innerTopLeft);

    int m_nCursor = 0;
    bool m_bFocused = false;
    bool m_bCaretShown = false;
    CTimer m_CaretTimer;
    int m_nMaxLength = 0;

private:
    int TextLength() const;
    // Characters of the text that are not tab, line feed or carriage return.
    int EndPosition() const;
};
