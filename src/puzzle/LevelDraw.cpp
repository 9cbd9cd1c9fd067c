// Drawing the level: units on docks and seats, the boat and the boatman with the buttons that
// follow him, the smoke and the score texts; and the overlay of callout, hint pointers and the
// survival waiting line.
#include "puzzle/PuzzelManager.h"

#include "core/NumberFormat.h"
#include "core/StringTable.h"
#include "puzzle/Animal.h"
#include "puzzle/Boatman.h"
#include "puzzle/LevelControls.h"
#include "puzzle/PuzzleArt.h"
#include "ui/UILabel.h"

#include <algorithm>
#include <string>

namespace {
constexpr int kScoreFont = 2;
// The top byte is left zero so that the score text's alpha, taken from its remaining life, can be
// ORed into it when drawing.
constexpr uint32_t kScoreColour = 0x0016EA00u; // alpha from the text's life
// The y at which every hint pointer is drawn, whatever the y of its hint point; the callout box
// sits above it.
constexpr float kCalloutTop = 300.0f;
// The survival waiting line: icons from the left, the remaining crossings before them.
constexpr int kWaitingShown = 6;
constexpr float kWaitingLeft = 127.0f;
constexpr float kWaitingCentreY = 107.0f;
constexpr float kWaitingGap = 4.0f;
// Waiting icons from position m_nGroupSize onward are drawn at this scale, so the group that comes
// in next stands out at full size.
constexpr float kLaterGroupScale = 0.7f;
} // namespace

// Empty dock places and seats hold null, so callers can pass any slot without checking it first.
void PuzzelManager::DrawUnit(CAnimal* unit) const
{
    if (unit)
        unit->Draw();
}

void PuzzelManager::Draw()
{
    // On a dock whose side is kSideRiverRight the places are drawn from index 0 upward; on any
    // other dock from the last index down. The actor is skipped here so that it is drawn once, on
    // top, after the boat.
    for (int d = 0; d < kMaxDocks; ++d) {
        const bool riverRight = m_Layout.Docks[d].nSide == kSideRiverRight;
        for (int i = 0; i < kMaxPlaces; ++i) {
            CAnimal* unit = m_Docks[d][riverRight ? i : kMaxPlaces - 1 - i];
            if (unit != m_pActor)
                DrawUnit(unit);
        }
    }
    // The boatman is drawn in two passes, with the seated units and the actor between them. Each
    // pass also moves the level buttons to his current position.
    DrawBoatman(0);
    // Seats are drawn from the last index down to 0.
    for (int s = kMaxSeats - 1; s >= 0; --s) {
        CAnimal* unit = m_Boat[s];
        // A landing actor still holds its seat; it is drawn once, as the actor.
        if (!unit || unit == m_pActor)
            continue;
        // The bob offset is added to the unit's y only while it is drawn and then taken off again,
        // so the stored y stays the resting position that snapshots and walking use.
        const float y = unit->m_fY;
        unit->m_fY += m_fBob;
        unit->Draw();
        unit->m_fY = y;
    }
    DrawUnit(m_pActor);
    DrawBoatman(1);
    // The smoke is centred on the victim's x and its bottom edge sits 10 pixels below the victim's
    // y. For a 64-pixel-tall frame with the victim at y 200, the top is 200 − 64 + 10 = 146.
    if (m_bSmokePlaying && m_pSmoke)
        puzzleart::DrawSprite(m_pSmoke, m_fSmokeX - puzzleart::FrameWidth(m_pSmoke) / 2.0f,
                              m_fSmokeY - static_cast<float>(puzzleart::FrameHeight(m_pSmoke)) + 10.0f, 1.0f, false,
                              0xFFFFFFFFu, 0);
    for (const FLOAT_TEXT& text : m_ScoreTexts) {
        if (!text.bShown)
            continue;
        // A single score uses string 105 with the value; a text that stands for 2 or more scores
        // uses string 106 with the value and the count.
        const std::string line = text.nCount < 2 ? FormatNumbers(GetString(105), {text.nValue})
                                                 : FormatNumbers(GetString(106), {text.nValue, text.nCount});
        const int width = puzzleart::TextWidth(kScoreFont, line.c_str(), 1.0f);
        // The life is clamped to 0–255 and shifted into the top byte, so a life of 300 draws fully
        // opaque and a life of −5 draws invisible.
        const uint32_t alpha = static_cast<uint32_t>(std::clamp(text.nLife, 0, 255));
        puzzleart::DrawText(kScoreFont, line.c_str(), text.fX - width / 2.0f, text.fY, alpha << 24 | kScoreColour,
                            1.0f);
    }
}

