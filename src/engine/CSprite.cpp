// Sprites: reading ".spt" animation lists, frame timing with end modes, drawing the frame.
#include "engine/CSprite.h"

#include "core/Files.h"
#include "engine/CRenderer.h"
#include "engine/CSingleton.h"
#include "engine/CSpriteManager.h"
#include "platform/gfx/DeviceImageUtil.h"

#include <algorithm>
#include <cstdlib>
#include <strings.h>

namespace {

// Tab, comma, hyphen and space all end a field, and a run of them counts as one break; a hyphen
// therefore never starts a negative number, so "walk,4,-1" yields the fields walk, 4 and 1.
bool IsSeparator(char c) { return c == '\t' || c == ',' || c == '-' || c == ' '; }

// Returns only non-empty fields: "run  8,50" gives run, 8 and 50, and a line made only of
// separators gives no fields.
std::vector<std::string> SplitFields(const std::string& line)
{
    std::vector<std::string> fields;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsSeparator(line[i]))
            ++i;
        size_t start = i;
        while (i < line.size() && !IsSeparator(line[i]))
            ++i;
        if (i > start)
            fields.push_back(line.substr(start, i - start));
    }
    return fields;
}

// strtol reads the leading digits and stops at the first other character, so "12px" gives 12 and
// "abc" gives 0; the clamp to ±1e9 keeps a wider long within int.
int ToInt(const std::string& field)
{
    const long value = std::strtol(field.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp(value, -1000000000L, 1000000000L));
}

} // namespace

// Registration is what lets the manager's updates advance this sprite; a sprite built while no
// manager exists is never advanced.
CSprite::CSprite()
{
    if (CSpriteManager::Exists())
        CSpriteManager::Get()->Add(this);
}

// The sprite leaves the manager's list before its rows are freed, so the manager does not call
// Advance on a destroyed sprite.
CSprite::~CSprite()
{
    if (CSpriteManager::Exists())
        CSpriteManager::Get()->Remove(this);
    FreeAnimations();
}

// The sprite owns each SPRITE_ANIM it allocates, and they are deleted here.
void CSprite::FreeAnimations()
{
    for (SPRITE_ANIM* anim : m_Anims)
        delete anim;
    m_Anims.clear();
}

// Each kept line becomes one sheet row, in file order: name, frames, frame time, end mode and next
// index, with missing fields keeping the SPRITE_ANIM defaults.
void CSprite::ParseAnimations(const std::string& text)
{
    FreeAnimations();
    int lines = 0;
    size_t pos = 0;
    while (pos < text.size() && lines < kMaxLines) {
        size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(pos, std::min<size_t>(end - pos, kMaxLineLength));
        // Stepping one past the break skips a single character, so "\r\n" leaves an empty piece
        // that the next check skips without counting it.
        pos = end + 1;
        if (line.empty())
            continue;
        // A line of separators only still counts toward kMaxLines but adds no row.
        ++lines;
        const std::vector<std::string> fields = SplitFields(line);
        if (fields.empty())
            continue;
        // For example "walk 4 100 2 0" gives walk with 4 frames of 100 ms that continues with
        // animation 0 at its end.
        auto* anim = new SPRITE_ANIM();
        anim->name = fields[0];
        if (fields.size() > 1)
            anim->nFrames = std::max(1, ToInt(fields[1])); // a row has at least one frame
        if (fields.size() > 2)
            anim->nFrameTime = ToInt(fields[2]);
        if (fields.size() > 3)
            anim->nEndMode = ToInt(fields[3]);
        if (fields.size() > 4)
            anim->nNext = ToInt(fields[4]);
        m_Anims.push_back(anim);
    }
}

