// The renderer's cursors: the ".cif" list of still and animated cursors, selection, and drawing
// the selected one at the mouse position in back-buffer pixels.
#include "core/Files.h"
#include "core/common.h"
#include "engine/CRenderer.h"
#include "engine/CSprite.h"
#include "engine/CursorEntry.h"
#include "engine/EngineRecords.h"
#include "platform/desktop/SystemCursor.h"
#include "platform/desktop/Window.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

struct FileCloser {
    void operator()(FileHandle* file) const { CloseFile(file); }
};

} // namespace

void CRenderer::LoadCursors(const char* path)
{
    std::unique_ptr<FileHandle, FileCloser> file(OpenFile(path ? path : "", FILE_READ, false));
    if (!file)
        throw new Exception("Curor info CIF file does not exist.", "CRenderer",
                            FormatParams("CIF Filename: \"%s\"", path ? path : ""), __LINE__, __FILE__);
    ReleaseCursors();
    // A cursor file lists a handful of cursors; one far longer is read no further than this.
    constexpr size_t kMaxCursors = 256;
    while (m_Cursors.size() < kMaxCursors) {
        uint8_t bytes[sizeof(CURSOR_RECORD)];
        // A short last record ends the list.
        if (ReadBytes(bytes, 1, sizeof(bytes), file.get()) != sizeof(bytes))
            break;
        auto entry = std::make_unique<CURSOR_ENTRY>();
        entry->Record = DecodeCursorRecord(bytes);
        CURSOR_RECORD& record = entry->Record;
        // A picture outside the game's folders is not read; the cursor keeps its number and shows nothing.
        if (IsSafeDataPath(record.szFileName)) {
            if (record.bAnimated) {
                entry->pSprite = new CSprite();
                entry->pSprite->Load(record.szFileName, true);
            } else {
                entry->nImage = LoadImage(record.szFileName, true);
            }
        }
        m_Cursors.push_back(entry.release());
    }
    m_nCursor = 0;
    file.reset();
    plat::ShowSystemCursor(false);
}

int CRenderer::SelectCursor(int number)
{
    const int count = static_cast<int>(m_Cursors.size());
    m_nCursor = number < count ? number : 0;
    return count;
}

void CRenderer::ShowGameCursor(bool show) { m_bShowCursor = show ? 1 : 0; }

void CRenderer::DrawCursor()
{
    if (m_nCursor < 0 || m_nCursor >= static_cast<int>(m_Cursors.size()) || !m_bShowCursor)
        return;
    const CURSOR_ENTRY& cursor = *m_Cursors[m_nCursor];
    plat::Window* window = m_Device ? m_Device->GetWindow() : nullptr;
    const int mouseX = window ? window->MouseX() : 0;
    const int mouseY = window ? window->MouseY() : 0;
    const float x = static_cast<float>(int64_t(mouseX) - cursor.Record.nHotX);
    const float y = static_cast<float>(int64_t(mouseY) - cursor.Record.nHotY);

    // The cursor is drawn in back-buffer pixels so that it keeps its size at any resolution.
    // It may stand over the sides of a wide screen too.
    const int previousMode = SetCoordMode(kCoordDevice);
    SetClipRect(nullptr);
    if (cursor.pSprite)
        cursor.pSprite->Draw(x, y, 0xFFFFFFFFu, 0);
    else if (cursor.nImage >= 0)
        DrawImageAt(cursor.nImage, plat::PointF{x, y}, 255);
    SetCoordMode(previousMode);
    SetClipRect(nullptr);
}

void CRenderer::ReleaseCursors()
{
    for (CURSOR_ENTRY* cursor : m_Cursors) {
        delete cursor->pSprite;
        delete cursor;
    }
    m_Cursors.clear();
    m_nCursor = -1;
}
