// Drawing the level: units on docks and seats, the boat and the boatman with the buttons that
// follow him, the smoke and the score texts; the overlay of callout, hint pointers and the
// survival waiting line; the backdrop and its decorations.
#include "play/LevelView.h"

#include "core/NumberFormat.h"
#include "core/StringTable.h"
#include "play/SceneArt.h"
#include "puzzle/Animal.h"
#include "puzzle/BackgroundManager.h"
#include "puzzle/Boatman.h"
#include "puzzle/Decorations.h"
#include "puzzle/PuzzelManager.h"
#include "puzzle/PuzzleArt.h"
#include "ui/UILabel.h"

#include <algorithm>
#include <string>
#include <utility>

namespace {
// The same font measures each score line and draws it, so the centring in Draw matches the drawn
// width.
constexpr int kScoreFont = 2;
// The top byte is zero so that Draw can OR the text's alpha into it; a colour with any bits in
// that byte would change the alpha.
constexpr uint32_t kScoreColour = 0x0016EA00u; // alpha from the text's life
// The top of every hint pointer in world y; the callout label's bottom sits 10 pixels above it.
constexpr float kCalloutTop = 300.0f;
// The survival waiting line: icons from the left, the remaining crossings before them.
constexpr int kWaitingShown = 6;
// The first icon's left edge on the screen; each later icon starts at the previous one's right
// edge plus kWaitingGap.
constexpr float kWaitingLeft = 127.0f;
// Each icon is centred on this y, whatever its scaled height.
constexpr float kWaitingCentreY = 107.0f;
constexpr float kWaitingGap = 4.0f;
// Icons from position m_nGroupSize on are drawn smaller; with a group size of 2, the third to
// sixth icons use 0.7.
constexpr float kLaterGroupScale = 0.7f;

// A sprite is preferred to an image; an object with a null sprite and a negative image draws
// nothing. Any negative facing mirrors it, and an image is drawn at its own size times the
// object's scale.
void DrawDecoration(const CSceneObject& object)
{
    const bool mirror = object.m_nFacing < 0;
    if (object.m_pSprite)
        sceneart::DrawSprite(object.m_pSprite, object.m_fX, object.m_fY, object.m_fScale, mirror, 0xFFFFFFFFu, 0);
    else if (object.m_nImage >= 0)
        sceneart::DrawImage(object.m_nImage, object.m_fX, object.m_fY,
                            puzzleart::ImageWidth(object.m_nImage) * object.m_fScale,
                            puzzleart::ImageHeight(object.m_nImage) * object.m_fScale, mirror, 255);
}
} // namespace

// The frame is anchored at its bottom centre. For a 64x48 frame at scale 0.5, m_fX 100 and zero
// offsets, it is drawn from x 84 and y m_fY - 24.
void DrawUnit(const CAnimal& unit)
{
    const float width = static_cast<float>(puzzleart::FrameWidth(unit.m_pSprite)) * unit.m_fScale;
    const float height = static_cast<float>(puzzleart::FrameHeight(unit.m_pSprite)) * unit.m_fScale;
    const float x = unit.m_fX - width / 2.0f + static_cast<float>(unit.m_nOffsetX);
    const float y = unit.m_fY + static_cast<float>(unit.m_nOffsetY) - height;
    // Only a facing of exactly -1 mirrors a unit, unlike decorations, where any negative facing
    // does.
    const bool mirror = unit.m_nFacing == -1;
    uint32_t add = 0;
    // The outline copies are drawn before the unit so that the unit covers their middle. The
    // diagonals use 0.7, close to unit length, so the ring stays about round.
    if (unit.m_bHovered) {
        // An outline that shows on any unit and any backdrop: the unit's silhouette in dark ink,
        // three pixels out, under one in sunflower yellow, two pixels out.
        constexpr float kRing[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {0.7f, 0.7f}, {-0.7f, 0.7f}, {0.7f, -0.7f}, {-0.7f, -0.7f}};
        // The dark ring is drawn first and the yellow ring over it, so only the outermost pixel of
        // the dark one shows.
        for (const auto& [radius, tone] : {std::pair{3.0f, 0xFF2E1E10u}, std::pair{2.0f, 0xFFFFC83Cu}})
            for (const auto& d : kRing)
                sceneart::DrawSprite(unit.m_pSprite, x + d[0] * radius, y + d[1] * radius, unit.m_fScale, mirror,
                                     0xFF000000u, tone);
        // The glow goes into all three channels of the added colour, brightening evenly; a glow of
        // 40 gives 0xFF282828. Units that are not hovered get no added colour.
        const uint32_t grey = static_cast<uint32_t>(unit.m_nGlow);
        add = 0xFF000000u | grey << 16 | grey << 8 | grey;
    }
    // The tint's own alpha byte is dropped, so a unit is always drawn opaque.
    sceneart::DrawSprite(unit.m_pSprite, x, y, unit.m_fScale, mirror, (unit.m_nTint & 0x00FFFFFFu) | 0xFF000000u, add);
}