int CSprite::Load(const char* path, bool loadNow)
{
    const std::string sptPath = path ? path : "";
    // Reset so that the check further down knows whether the sheet was already loaded through the
    // image table.
    m_nImage = -1;
    // Paths come from data files: only relative ones inside the game's folders are read.
    ParseAnimations(IsSafeDataPath(sptPath.c_str()) ? ReadWholeFile(sptPath.c_str()) : std::string());
    m_nAnim = -1;
    m_nFrame = 0;
    m_nElapsed = 0;
    // With no rows m_nImage stays -1, so Draw shows nothing.
    if (m_Anims.empty())
        return -1; // nothing to show; a sheet without rows has no frame size

    // The sheet's name replaces the last three characters of the path: "hero.spt" becomes
    // "hero.pic".
    std::string sheet = sptPath;
    if (sheet.size() >= 3)
        sheet.replace(sheet.size() - 3, 3, "pic");
    CRenderer* renderer = CSingleton::GetRenderer();
    plat::ImageInfo info;
    const std::string disk = LocateFile(sheet.c_str());
    // When the file cannot be found or its size read, the sheet is loaded through the image table
    // first and the size it records is used.
    if (disk.empty() || plat::GetImageInfoFromFile(disk, &info) < 0) {
        // The image table reports the missing or unreadable sheet.
        m_nImage = renderer->LoadImage(sheet, loadNow);
        info.width = static_cast<uint32_t>(renderer->FindEntry(m_nImage)->nWidth);
        info.height = static_cast<uint32_t>(renderer->FindEntry(m_nImage)->nHeight);
    }
    // Frame width is the sheet width over the most frames any row has, and height is the sheet
    // height over the row count: a 256×128 sheet with rows of 4 and 8 frames gives 32×64 frames.
    int widest = 1;
    for (const SPRITE_ANIM* anim : m_Anims)
        widest = std::max(widest, anim->nFrames);
    m_nFrameWidth = static_cast<int>(info.width) / widest;
    m_nFrameHeight = static_cast<int>(info.height) / static_cast<int>(m_Anims.size());
    // Only a sheet not loaded above is loaded here, split into tiles of one frame when both sizes
    // are positive.
    if (m_nImage < 0) {
        if (m_nFrameWidth > 0 && m_nFrameHeight > 0)
            m_nImage = renderer->LoadImage(sheet, loadNow, plat::Point{m_nFrameWidth, m_nFrameHeight});
        else
            m_nImage = renderer->LoadImage(sheet, loadNow); // frames thinner than a pixel: no tiles
    }
    // Held to at least 1 after loading so frame rectangles always have some size.
    m_nFrameWidth = std::max(m_nFrameWidth, 1);
    m_nFrameHeight = std::max(m_nFrameHeight, 1);

    // When no row is named "default", m_nAnim stays -1 and Advance and Draw do nothing until
    // SetAnimation picks a row.
    const int index = FindAnimation("default");
    if (index >= 0)
        SetAnimation(index);
    return index;
}

// Case is ignored, and the first matching row wins when names repeat.
int CSprite::FindAnimation(const char* name) const
{
    if (!name)
        return -1;
    for (size_t i = 0; i < m_Anims.size(); ++i)
        if (strcasecmp(m_Anims[i]->name.c_str(), name) == 0)
            return static_cast<int>(i);
    return -1;
}

const SPRITE_ANIM* CSprite::Animation(int index) const
{
    return index >= 0 && index < AnimationCount() ? m_Anims[index] : nullptr;
}

// An invalid index selects no animation instead of keeping the old one; frame and timer restart
// either way.
void CSprite::SetAnimation(int index)
{
    m_nAnim = Animation(index) ? index : -1;
    m_nFrame = 0;
    m_nElapsed = 0;
}

// The elapsed time restarts so the chosen frame is shown for a full frame duration.
void CSprite::SetFrame(int frame)
{
    m_nFrame = frame;
    m_nElapsed = 0;
}

