// The help dialog.
#include "frontend/HelpPage.h"

#include "core/StringTable.h"
#include "ui/UIBackend.h"
#include "ui/UIButton.h"
#include "ui/UILabel.h"
#include "ui/UIManager.h"
#include "ui/UIPicture.h"
#include "ui/UIWindow.h"

#include <algorithm>

namespace {

constexpr int kWidth = 725;
constexpr int kHeight = 565;
// Topic 2's picture shows three "eats" plates between eater and victim (wolf, sheep; fox, hen;
// hen, grain); their centres in the dialog. The word is written on them in the game's language.
constexpr int kEatPlateCentresX[] = {173, 453, 603};
constexpr int kEatPlateCentreY = 83;

CHelpPage* PageOf(CUIEvent* event) { return reinterpret_cast<CHelpPage*>(event->m_nUser); }

} // namespace

// The last topic's one text is broken into lines by hand; it wraps at the picture's inner
// width, so that it stays inside the dialog.
const CHelpPage::TopicPage CHelpPage::kTopicTable[kTopics] = {
    {"Resource\\help1.pic", {{751, 280, 80, 350}, {752, 43, 405, 200}, {753, 260, 405, 200}, {754, 482, 405, 200}}},
    {"Resource\\help2.pic", {{755, 60, 245, 600}, {756, 350, 340, 250}}},
    {"Resource\\help3.pic", {{757, 70, 65, 600}, {758, 135, 95, 500}, {759, 135, 190, 500}, {760, 135, 280, 500}}},
    {"Resource\\help4.pic", {{761, 265, 60, 350}, {762, 42, 397, 200}, {763, 260, 397, 200}, {764, 480, 397, 200}}},
    {"Resource\\help5.pic", {{765, 325, 90, 330}, {766, 325, 260, 330}}},
    {"Resource\\help6.pic", {{767, 90, 50, 500}, {768, 225, 105, 380}, {769, 225, 165, 380}, {770, 225, 235, 380}}},
    {"Resource\\help7.pic", {{771, 60, 40, 600}, {772, 215, 130, 440}, {773, 215, 250, 440}, {774, 215, 355, 440}}},
    {"Resource\\helpbk.pic", {{775, 50, 50, 625}}},
};

CHelpPage::CHelpPage() { m_bKeepImages = false; }

void CHelpPage::Build()
{
    m_Groups[0].push_back(CreateFramedDialog("option", kWidth, kHeight, 2));
    const intptr_t self = reinterpret_cast<intptr_t>(this);

    m_pNext = AddTextButton("but", LoadImage("Resource\\RightArrow.pic"), GetString(130), 480, 488, -1, -1);
    m_pNext->SetCallback(kCallbackActivated, [](const char*, CUIEvent* e) {
        PageOf(e)->SetTopic(std::min(PageOf(e)->Topic() + 1, kTopics));
    }, self);
    m_pPrevious = AddTextButton("but", LoadImage("Resource\\LeftArrow.pic"), GetString(131), 205, 488, -1, -1);
    m_pPrevious->SetCallback(kCallbackActivated, [](const char*, CUIEvent* e) {
        PageOf(e)->SetTopic(std::max(PageOf(e)->Topic() - 1, 1));
    }, self);
    m_pClose = AddTextButton("but", LoadImage("Resource\\button.pic"), GetString(132), 280, 493, -1, -1);
    m_pClose->SetCallback(kCallbackActivated, [](const char*, CUIEvent*) { UIManager::Get()->EndModal(0); }, 0);
    m_Groups[0].insert(m_Groups[0].end(), {m_pNext, m_pPrevious, m_pClose});
    m_pWindow->SetKeyButtons(m_pClose, m_pClose);

    // The topics' texts are black, in the normal font.
    m_nFont = 0;
    m_nTextColour = 0xFF000000;
    for (int topic = 1; topic <= kTopics; ++topic) {
        const TopicPage& entry = kTopicTable[topic - 1];
        CUIPicture* picture = AddPicture("pic", LoadImage(entry.picture), 25, 25);
        picture->SetVisible(false);
        m_Groups[topic].push_back(picture);
        for (const TopicText& text : entry.texts) {
            CUILabel* label = AddLabel("lbl", text.x, text.y, text.width, GetString(text.string), true);
            label->SetVisible(false);
            m_Groups[topic].push_back(label);
            m_Texts[topic].push_back(label);
        }
    }
    for (int centreX : kEatPlateCentresX) {
        const char* word = GetString(134);
        const plat::Point size = UIManager::Backend().MeasureText(m_nFont, word);
        CUILabel* label = AddLabel("lbl", centreX - size.x / 2, kEatPlateCentreY - size.y / 2, size.x + 4, word, false);
        label->SetVisible(false);
        m_Groups[2].push_back(label);
    }
}

void CHelpPage::SetTopic(int topic)
{
    topic = std::clamp(topic, 1, kTopics);
    for (int group = 0; group <= kTopics; ++group)
        for (CUIWidget* widget : m_Groups[group])
            widget->SetVisible(group == 0 || group == topic);
    m_pNext->SetVisible(topic != kTopics);
    m_pPrevious->SetVisible(topic != 1);
    m_nTopic = topic;
}

void CHelpPage::Show(bool show)
{
    // Hiding ends the dialog's own modal loop, never another window's.
    if (!show) {
        if (UIManager::Get()->m_pModal == m_pWindow)
            UIManager::Get()->EndModal(0);
        return;
    }
    UIManager::Get()->RunModal(m_pWindow);
}