void PuzzelManager::DrawBoatman(int pass)
{
    // The buttons are placed after each pass, so they follow the boatman as he sails or walks.
    m_pBoatman->Draw(pass, m_fBob);
    PlaceLevelButtons();
}

// The boatman's position is (400, 300), the dock button is 60 wide and river button 1 is 50 wide.
// Both dock buttons go to (370, 305). River button 1 goes to 370 − 10 − 50 = 310 and river button
// 2 to 370 + 60 + 10 = 440. Only dock button 1's width sets the river buttons' spacing.
void PuzzelManager::PlaceLevelButtons()
{
    if (!m_pControls)
        return;
    // The next-dock buttons under the boat, the next-river buttons 10 pixels to either side.
    const int x = static_cast<int>(m_pBoatman->m_fX);
    const int y = static_cast<int>(m_pBoatman->m_fY) + 5;
    for (int button : {kNextDockButton1, kNextDockButton2}) {
        const int width = m_pControls->LevelButtonWidth(button);
        m_pControls->MoveLevelButton(button, x - width / 2, y);
    }
    const int dockWidth = m_pControls->LevelButtonWidth(kNextDockButton1);
    const int dockLeft = x - dockWidth / 2;
    m_pControls->MoveLevelButton(kNextRiverButton1, dockLeft - 10 - m_pControls->LevelButtonWidth(kNextRiverButton1),
                                 y);
    m_pControls->MoveLevelButton(kNextRiverButton2, dockLeft + dockWidth + 10, y);
}

void PuzzelManager::DrawOverlay()
{
    // Nothing is drawn unless a callout is showing and there are hint points to aim at.
    if (m_nCalloutState != kCalloutHidden && !m_HintPoints.empty()) {
        // The previous view-offset setting is returned and put back at the end. Pointers and
        // callout use the view offset; the waiting line below is drawn with it off.
        const bool offset = puzzleart::UseViewOffset(true);
        const int width = puzzleart::ImageWidth(m_nPointerImage);
        const int height = puzzleart::ImageHeight(m_nPointerImage);
        for (const auto& [x, y] : m_HintPoints)
            puzzleart::DrawImage(m_nPointerImage, x - width / 2.0f + 5.0f, kCalloutTop, static_cast<float>(width),
                                 static_cast<float>(height), false, m_nCalloutAlpha);
        if (m_pCallout) {
            // The callout is centred over the first hint point, and its bottom edge sits 10 pixels
            // above kCalloutTop. Its alpha argument is 255 minus the pointers' alpha.
            const int left = static_cast<int>(m_HintPoints.front().first) - m_pCallout->Width() / 2;
            const int top = static_cast<int>(kCalloutTop) - (m_pCallout->Height() + 10);
            m_pCallout->Draw(left, top, 255 - m_nCalloutAlpha);
        }
        puzzleart::UseViewOffset(offset);
    }
    if (!m_bSurvival)
        return;
    const bool offset = puzzleart::UseViewOffset(false);
    float left = kWaitingLeft;
    int shown = 0;
    // The list is walked from the back because BringGroup takes units from the back, so the
    // leftmost icon is the next to arrive. With a group size of 2 and 5 units waiting, two icons
    // are drawn full size and three at 0.7.
    for (auto it = m_Waiting.rbegin(); it != m_Waiting.rend() && shown < kWaitingShown; ++it, ++shown) {
        const int icon = (*it)->m_nIcon;
        const float scale = shown >= m_nGroupSize ? kLaterGroupScale : 1.0f;
        const float width = static_cast<float>(puzzleart::ImageWidth(icon)) * scale;
        const float height = static_cast<float>(puzzleart::ImageHeight(icon)) * scale;
        // Each icon is centred vertically on kWaitingCentreY whatever its scaled height.
        const float top = kWaitingCentreY - height / 2.0f;
        puzzleart::DrawImageOnScreen(icon, left, top, left + width, top + height);
        // The next icon starts after this one's scaled width plus the gap.
        left += width + kWaitingGap;
    }
    if (!m_Waiting.empty()) {
        // The number shown is the crossings left before the next group is brought in, and it is
        // drawn only while some unit still waits.
        const std::string crossings = std::to_string(m_nCrossingLimit - m_nCrossings);
        puzzleart::DrawText(1, crossings.c_str(), 82.0f, 92.0f, 0xFFFFFFFFu, 0.8f);
    }
    puzzleart::UseViewOffset(offset);
}