// Units are tested first. Other kinds go to the emitter test and then to the plain decoration
// test.
void DrawSceneObject(const CSceneObject& object)
{
    if (const auto* unit = dynamic_cast<const CAnimal*>(&object)) {
        DrawUnit(*unit);
        return;
    }
    // An emitter shows its picture only in the backdrop editor, where it can be picked up.
    if (dynamic_cast<const CEmitter*>(&object) && !BackgroundManager::EditorMode())
        return;
    // An emitter reaches this test only in the editor, and is drawn only if it is also a
    // CPlainDecoration; every other kind draws nothing.
    if (dynamic_cast<const CPlainDecoration*>(&object))
        DrawDecoration(object);
}

// The two passes let Draw put the seated units between the boat and its front.
void DrawBoatman(CBoatman& boatman, int pass, float bob)
{
    // Pass 0 draws nothing while walking. The walker's frame bottom lies 7 pixels below m_fY.
    if (boatman.m_bWalking) {
        // The walker stands in for boat and man; drawn once, over the docks.
        if (pass == 1)
            sceneart::DrawSprite(boatman.m_pWalker, boatman.m_fX - puzzleart::FrameWidth(boatman.m_pWalker) / 2.0f,
                                 boatman.m_fY - static_cast<float>(puzzleart::FrameHeight(boatman.m_pWalker) - 7), 1.0f,
                                 boatman.m_nWalkFacing == -1, 0xFFFFFFFFu, 0);
        return;
    }
    // The boat's box is bottom-centred on the boatman's position and moved down by bob.
    const float left = boatman.m_fX - boatman.m_nBoatWidth / 2.0f;
    const float top = boatman.m_fY + bob - static_cast<float>(boatman.m_nBoatHeight);
    const float width = static_cast<float>(boatman.m_nBoatWidth);
    const float height = static_cast<float>(boatman.m_nBoatHeight);
    if (pass == 0) {
        sceneart::DrawImage(boatman.m_nBoatImage, left, top, width, height, false, 255);
        return;
    }
    sceneart::DrawImage(boatman.m_nBoatFrontImage, left, top, width, height, false, 255);
    const int manWidth = puzzleart::FrameWidth(boatman.m_pMan);
    const int manHeight = puzzleart::FrameHeight(boatman.m_pMan);
    // The man's right edge is 4 pixels past the boat's right edge, and his bottom is 40 pixels
    // below the boat's top.
    sceneart::DrawSprite(boatman.m_pMan, boatman.m_fX + boatman.m_nBoatWidth / 2.0f - static_cast<float>(manWidth) + 4.0f,
                         boatman.m_fY + bob - static_cast<float>(manHeight + boatman.m_nBoatHeight - 40), 1.0f, false,
                         0xFFFFFFFFu, 0);
    // This runs only in pass 1 and only when not walking, so it happens once per drawn frame.
    boatman.StepIdle();
}

// The label starts empty; DrawOverlay gives it the level's text.
CLevelView::CLevelView() : m_pCallout(std::make_unique<CUILabel>("infoptr"))
{
    // The callout: messages to the player over the hint pointers.
    m_pCallout->SetText("");
    m_pCallout->SetWrap(true);
    m_pCallout->SetFont(2);
    m_pCallout->SetTextColour(0xFFC02323u);
    m_pCallout->SetSize(200, 200);
}

CLevelView::~CLevelView() = default;

// Back to front: docked units, the boat, seats, the actor, the boat's front and the man, the
// smoke, then the score texts.
void CLevelView::Draw(PuzzelManager& level)
{
    for (int d = 0; d < kMaxDocks; ++d) {
        // On a right-river dock places are drawn from 0 up, on other docks from the last place
        // down, which decides which unit overlaps which. The actor is skipped here and drawn
        // later.
        const bool riverRight = level.m_Layout.Docks[d].nSide == kSideRiverRight;
        for (int i = 0; i < kMaxPlaces; ++i) {
            CAnimal* unit = level.m_Docks[d][riverRight ? i : kMaxPlaces - 1 - i];
            if (unit && unit != level.m_pActor)
                DrawUnit(*unit);
        }
    }
    DrawBoatman(*level.m_pBoatman, 0, level.m_fBob);
    // Called after each boatman pass, so the buttons are placed from the boatman as this frame
    // draws him.
    level.PlaceLevelButtons();
    // Seats go from last to first, so seat 0 ends up on top.
    for (int s = kMaxSeats - 1; s >= 0; --s) {
        CAnimal* unit = level.m_Boat[s];
        // A landing actor still holds its seat; it is drawn once, as the actor.
        if (!unit || unit == level.m_pActor)
            continue;
        // The bob is added only for drawing, then taken back, so the unit's stored y is unchanged.
        const float y = unit->m_fY;
        unit->m_fY += level.m_fBob;
        DrawUnit(*unit);
        unit->m_fY = y;
    }
    if (level.m_pActor)
        DrawUnit(*level.m_pActor);
    DrawBoatman(*level.m_pBoatman, 1, level.m_fBob);
    level.PlaceLevelButtons();
    // The smoke is bottom-centred on its point and moved 10 pixels down.
    if (level.m_bSmokePlaying && level.m_pSmoke)
        sceneart::DrawSprite(level.m_pSmoke, level.m_fSmokeX - puzzleart::FrameWidth(level.m_pSmoke) / 2.0f,
                             level.m_fSmokeY - static_cast<float>(puzzleart::FrameHeight(level.m_pSmoke)) + 10.0f, 1.0f,
                             false, 0xFFFFFFFFu, 0);
    for (const FLOAT_TEXT& text : level.m_ScoreTexts) {
        if (!text.bShown)
            continue;
        // A count below 2 uses string 105 with the value; otherwise string 106 takes the value and
        // the count.
        const std::string line = text.nCount < 2 ? FormatNumbers(GetString(105), {text.nValue})
                                                 : FormatNumbers(GetString(106), {text.nValue, text.nCount});
        const int width = sceneart::TextWidth(kScoreFont, line.c_str(), 1.0f);
        // A life above 255 draws fully opaque, and a life of 0 or less draws invisible.
        const uint32_t alpha = static_cast<uint32_t>(std::clamp(text.nLife, 0, 255));
        sceneart::DrawText(kScoreFont, line.c_str(), text.fX - width / 2.0f, text.fY, alpha << 24 | kScoreColour,
                           1.0f);
    }
}

