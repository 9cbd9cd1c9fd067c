// BackgroundManager: loading, saving and showing the backdrop.
#include "puzzle/BackgroundManager.h"

#include "core/Files.h"
#include "core/gfx_meta.h"
#include "puzzle/BackdropFile.h"
#include "puzzle/Decorations.h"
#include "puzzle/PuzzelManager.h"
#include "puzzle/PuzzleArt.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// True for names that start with "back_" and end with ".pic" in any case, with at least one
// character between: "BACK_1.PIC" (10 characters) passes, but "back_.pic" (9) does not.
bool IsBackdropPictureName(const std::string& name)
{
    auto lower = [](std::string text) {
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
        return text;
    };
    std::string l = lower(name);
    return l.size() > 9 && l.rfind("back_", 0) == 0 && l.compare(l.size() - 4, 4, ".pic") == 0;
}

} // namespace

std::vector<std::string> FindBackdropPictures()
{
    std::vector<std::string> names;
    // The program folder is scanned before the data folder, and a name already found is not added
    // again. The list is therefore the program folder's names, sorted, followed by the data
    // folder's new names, sorted.
    for (const std::string& root : {ProgramFolder(), DataFolder()}) {
        if (root.empty())
            continue;
        // The error_code overload means a folder that cannot be opened yields no entries instead
        // of throwing.
        std::error_code error;
        // The folder name is matched ignoring case, as the file service does.
        for (const auto& folder : fs::directory_iterator(root, error)) {
            std::string folderName = folder.path().filename().string();
            if (!folder.is_directory(error) || strcasecmp(folderName.c_str(), "Resource") != 0)
                continue;
            std::vector<std::string> found;
            for (const auto& entry : fs::directory_iterator(folder.path(), error))
                if (entry.is_regular_file(error) && IsBackdropPictureName(entry.path().filename().string()))
                    found.push_back(entry.path().filename().string());
            // Both the sort and the duplicate test are case-sensitive, so names that differ only
            // in case are both kept.
            std::sort(found.begin(), found.end());
            for (std::string& name : found)
                if (std::find(names.begin(), names.end(), name) == names.end())
                    names.push_back(std::move(name));
        }
    }
    return names;
}

// The picture list is scanned only here, so pictures added later are never offered by NextPicture.
BackgroundManager::BackgroundManager() : Singleton<BackgroundManager>(this), m_Pictures(FindBackdropPictures()) {}

BackgroundManager::~BackgroundManager()
{
    // Each owned decoration is deleted without ReleaseImage being called on it.
    for (CSceneObject* decoration : m_Decorations)
        delete decoration;
    m_Decorations.clear();
}

void BackgroundManager::LoadBackdrop(const char* path)
{
    // The old decorations stay at the front while the new ones are appended behind them, and they
    // are removed only afterwards, so the shared-texture test below can see the new ones.
    size_t oldCount = m_Decorations.size();
    CopyField(m_szPath, sizeof(m_szPath), path);
    BACKDROP_FILE file;
    // The result is not checked: on failure file stays at its default, giving layout 0, picture -1
    // and no decorations.
    ReadBackdropFile(m_szPath, file);
    m_nLayout = file.nLayout;
    // The number before the stored one, so that NextPicture shows the stored one; a number out
    // of the list wraps to the first picture there.
    m_nPictureNumber = file.nPicture > 0 ? file.nPicture - 1 : -1;
    // Stored 3 becomes 2, and NextPicture then shows 3. Stored 0 or -1 becomes -1, and picture 0
    // is shown.
    NextPicture();
    for (const BACKDROP_RECORD& record : file.Records) {
        CSceneObject* decoration = CreateDecoration(record.strPath.c_str());
        // A record whose decoration fails to load is skipped; the rest keep their file order.
        if (!decoration)
            continue;
        decoration->m_fX = record.fX;
        decoration->m_fY = record.fY;
        // Any negative facing becomes -1, and everything else, 0 included, becomes 1.
        decoration->m_nFacing = record.nFacing < 0 ? -1 : 1;
        decoration->m_fScale = record.fScale;
    }
    // Exactly oldCount items are popped from the front, and these are the previous decorations.
    for (size_t i = 0; i < oldCount; ++i) {
        CSceneObject* old = m_Decorations.front();
        m_Decorations.pop_front();
        // A new decoration from the same file shares the texture: keep it loaded.
        bool shared = std::any_of(m_Decorations.begin(), m_Decorations.end(), [old](const CSceneObject* d) {
            // The test also sees old decorations not yet popped. Of several old ones sharing a
            // file with no new user, only the last one removed releases the image.
            return std::strcmp(d->m_szPath, old->m_szPath) == 0;
        });
        if (!shared)
            old->ReleaseImage();
        delete old;
    }
    // The dock layout is passed on only when a PuzzelManager exists.
    if (PuzzelManager::Exists())
        PuzzelManager::Get()->SetLayout(m_nLayout);
}

