// CBoatman: the man's sprite and the boat's two pictures for the layout's seat count.
#include "puzzle/Boatman.h"

#include "puzzle/PuzzleArt.h"

#include <cstdio>

CBoatman::CBoatman(int seats)
{
    char path[64];
    std::snprintf(path, sizeof(path), "Resource\\boat%d.pic", seats);
    m_nBoatImage = puzzleart::LoadImage(path);
    std::snprintf(path, sizeof(path), "Resource\\boatu%d.pic", seats);
    m_nBoatFrontImage = puzzleart::LoadImage(path);
    m_nBoatWidth = puzzleart::ImageWidth(m_nBoatImage);
    m_nBoatHeight = puzzleart::ImageHeight(m_nBoatImage);
    m_pMan = puzzleart::CreateSprite("Resource\\man.spt");
    m_IdleTimer.Start(15000);
}

CBoatman::~CBoatman()
{
    puzzleart::DestroySprite(m_pMan);
    puzzleart::DestroySprite(m_pWalker);
}

void CBoatman::PlaceAtStop(float stopX, float stopY)
{
    m_fX = stopX + m_nBoatWidth / 2.0f;
    m_fY = stopY + m_nBoatHeight / 2.0f;
}
