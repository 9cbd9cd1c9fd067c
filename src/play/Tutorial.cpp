// The tutorial: script reading, page changes on queued messages, boxes and arrows.
#include "play/Tutorial.h"

#include "core/MessageQueue.h"
#include "core/StringTable.h"
#include "engine/CRenderer.h"
#include "engine/CSingleton.h"
#include "core/gfx_meta.h"
#include "puzzle/PuzzelManager.h"
#include "ui/UIBackend.h"
#include "ui/UILabel.h"
#include "ui/UIManager.h"
#include "ui/UIPicture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {
// The panel's height when its text is short.
constexpr int kPanelHeight = 150;
// Used as both corner sizes of every panel frame.
constexpr int kPanelCorner = 25;
// A script's counts are trusted only as far as the tokens that follow can hold them.
constexpr int kBoxTokens = 9;
// The message a click posts.
constexpr int kClickMessage = 101;

// Null until the renderer slot is filled, so SetViewOffset and DrawArrow do nothing before then.
CRenderer* Renderer() { return CSingleton::Has(CSingleton::kRendererSlot) ? CSingleton::GetRenderer() : nullptr; }

void SetViewOffset(bool on)
{
    if (CRenderer* renderer = Renderer())
        renderer->m_bUseViewOffset = on ? 1 : 0;
}
} // namespace

CTutorial::CTutorial() = default;

// The widgets are raw pointers made in MakeWidgets. Slots that were never filled are null, and
// deleting null does nothing.
CTutorial::~CTutorial()
{
    for (int i = 0; i < kMaxBoxes; ++i) {
        delete m_pLabels[i];
        delete m_pPanels[i];
    }
}

const TUTORIAL_PAGE* CTutorial::Page(int index) const
{
    // Gives null for any index outside the loaded pages.
    return index >= 0 && index < PageCount() ? m_Pages[static_cast<size_t>(index)].get() : nullptr;
}

void CTutorial::MakeWidgets()
{
    // MakeWidgets fills every slot in one pass, so a filled first label means all are made. Load
    // calls it on every script; this check keeps later loads from making a second set.
    if (m_pLabels[0])
        return;
    UIBackend& ui = UIManager::Backend();
    m_nArrowImage = ui.LoadImage("Resource\\arrow.pic", true);
    // Every panel shares this one background image.
    int panelImage = ui.LoadImage("Resource\\PanelBk.pic", true);
    for (int i = 0; i < kMaxBoxes; ++i) {
        auto* label = new CUITypewriter("TutText");
        label->SetFont(0);
        label->SetTextColour(0xFFFFFFFF);
        label->SetWrap(true);
        label->SetVisible(false);
        m_pLabels[i] = label;
        auto* panel = new CUIFrame("TutBk");
        panel->SetImage(panelImage);
        panel->SetFrameValues(kPanelCorner, kPanelCorner, false);
        panel->SetVisible(false);
        m_pPanels[i] = panel;
    }
}

void CTutorial::Clear()
{
    m_Pages.clear();
    m_nCurrent = 0;
    // Update and Draw index m_Pages[m_nCurrent]; marking the tutorial finished makes both return
    // before touching the emptied vector.
    m_bFinished = true;
    for (int i = 0; i < kMaxBoxes; ++i) {
        if (m_pLabels[i])
            m_pLabels[i]->SetVisible(false);
        if (m_pPanels[i])
            m_pPanels[i]->SetVisible(false);
    }
}

void CTutorial::Load(const char* path)
{
    Clear();
    MakeWidgets();
    CTokenReader reader;
    reader.Load(path, "TUTORIAL");
    // A page whose boxes the script does not hold in full ends the script there.
    int pages = reader.NextInteger();
    // At least two tokens must remain for the page's message and box count.
    for (int p = 0; p < pages && reader.TokensLeft() >= 2; ++p) {
        auto page = std::make_unique<TUTORIAL_PAGE>();
        page->nMessage = reader.NextInteger();
        int boxes = reader.NextInteger();
        // Each box needs nine tokens: three boxes need 27, so with 20 left this page and all later
        // ones are dropped. The product is taken in 64 bits so a huge count cannot overflow.
        if (boxes < 0 || reader.TokensLeft() < static_cast<int64_t>(boxes) * kBoxTokens)
            break;
        // A page holds five boxes; extra ones in the script are read past and left out.
        for (int b = 0; b < boxes; ++b) {
            TUTORIAL_BOX box;
            box.nText = reader.NextInteger();
            box.nWidth = reader.NextInteger();
            box.fX = reader.NextFloat();
            box.fY = reader.NextFloat();
            box.fTailX = reader.NextFloat();
            box.fTailY = reader.NextFloat();
            box.fHeadX = reader.NextFloat();
            box.fHeadY = reader.NextFloat();
            box.bWorld = reader.NextInteger();
            // Boxes past the fifth still consume their nine tokens, so the next page starts at the
            // right token.
            if (static_cast<int>(page->Boxes.size()) < kMaxBoxes)
                page->Boxes.push_back(box);
        }
        m_Pages.push_back(std::move(page));
    }
    // With no pages the tutorial stays finished, as Clear left it.
    if (m_Pages.empty())
        return;
    m_bFinished = false;
    m_nCurrent = 0;
    ShowPage();
}