bool BackgroundManager::SaveBackdrop(const char* path) const
{
    BACKDROP_FILE file;
    file.nLayout = m_nLayout;
    // m_nPictureNumber is the index being shown, which LoadBackdrop turns back into that same
    // picture.
    file.nPicture = m_nPictureNumber;
    for (const CSceneObject* d : m_Decorations)
        file.Records.push_back({d->m_szPath, d->m_fX, d->m_fY, d->m_nFacing, d->m_fScale});
    return WriteBackdropFile(path, file);
}

void BackgroundManager::NextPicture()
{
    // The shown picture is released before the next one loads; with an empty list both numbers end
    // at -1.
    if (m_nPicture >= 0)
        puzzleart::ReleaseImage(m_nPicture);
    m_nPicture = -1;
    if (m_Pictures.empty()) {
        m_nPictureNumber = -1;
        return;
    }
    int next = m_nPictureNumber + 1;
    // Any index outside the list wraps to 0: with 3 pictures, both 3 and -1 become 0.
    if (next < 0 || next >= static_cast<int>(m_Pictures.size()))
        next = 0;
    m_nPictureNumber = next;
    std::string path = "Resource\\" + m_Pictures[static_cast<size_t>(next)];
    m_nPicture = puzzleart::LoadImage(path.c_str());
}

CSceneObject* BackgroundManager::CreateDecoration(const char* path)
{
    if (!IsSafeDataPath(path))
        return nullptr;
    CTokenReader reader;
    if (!reader.Load(path, "OBJXX"))
        return nullptr;
    // The file's first integer picks the kind. NewDecoration gives null for unknown kinds, so such
    // a file yields null.
    CSceneObject* decoration = NewDecoration(reader.NextInteger());
    if (!decoration)
        return nullptr;
    // The decoration reads the same file again to load itself. A failed load is deleted here and
    // never enters the list.
    if (!decoration->Load(path)) {
        delete decoration;
        return nullptr;
    }
    // On success the manager owns the decoration, appended at the end of the list.
    m_Decorations.push_back(decoration);
    return decoration;
}

void BackgroundManager::RemoveDecoration(CSceneObject* decoration)
{
    auto it = std::find(m_Decorations.begin(), m_Decorations.end(), decoration);
    // A pointer not in the list is left alone and not deleted.
    if (it == m_Decorations.end())
        return;
    m_Decorations.erase(it);
    delete decoration;
}

CSceneObject* BackgroundManager::DecorationAt(float x, float y) const
{
    for (CSceneObject* d : m_Decorations) {
        SCENE_RECT r = d->GetRect();
        // The comparisons are strict, so a point on an edge misses. The first match in list order
        // wins, and not-pickable decorations are passed over.
        if (!d->m_bNotPickable && x > r.fLeft && x < r.fRight && y > r.fTop && y < r.fBottom)
            return d;
    }
    return nullptr;
}

void BackgroundManager::MoveForward(CSceneObject* decoration)
{
    auto it = std::find(m_Decorations.begin(), m_Decorations.end(), decoration);
    if (it == m_Decorations.end())
        return;
    auto next = std::next(it);
    // Swaps with the next element, toward the end of the list; the last one stays put.
    if (next != m_Decorations.end())
        std::iter_swap(it, next);
}

void BackgroundManager::MoveBackward(CSceneObject* decoration)
{
    auto it = std::find(m_Decorations.begin(), m_Decorations.end(), decoration);
    // Swaps with the previous element; the first one, or a pointer not in the list, stays put.
    if (it == m_Decorations.end() || it == m_Decorations.begin())
        return;
    std::iter_swap(it, std::prev(it));
}

void BackgroundManager::Update()
{
    // In editor mode no decoration updates, so moving ones stand still and emitters are not fired
    // from here.
    if (s_bEditorMode)
        return;
    for (CSceneObject* d : m_Decorations)
        d->Update();
}

void BackgroundManager::ReleaseImages()
{
    // Releases every decoration's image but keeps the decorations in the list.
    for (CSceneObject* d : m_Decorations)
        d->ReleaseImage();
}

