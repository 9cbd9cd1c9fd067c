// CScorePage and its four panels: the briefing that opens a campaign mission (standard or
// survival) and the result panel that closes a won one. Each slides up from below the screen,
// reveals its rows one after another and, on a result panel, counts the earned score up.
#pragma once

#include "frontend/MissionRules.h"
#include "pages/MenuPage.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

class CUILabel;
class CUITextButton;
class PuzzelManager;

class CScorePage : public CMenuPage {
public:
    CScorePage();

    void Build() override;
    void Show(bool show) override;
    void Update() override;
    // Writes the row values; the panels fill their own.
    virtual void Fill() {}

    // A row: its title in font 2 and its value in font 1 below it, both centred.
    void AddRow(const char* title, const char* value);
    // Sets a row's title or value text and centres it again.
    void SetRowTitle(size_t row, const char* text);
    void SetRowValue(size_t row, const char* text);
    // The title line over the window, centred.
    void SetCentredTitle(const char* text);
    bool Sliding() const;
    bool Revealing() const { return m_nRevealRow < static_cast<int>(m_Rows.size()); }

    std::vector<std::pair<CUILabel*, CUILabel*>> m_Rows;
    int m_nNextRowY = 45;
    int m_nRowGap = 10;
    int m_nRowWidth = 365;
    int m_nTargetY = 0;
    int m_nRevealRow = 0;
    int m_nRevealPart = 0;
    CUITextButton* m_pButton = nullptr;
    CUILabel* m_pScoreLabel = nullptr;
    CUILabel* m_pTotalLabel = nullptr;
    // What the mission adds to the total, under it once counted (a tenth of the score).
    CUILabel* m_pGainLabel = nullptr;
    // The result panels' second button: the next open mission of the series, at once.
    CUITextButton* m_pNext = nullptr;
    int m_nScoreShown = -1;
    int m_nScoreTarget = -1;
    int m_nTotalShown = -1;
    int m_nTotalTarget = -1;
    int m_nTotalBefore = -1;
    uint8_t m_bCounts = 0;
    CUILabel* m_pTitle = nullptr;

protected:
    // The avatar, the banner over the window and the title label.
    void AddDecoration(const char* avatar, int avatarX, int avatarY, int titleX, int titleY, const char* title);
    // Counting from 0 to score and from total to the new total.
    void StartCounting(int score, int total, int newTotal);
    void Centre(CUILabel* label);
    // The result panels: "Map" and, when the series has an open mission after this one,
    // "Next mission" beside it.
    void AddNextButton(int series);
    void PlaceResultButtons(int series);

private:
    // The fractions of the slide and the fade, so that short frames still move them.
    float m_fY = 0.0f;
    float m_fReveal = 255.0f;
};

// Slot 12: the briefing of a standard mission, with its par times.
class CMissionBriefPage : public CScorePage {
public:
    void Build() override;
    void Fill() override;
};

// Slot 13: the briefing of a survival mission.
class CSurvivalBriefPage : public CScorePage {
public:
    CSurvivalBriefPage() { m_nRowGap = 5; }
    void Build() override;
    void Fill() override;
};

// Slot 14: a standard mission won: the time against the par times and the score.
class CMissionResultPage : public CScorePage {
public:
    void Build() override;
    void Fill() override;
    // Written by the standard briefing.
    missionrules::MinSec m_ParA;
    missionrules::MinSec m_ParB;
};

// Slot 15: a survival mission won: the score against the level's par score.
class CSurvivalResultPage : public CScorePage {
public:
    CSurvivalResultPage() { m_nRowGap = 5; }
    void Build() override;
    void Fill() override;
};