void CLevelView::DrawOverlay(PuzzelManager& level)
{
    // The label is set again only when the level's text differs from the copy kept here.
    if (level.m_strCallout != m_strCalloutText) {
        m_strCalloutText = level.m_strCallout;
        m_pCallout->SetText(m_strCalloutText.c_str());
    }
    // With no hint points, neither the pointers nor the callout is drawn.
    if (level.m_nCalloutState != kCalloutHidden && !level.m_HintPoints.empty()) {
        // With the view offset on, the pointers and callout scroll with the world; the earlier
        // setting comes back after the callout is drawn.
        const bool offset = sceneart::UseViewOffset(true);
        const int width = puzzleart::ImageWidth(level.m_nPointerImage);
        const int height = puzzleart::ImageHeight(level.m_nPointerImage);
        // Only each point's x is used; every pointer's top is kCalloutTop.
        for (const auto& [x, y] : level.m_HintPoints)
            sceneart::DrawImage(level.m_nPointerImage, x - width / 2.0f + 5.0f, kCalloutTop, static_cast<float>(width),
                                static_cast<float>(height), false, level.m_nCalloutAlpha);
        // The label is centred on the first hint point. Its alpha is the pointers' alpha inverted:
        // 55 gives 200.
        const int left = static_cast<int>(level.m_HintPoints.front().first) - m_pCallout->Width() / 2;
        const int top = static_cast<int>(kCalloutTop) - (m_pCallout->Height() + 10);
        m_pCallout->Draw(left, top, 255 - level.m_nCalloutAlpha);
        sceneart::UseViewOffset(offset);
    }
    // The waiting line is drawn in screen coordinates, so it stays still while the view scrolls.
    if (!level.m_bSurvival)
        return;
    const bool offset = sceneart::UseViewOffset(false);
    float left = kWaitingLeft;
    int shown = 0;
    // The walk starts from the back of m_Waiting and stops after six icons.
    for (auto it = level.m_Waiting.rbegin(); it != level.m_Waiting.rend() && shown < kWaitingShown; ++it, ++shown) {
        const int icon = (*it)->m_nIcon;
        const float scale = shown >= level.m_nGroupSize ? kLaterGroupScale : 1.0f;
        const float width = static_cast<float>(puzzleart::ImageWidth(icon)) * scale;
        const float height = static_cast<float>(puzzleart::ImageHeight(icon)) * scale;
        const float top = kWaitingCentreY - height / 2.0f;
        sceneart::DrawImageOnScreen(icon, left, top, left + width, top + height);
        left += width + kWaitingGap;
    }
    if (!level.m_Waiting.empty()) {
        // The remaining crossings are shown only while someone waits.
        const std::string crossings = std::to_string(level.m_nCrossingLimit - level.m_nCrossings);
        sceneart::DrawText(1, crossings.c_str(), 82.0f, 92.0f, 0xFFFFFFFFu, 0.8f);
    }
    sceneart::UseViewOffset(offset);
}

void CLevelView::DrawBackdrop(BackgroundManager& backdrop, int layer)
{
    // The picture belongs to layer 0 only; a negative index picks a picture first. It fills the
    // screen rectangle from (0, 40) to (1024, 470).
    if (layer == 0) {
        if (backdrop.m_nPicture < 0)
            backdrop.NextPicture();
        sceneart::DrawImageOnScreen(backdrop.m_nPicture, 0.0f, 40.0f, 1024.0f, 470.0f);
    }
    // Decorations are drawn in list order, so later ones cover earlier ones on the same layer.
    for (const CSceneObject* d : backdrop.m_Decorations)
        if (d->m_nLayer == layer)
            DrawSceneObject(*d);
}
