// CTutorial: a tutorial script over the game: pages of text boxes with arrows, each page waiting
// for a message of the message queue (101, a click) before the next one shows.
#pragma once

#include <memory>
#include <string>
#include <vector>

class CUIFrame;
class CUITypewriter;

// One box of a tutorial page: a text in a panel, with an arrow from tail to head.
struct TUTORIAL_BOX {
    int nText = 0;    // string number
    int nWidth = 0;
    float fX = 0.0f;
    float fY = 0.0f;
    float fTailX = 0.0f;
    float fTailY = 0.0f;
    float fHeadX = 0.0f;
    float fHeadY = 0.0f;
    int bWorld = 0;   // box and arrow in world coordinates; the view centres on the arrow head
};

struct TUTORIAL_PAGE {
    int nMessage = 101;
    std::vector<TUTORIAL_BOX> Boxes; // at most five
};

class CTutorial {
public:
    static constexpr int kMaxBoxes = 5;

    CTutorial();
    ~CTutorial();
    CTutorial(const CTutorial&) = delete;
    CTutorial& operator=(const CTutorial&) = delete;

    // Reads a script (tag "TUTORIAL") and shows its first page; a script without pages (or a
    // missing one) leaves the tutorial finished.
    void Load(const char* path);
    void Update();
    void Draw();
    // No pages, finished, every box hidden.
    void Clear();

    bool Finished() const { return m_bFinished; }
    int CurrentPage() const { return m_nCurrent; }
    int PageCount() const { return static_cast<int>(m_Pages.size()); }
    const TUTORIAL_PAGE* Page(int index) const;
    CUITypewriter* Label(int slot) const { return m_pLabels[slot]; }
    CUIFrame* Panel(int slot) const { return m_pPanels[slot]; }

private:
    void MakeWidgets();
    void ShowPage();
    // Shows every text still typing whole; true when one was.
    bool CompleteTyping();
    void DrawArrow(const TUTORIAL_BOX& box);

    std::vector<std::unique_ptr<TUTORIAL_PAGE>> m_Pages;
    int m_nCurrent = 0;
    int m_nMargin = 35;
    int m_nArrowImage = -1;
    bool m_bFinished = true;
    CUITypewriter* m_pLabels[kMaxBoxes] = {};
    CUIFrame* m_pPanels[kMaxBoxes] = {};
};
