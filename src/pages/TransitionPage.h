// CTransitionPage: every front-end page change, the start of a game and the way back to the
// menus, behind a fade to black (about 17 frames out, 32 frames in) with the game cursor hidden.
#pragma once

#include "pages/MenuPage.h"
#include "play/PuzzleStartInfo.h"

class CUILabel;

class CTransitionPage : public CMenuPage {
public:
    enum Action { kShowPage = 0, kStartGame = 1, kLeaveGame = 2 };
    enum Phase { kIdle = 0, kFadingOut = 1, kBlack = 2, kActing = 3, kFadingIn = 4 };

    void Build() override;
    void Update() override;

    // Fades to black, acts (shows MainMenu page `page`, starts or leaves the game), fades back.
    void SwitchTo(int page, int action);
    // The same with action 1 and a copy of info; the music stops and stays off.
    void StartPuzzle(const PuzzleStartInfo& info, bool showLoading);

    int m_nTarget = 0;
    int m_nAction = kShowPage;
    int m_nPhase = kIdle;
    float m_fFade = 0.0f;
    int m_nBlack = -1;
    int m_nWhite = -1;
    CUILabel* m_pLabel = nullptr;
    bool m_bShowLabel = false;
    PuzzleStartInfo m_Info;
};
