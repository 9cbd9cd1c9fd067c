// CHelpPage: the help dialog, eight picture pages with their texts, stepped through with the
// arrows and opened at a topic (the main menu and the level page open topic 1, a survival
// mission topic 4, the puzzle creator topic 7).
#pragma once

#include "pages/MenuPage.h"

#include <vector>

class CUIButton;
class CUILabel;
class CUIWidget;

class CHelpPage : public CMenuPage, public ITopicPage {
public:
    static constexpr int kTopics = 8;

    // One text of a topic: its string, where it stands and how wide it wraps.
    struct TopicText {
        int string;
        int x, y, width;
    };
    struct TopicPage {
        const char* picture;
        std::vector<TopicText> texts;
    };
    // The eight topics in order; topic n is kTopicTable[n - 1].
    static const TopicPage kTopicTable[kTopics];

    CHelpPage();
    void Build() override;
    // Runs the dialog modally; hiding it ends the modal loop.
    void Show(bool show) override;
    // Shows group 0 and topic n (clamped to 1..8), hides the others; no previous arrow on the
    // first topic, no next arrow on the last.
    void SetTopic(int topic) override;
    int Topic() const { return m_nTopic; }

    // Groups: 0 the frame and buttons, 1 to 8 the topics.
    std::vector<CUIWidget*> m_Groups[kTopics + 1];
    // The labels of each topic, in table order (for checking that every text fits).
    std::vector<CUILabel*> m_Texts[kTopics + 1];
    CUIButton* m_pNext = nullptr;
    CUIButton* m_pPrevious = nullptr;
    CUIButton* m_pClose = nullptr;
    int m_nTopic = 1;
};