void CTutorial::ShowPage()
{
    // m_nCurrent is in range here: Load calls this only with pages present, and Update only after
    // checking the next index.
    const TUTORIAL_PAGE& page = *m_Pages[static_cast<size_t>(m_nCurrent)];
    for (int i = 0; i < kMaxBoxes; ++i) {
        CUITypewriter* label = m_pLabels[i];
        CUIFrame* panel = m_pPanels[i];
        if (i >= static_cast<int>(page.Boxes.size())) {
            label->SetVisible(false);
            panel->SetVisible(false);
            continue;
        }
        const TUTORIAL_BOX& box = page.Boxes[static_cast<size_t>(i)];
        label->SetVisible(true);
        panel->SetVisible(true);
        const int x = static_cast<int>(box.fX);
        const int y = static_cast<int>(box.fY);
        // Text is inset by the margin on every side: a box at (100, 50), 300 wide, with the margin
        // of 35 puts the text at (135, 85), 230 wide.
        label->SetPosition(x + m_nMargin, y + m_nMargin);
        label->SetSize(box.nWidth - 2 * m_nMargin, label->Height());
        label->SetText(GetString(box.nText));
        panel->SetPosition(x, y);
        // The label's height is read after SetText. The panel is at least 150 tall, or the text
        // height plus 70 when that is more.
        panel->SetSize(box.nWidth, std::max(kPanelHeight, label->Height() + 2 * m_nMargin));
        // Each world box centres the puzzle view on its arrow head's x; with several such boxes,
        // the last one wins.
        if (box.bWorld && PuzzelManager::Exists())
            PuzzelManager::Get()->CenterOn(box.fHeadX);
    }
}

bool CTutorial::CompleteTyping()
{
    bool typing = false;
    for (CUITypewriter* label : m_pLabels) {
        if (!label || !label->IsVisible() || !label->m_szFull || !label->m_szLaidOut ||
            label->m_nShown >= label->m_nLength)
            continue;
        // Copying the full text into the laid-out buffer and marking all of it shown finishes the
        // typing at once. Hidden labels and labels already done are skipped.
        std::memcpy(label->m_szLaidOut, label->m_szFull, static_cast<size_t>(label->m_nLength));
        label->m_nShown = label->m_nLength;
        typing = true;
    }
    return typing;
}

void CTutorial::Update()
{
    if (m_bFinished)
        return;
    for (CUITypewriter* label : m_pLabels)
        if (label && label->IsVisible())
            label->Update();
    const TUTORIAL_PAGE& page = *m_Pages[static_cast<size_t>(m_nCurrent)];
    // Take consumes the page's message, and nothing changes until it arrives. Without a message
    // queue the page never turns.
    if (!CMessageQueue::Exists() || !CMessageQueue::Get()->Take(page.nMessage, nullptr, nullptr))
        return;
    // A click while a text still types shows it whole; the next one turns the page.
    if (page.nMessage == kClickMessage && CompleteTyping())
        return;
    // After the last page, Clear hides every box and marks the tutorial finished.
    if (m_nCurrent + 1 < PageCount()) {
        ++m_nCurrent;
        ShowPage();
    } else {
        Clear();
    }
}

void CTutorial::DrawArrow(const TUTORIAL_BOX& box)
{
    CRenderer* renderer = Renderer();
    if (!renderer || m_nArrowImage < 0)
        return;
    const float dx = box.fHeadX - box.fTailX;
    const float dy = box.fHeadY - box.fTailY;
    const float length = std::sqrt(dx * dx + dy * dy);
    // A zero-length arrow is skipped, which also avoids dividing by zero.
    if (length <= 0.0f)
        return;
    const plat::Point size = UIManager::Backend().ImageSize(m_nArrowImage);
    // n is perpendicular to the arrow, t half the image's height.
    const float nx = -dy / length;
    // For a tail at (100, 100) and a head at (200, 100), n is (0, 1). An arrow image 20 high gives
    // t = 10 and corners (100, 90), (200, 90), (100, 110) and (200, 110), each then divided by the
    // screen size.
    const float ny = dx / length;
    const float t = static_cast<float>(size.y) / 2.0f;
    // The quad is given on the whole logical screen, so its corners are screen fractions.
    const plat::Point screen = renderer->GetScreenSize();
    const float w = static_cast<float>(screen.x);
    const float h = static_cast<float>(screen.y);
    const plat::PointF corners[4] = {
        {(box.fTailX - t * nx) / w, (box.fTailY - t * ny) / h},
        {(box.fHeadX - t * nx) / w, (box.fHeadY - t * ny) / h},
        {(box.fTailX + t * nx) / w, (box.fTailY + t * ny) / h},
        {(box.fHeadX + t * nx) / w, (box.fHeadY + t * ny) / h},
    };
    // The quad is set only for this draw and cleared afterwards, so later draws are not warped.
    renderer->SetQuad(corners);
    renderer->DrawImage(m_nArrowImage, {0, 0, screen.x, screen.y}, {0, 0, size.x, size.y}, 0xFFFFFFFFu);
    renderer->SetQuad(nullptr);
}

void CTutorial::Draw()
{
    if (m_bFinished)
        return;
    const TUTORIAL_PAGE& page = *m_Pages[static_cast<size_t>(m_nCurrent)];
    // All arrows are drawn before any panel, so panels and text lie over the arrows. The view
    // offset is set per box.
    for (const TUTORIAL_BOX& box : page.Boxes) {
        SetViewOffset(box.bWorld != 0);
        DrawArrow(box);
    }
    for (size_t i = 0; i < page.Boxes.size(); ++i) {
        SetViewOffset(page.Boxes[i].bWorld != 0);
        m_pPanels[i]->Draw(0, 0, 0);
        m_pLabels[i]->Draw(0, 0, 0);
    }
    // Leaves the view offset off for whatever draws next.
    SetViewOffset(false);
}