// The column is the frame and the row the animation, with row 0 when none is selected: 32×64
// frames, animation 1, frame 3 give {96, 64, 128, 128}.
plat::Rect CSprite::GetFrameRect() const
{
    const int left = m_nFrameWidth * m_nFrame;
    const int top = m_nFrameHeight * std::max(m_nAnim, 0);
    return plat::Rect{left, top, left + m_nFrameWidth, top + m_nFrameHeight};
}

// One frame lasts nFrameTime / speed milliseconds: 100 ms at speed 2 is 50 ms, so 120 ms elapsed
// from a fresh frame moves on 2 frames and keeps 20 ms.
void CSprite::Advance(uint32_t elapsed)
{
    const SPRITE_ANIM* anim = Animation(m_nAnim);
    if (m_bPaused || !anim)
        return;
    // The negated test also stops on a NaN speed.
    if (!(m_fSpeed > 0.0f))
        return; // speed 0 (or below) freezes the sprite
    const double duration = static_cast<double>(anim->nFrameTime) / static_cast<double>(m_fSpeed);
    if (!(duration >= 1.0))
        return; // frames shorter than a millisecond: stay on the frame reached
    // The cap keeps the cast in range and the stored remainder below 2^32.
    const uint64_t frameDuration = duration > 4e9 ? 4000000000ull : static_cast<uint64_t>(duration);

    // A 64-bit sum keeps a large elapsed value plus the stored remainder from wrapping.
    const uint64_t total = uint64_t(m_nElapsed) + elapsed;
    if (total < frameDuration) {
        m_nElapsed = static_cast<uint32_t>(total);
        return;
    }
    // Several frames can pass in one call; a negative frame counts from 0.
    const uint64_t frame = uint64_t(std::max(m_nFrame, 0)) + total / frameDuration;
    m_nElapsed = static_cast<uint32_t>(total % frameDuration);
    if (frame < uint64_t(anim->nFrames)) {
        m_nFrame = static_cast<int>(frame);
        return;
    }
    // Past the last frame the loop mode restarts at frame 0 whatever the overshoot, keeping the
    // leftover time.
    switch (anim->nEndMode) {
    case 0:
        m_nFrame = 0;
        break;
    case 2:
        // The next index is checked against the current rows; switching also drops the leftover
        // time.
        if (Animation(anim->nNext)) {
            m_nAnim = anim->nNext;
            m_nFrame = 0;
            m_nElapsed = 0;
        } else {
            m_nFrame = anim->nFrames - 1; // no animation to continue with: hold the last frame
        }
        break;
    default:
        m_nFrame = anim->nFrames - 1;
        break;
    }
}

void CSprite::Draw(float x, float y, uint32_t colour, uint32_t addColour)
{
    if (m_nImage < 0 || !Animation(m_nAnim))
        return;
    CRenderer* renderer = CSingleton::GetRenderer();
    IMAGE_ENTRY* entry = renderer->FindEntry(m_nImage);
    if (!entry)
        return;
    // The mirror flags belong to the image entry that every sprite using this image shares, so
    // they are set for this draw only and restored after it.
    const uint8_t mirrorX = entry->bMirrorX;
    const uint8_t mirrorY = entry->bMirrorY;
    entry->bMirrorX = m_fFlipX < 0.0f ? 1 : 0;
    entry->bMirrorY = m_fFlipY < 0.0f ? 1 : 0;
    const int left = static_cast<int>(x);
    const int top = static_cast<int>(y);
    // The frame is scaled from the truncated position: a 32×64 frame at scale 1.5 drawn at (10.7,
    // 20) covers {10, 20, 58, 116}.
    const plat::Rect dest{left, top, left + static_cast<int>(static_cast<float>(m_nFrameWidth) * m_fScaleX),
                          top + static_cast<int>(static_cast<float>(m_nFrameHeight) * m_fScaleY)};
    renderer->DrawImage(m_nImage, dest, GetFrameRect(), colour, addColour);
    entry->bMirrorX = mirrorX;
    entry->bMirrorY = mirrorY;
}
