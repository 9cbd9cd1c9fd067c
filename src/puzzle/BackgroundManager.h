// BackgroundManager: the current backdrop: its picture, its dock layout number and its
// decorations, loaded from and saved to a backdrop file.
#pragma once

#include "core/type.h"

#include <list>
#include <string>
#include <vector>

class CSceneObject;

class BackgroundManager : public Singleton<BackgroundManager> {
public:
    BackgroundManager();
    ~BackgroundManager();

    // A file that cannot be opened, or is shorter than its count says, gives an empty backdrop
    // with layout 0.
    void LoadBackdrop(const char* path);
    // False, with nothing written, when the file cannot be created.
    bool SaveBackdrop(const char* path) const;
    void NextPicture();
    // Null when the file is not a safe relative path, is missing or names another kind.
    CSceneObject* CreateDecoration(const char* path);
    void RemoveDecoration(CSceneObject* decoration);
    CSceneObject* DecorationAt(float x, float y) const;
    void MoveForward(CSceneObject* decoration);
    void MoveBackward(CSceneObject* decoration);
    void Update();
    void ReleaseImages();

    // The backdrop editor runs (game mode 2): decorations stand still and emitters show.
    static void SetEditorMode(bool on) { s_bEditorMode = on; }
    static bool EditorMode() { return s_bEditorMode; }

    std::list<CSceneObject*> m_Decorations;
    int m_nPicture = -1;
    int m_nPictureNumber = -1;
    std::vector<std::string> m_Pictures;
    int m_nLayout = 0;
    char m_szPath[512] = {};

private:
    static inline bool s_bEditorMode = false;
};

// The backdrop pictures: files of the Resource folder named back_*.pic (program folder, then data
// folder), as names.
std::vector<std::string> FindBackdropPictures();
