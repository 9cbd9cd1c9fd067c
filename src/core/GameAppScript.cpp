// The application object's side of scripted runs: the state dump and the places that named
// clicks (a unit, a seat, a widget) go to.
#include "core/GameApp.h"

#include "audio/CommonSounds.h"
#include "audio/MusicPlayer.h"
#include "audio/SoundManager.h"
#include "core/ScriptRunner.h"
#include "engine/CRenderer.h"
#include "pages/ExtraInfoRenderer.h"
#include "puzzle/Animal.h"
#include "puzzle/GameUI.h"
#include "puzzle/LevelCheck.h"
#include "puzzle/PuzzelManager.h"
#include "puzzle/PuzzleArt.h"
#include "ui/UIManager.h"
#include "ui/UIWidget.h"
#include "ui/UIWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace {

std::string JsonEscape(const std::string& text)
{
    std::string out;
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char code[8];
            std::snprintf(code, sizeof code, "\\u%04x", c);
            out += code;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// The part of the screen where the world is drawn and clicked.
constexpr float kWorldTop = 40.0f;
constexpr float kWorldBottom = 550.0f;
// Clicks stay clear of the screen edges, where the view scrolls.
constexpr float kEdgeMargin = 8.0f;

} // namespace

// Builds a single JSON object: frame, mode and the stored settings first, then what is in force
// now (volumes, filter, window), then mouse, buttons, the window stack and the modal window.
// DumpLevel adds the game and level keys before the closing brace. When a part is absent, its keys
// still appear, with -1, 0 or null.
std::string CGameApp::DumpState() const
{
    const SystemOptions& o = m_Options;
    std::ostringstream json;
    json << "{\"frame\":" << m_nFrames << ",\"mode\":" << m_nMode << ",\"active\":" << (m_bActive ? "true" : "false")
         << ",\"settings\":{\"ScrWidth\":" << o.m_nScrWidth << ",\"ScrHeight\":" << o.m_nScrHeight
         << ",\"BitDepth\":" << o.m_nBitDepth << ",\"MusicVolumn\":" << o.m_nMusicVolume
         << ",\"SoundVolumn\":" << o.m_nSoundVolume << ",\"MusicOn\":" << o.m_bMusicOn
         << ",\"SoundOn\":" << o.m_bSoundOn << ",\"FirstRun\":" << o.m_bFirstRun
         << ",\"Language\":\"" << JsonEscape(o.m_szLanguage) << "\",\"GameSpeed\":" << o.m_fGameSpeed
         << ",\"Autosaved\":" << o.m_bAutosaved << ",\"TextureDetail\":" << o.m_nTextureDetail
         << ",\"WorldDetail\":" << o.m_nWorldDetail << ",\"ShadowDetail\":" << o.m_nShadowDetail
         << ",\"MeshDetail\":" << o.m_nMeshDetail << ",\"Video\":" << o.m_bVideo
         << ",\"SmoothImage\":" << o.m_bSmoothImage << ",\"Verbose\":" << o.m_bVerbose
         << ",\"EditorHelp\":" << o.m_bEditorHelp << ",\"FullScreen\":" << o.m_bFullScreen
         << ",\"SiteBase\":\"" << JsonEscape(o.m_strSiteBase) << "\"}";
    // What is in force now: the volumes heard, the drawing filter and the window mode.
    json << ",\"heard\":{\"sound\":"
         << (Singleton<SoundManager>::Exists() ? SoundManager::Get()->GroupVolume(CommonSounds::kGroup) : -1)
         << ",\"music\":" << (Singleton<MusicPlayer>::Exists() ? MusicPlayer::Get()->MusicVolume() : -1) << "}";
    // -1 stands for no renderer, so the key is always present.
    json << ",\"pointFilter\":" << (m_pRenderer ? static_cast<int>(m_pRenderer->m_bPointFilter) : -1);
    // "fullscreen" is always written. "size" and "backBuffer" are added only when a window exists,
    // and the closing brace below ends the object in both cases.
    json << ",\"window\":{\"fullscreen\":" << (m_hWnd && m_hWnd->IsFullScreen() ? "true" : "false");
    if (m_hWnd) {
        int w = 0, h = 0;
        m_hWnd->OutputSize(w, h);
        json << ",\"size\":[" << w << "," << h << "],\"backBuffer\":[" << m_hWnd->BackBufferWidth() << ","
             << m_hWnd->BackBufferHeight() << "]";
    }
    json << "}";
    // Without a window, the mouse is reported at 0,0.
    json << ",\"mouse\":[" << (m_hWnd ? m_hWnd->MouseX() : 0) << "," << (m_hWnd ? m_hWnd->MouseY() : 0) << "]";
    json << ",\"keys\":{\"left\":" << m_Input.IsDown(Input::kLeftButton)
         << ",\"right\":" << m_Input.IsDown(Input::kRightButton) << "}";
    // The windows shown, bottom to top, and the modal one.
    json << ",\"pages\":[";
    // Without a UI manager, "pages" stays an empty array.
    if (m_pUIManager) {
        const char* separator = "";
        for (const CUIWindow* window : m_pUIManager->ShownWindows()) {
            json << separator << "\"" << JsonEscape(window->Name()) << "\"";
            separator = ",";
        }
    }
    json << "],\"modal\":";
    if (m_pUIManager && m_pUIManager->m_pModal)
        json << "\"" << JsonEscape(m_pUIManager->m_pModal->Name()) << "\"";
    else
        json << "null";
    // This must run after the modal value and before the final brace, because DumpLevel writes its
    // own leading commas into the still-open object.
    DumpLevel(json);
    json << "}";
    return json.str();
}

// Writes nothing without a GameUI. Otherwise it writes "game", then "level", which is null when no
// level is loaded. Docks are arrays of places and seats are a flat array, each entry being a
// unit's type name or null.
void CGameApp::DumpLevel(std::ostringstream& json) const
{
    if (!m_pGameUI)
        return;
    const GameUI& game = *m_pGameUI;
    json << ",\"game\":{\"mode\":" << game.StartInfo().m_nMode << ",\"phase\":" << game.Phase()
         << ",\"tutorial\":" << (game.TutorialRunning() ? "true" : "false")
         << ",\"problem\":\"" << LevelProblemName(game.LoadProblem()) << "\"}";
    json << ",\"level\":";
    const PuzzelManager* level = game.Level();
    if (!level) {
        json << "null";
        return;
    }
    auto unitName = [](const CAnimal* unit) {
        return unit ? "\"" + JsonEscape(unit->TypeName()) + "\"" : std::string("null");
    };
    json << "{\"state\":" << level->m_nState << ",\"dock\":" << level->m_nCurrentDock
         << ",\"layout\":" << level->m_nLayoutIndex << ",\"crossings\":" << level->m_nCrossings << ",\"docks\":[";
    // Clamped so the loops never index past the fixed m_Docks row or m_Boat array, even if the
    // level reports more.
    const int places = std::min(level->PlacesPerDock(), kMaxPlaces);
    for (int d = 0; d < level->DockCount(); ++d) {
        json << (d ? ",[" : "[");
        for (int k = 0; k < places; ++k)
            json << (k ? "," : "") << unitName(level->m_Docks[d][k]);
        json << "]";
    }
    json << "],\"seats\":[";
    for (int s = 0; s < std::min(level->SeatCount(), kMaxSeats); ++s)
        json << (s ? "," : "") << unitName(level->m_Boat[s]);
    json << "],\"hovered\":" << unitName(level->m_pHovered);
    if (m_pOverlay)
        json << ",\"time\":[" << m_pOverlay->m_nMinutes << "," << m_pOverlay->m_nSeconds << "]";
    json << ",\"smoke\":" << (level->m_bSmokePlaying ? "true" : "false");
    // The view's horizontal centre, or 512 (half the 1024-wide screen) when there is no renderer.
    json << ",\"view\":" << (m_pRenderer ? m_pRenderer->m_ViewCentre.x : 512.0f)
         << ",\"won\":" << (level->m_nState == kStateWon ? "true" : "false")
         << ",\"lost\":" << (level->m_nState == kStateLost ? "true" : "false") << "}";
}

// True outside game mode or when no level is loaded. During play it is true only in the idle, won
// or lost state, so every other state counts as still moving.
bool CGameApp::LevelSettled() const
{
    const PuzzelManager* level = m_pGameUI ? m_pGameUI->Level() : nullptr;
    if (m_nMode != kGameMode || !level)
        return true;
    return level->m_nState == kStateIdle || level->m_nState == kStateWon || level->m_nState == kStateLost;
}

// Checks the shown windows and then the modal one. Widgets that are hidden or mouse-transparent
// are ignored. Each rectangle is widened by one pixel on every side and its edges count as inside,
// so a widget spanning left 100 to right 200 covers x from 99 to 201. Windows that scroll with the
// world are tested in world coordinates.
bool CGameApp::WidgetCovers(float x, float y) const
{
    if (!m_pUIManager || !m_pRenderer)
        return false;
    // Copied because the modal window is appended for this test only.
    std::vector<CUIWindow*> windows = m_pUIManager->ShownWindows();
    if (m_pUIManager->m_pModal)
        windows.push_back(m_pUIManager->m_pModal);
    for (const CUIWindow* window : windows) {
        float wx = x, wy = y;
        if (window->m_bScrollsWithWorld) {
            const plat::PointF world = m_pRenderer->ScreenToWorld(plat::PointF{x, y});
            wx = world.x;
            wy = world.y;
        }
        for (const CUIWidget* widget : window->m_Widgets) {
            if (!widget || !widget->IsVisible() || widget->m_bMouseTransparent)
                continue;
            const plat::Rect r = widget->ScreenRect();
            if (wx >= static_cast<float>(r.left) - 1.0f && wx <= static_cast<float>(r.right) + 1.0f &&
                wy >= static_cast<float>(r.top) - 1.0f && wy <= static_cast<float>(r.bottom) + 1.0f)
                return true;
        }
    }
    return false;
}

// The view is 1024 wide with its left edge at centre minus 512. With the centre at 800, the left
// edge is 288, so x 300 (12 in) is already visible and nothing moves, while x 290 (2 in) falls
// inside the 8-pixel margin and needs a scroll. Without a level, no scroll happens and the check
// simply fails.
bool CGameApp::ScrollToWorldX(float worldX)
{
    PuzzelManager* level = m_pGameUI ? m_pGameUI->Level() : nullptr;
    if (!m_pRenderer)
        return false;
    const float left = m_pRenderer->m_ViewCentre.x - 512.0f;
    if (worldX - left >= kEdgeMargin && worldX - left <= 1024.0f - kEdgeMargin)
        return true;
    // As a player scrolls to it; the level keeps the view within its width.
    if (level)
        level->CenterOn(worldX);
    // Checked again after centring, because the level clamps the view to its width, so a point
    // near either end of the level can remain within the margin.
    const float moved = m_pRenderer->m_ViewCentre.x - 512.0f;
    return worldX - moved >= kEdgeMargin && worldX - moved <= 1024.0f - kEdgeMargin;
}

// Callers must have a GameUI with a level loaded. The unit's box is its sprite frame times its
// scale, anchored at the bottom centre. A 40x60 frame at scale 0.5 gives 20x30, so with m_fX 100
// and no offset, the box runs from x 90 to 110.
bool CGameApp::LocateUnit(const CAnimal* unit, int& x, int& y, std::string& why)
{
    PuzzelManager* level = m_pGameUI->Level();
    const float scale = unit->m_fScale;
    const float width = static_cast<float>(puzzleart::FrameWidth(unit->m_pSprite)) * scale;
    const float height = static_cast<float>(puzzleart::FrameHeight(unit->m_pSprite)) * scale;
    const float left = unit->m_fX + static_cast<float>(unit->m_nOffsetX) - width / 2.0f;
    const float top = unit->m_fY + static_cast<float>(unit->m_nOffsetY) - height;
    if (!ScrollToWorldX(left + width / 2.0f)) {
        why = "cannot scroll the view to the unit";
        return false;
    }
    // The point of the unit nearest its middle that the level's own hit test gives back for
    // it and its neighbours, on screen and under no widget.
    struct Candidate {
        float dx, dy;
    };
    std::vector<Candidate> candidates;
    // Samples every second pixel, starting one pixel inside the box. A 20x30 box gives dx 1,3,…,17
    // and dy 1,3,…,27, which is 9 by 14 points.
    for (float dy = 1.0f; dy < height - 1.0f; dy += 2.0f)
        for (float dx = 1.0f; dx < width - 1.0f; dx += 2.0f)
            candidates.push_back({dx, dy});
    const float cx = width / 2.0f, cy = height / 2.0f;
    // The stable sort keeps row-by-row order among equally distant points, so the same state
    // always picks the same point.
    std::stable_sort(candidates.begin(), candidates.end(), [&](const Candidate& a, const Candidate& b) {
        return std::hypot(a.dx - cx, a.dy - cy) < std::hypot(b.dx - cx, b.dy - cy);
    });
    const float viewLeft = m_pRenderer->m_ViewCentre.x - 512.0f;
    // The view is 768 high, so its top edge is the centre minus 384.
    const float viewTop = m_pRenderer->m_ViewCentre.y - 384.0f;
    for (const Candidate& c : candidates) {
        const float wx = std::floor(left + c.dx);
        const float wy = std::floor(top + c.dy);
        const float sx = wx - viewLeft, sy = wy - viewTop;
        // The point must stay off the scrolling edges and strictly inside the world strip, between
        // screen y 41 and 549.
        if (sx < kEdgeMargin || sx > 1024.0f - kEdgeMargin || sy < kWorldTop + 1.0f || sy > kWorldBottom - 1.0f)
            continue;
        // All nine points of the 3x3 square around the pick must hit this unit, so a click landing
        // a pixel off still reaches it.
        bool solid = true;
        for (float ox = -1.0f; ox <= 1.0f && solid; ox += 1.0f)
            for (float oy = -1.0f; oy <= 1.0f && solid; oy += 1.0f)
                solid = level->HitTest(wx + ox, wy + oy) == unit;
        if (!solid || WidgetCovers(sx, sy))
            continue;
        x = static_cast<int>(sx);
        y = static_cast<int>(sy);
        return true;
    }
    why = "no point of the unit can be clicked";
    return false;
}

// Searches the modal window first, then the shown windows from top to bottom, by reversing their
// bottom-to-top order. k counts visible widgets with the name from 1: with k 2, the first match
// makes seen 1 and is skipped, and the second is taken. A k of 0 or less picks the first match.
bool CGameApp::LocateWidget(const char* windowName, const char* name, int k, int& x, int& y, std::string& why)
{
    if (!m_pUIManager || !m_pRenderer) {
        why = "the widget manager is not running";
        return false;
    }
    std::vector<CUIWindow*> windows = m_pUIManager->ShownWindows();
    std::reverse(windows.begin(), windows.end());
    if (m_pUIManager->m_pModal)
        windows.insert(windows.begin(), m_pUIManager->m_pModal);
    for (CUIWindow* window : windows) {
        if (std::string(window->Name()) != windowName)
            continue;
        int seen = 0;
        for (const CUIWidget* widget : window->m_Widgets) {
            // Thanks to short-circuiting, seen counts only visible widgets with the wanted name.
            if (!widget || !widget->IsVisible() || std::string(widget->Name()) != name || ++seen < k)
                continue;
            const plat::Rect r = widget->ScreenRect();
            float cx = static_cast<float>(r.left + r.right) / 2.0f;
            float cy = static_cast<float>(r.top + r.bottom) / 2.0f;
            if (window->m_bScrollsWithWorld) {
                if (!ScrollToWorldX(cx)) {
                    why = std::string("cannot scroll the view to ") + name;
                    return false;
                }
                // After the scroll, the world-space centre is turned into screen coordinates.
                cx -= m_pRenderer->m_ViewCentre.x - 512.0f;
                cy -= m_pRenderer->m_ViewCentre.y - 384.0f;
            }
            // This also rejects widgets of fixed windows that lie outside the 1024x768 screen.
            if (cx < 0.0f || cx >= 1024.0f || cy < 0.0f || cy >= 768.0f) {
                why = std::string(name) + " lies off the screen";
                return false;
            }
            x = static_cast<int>(cx);
            y = static_cast<int>(cy);
            return true;
        }
    }
    why = "no shown window '" + std::string(windowName) + "' with a visible widget '" + name + "' number " +
          std::to_string(k);
    return false;
}

// "sail" and "walk" are fixed buttons of the "ingame" window. "clickbutton" takes a window, a
// widget and an optional number that defaults to 1. Every other verb needs a level being played:
// "clickunit" reads dock and place, and any remaining verb reads a seat. A non-numeric argument
// reads as 0 through atoi.
bool CGameApp::LocateScriptTarget(const ScriptCommand& command, int& x, int& y, std::string& why)
{
    const std::string& verb = command.verb;
    // The level buttons page shows one next-dock and at most one next-river button at a time.
    if (verb == "sail")
        return LocateWidget("ingame", "NextDock", 1, x, y, why);
    if (verb == "walk")
        return LocateWidget("ingame", "NextRiver", 1, x, y, why);
    if (verb == "clickbutton") {
        const int k = command.args.size() > 2 ? std::atoi(command.args[2].c_str()) : 1;
        return LocateWidget(command.args[0].c_str(), command.args[1].c_str(), k, x, y, why);
    }
    const PuzzelManager* level = m_pGameUI ? m_pGameUI->Level() : nullptr;
    if (m_nMode != kGameMode || !level) {
        why = verb + " needs a level being played";
        return false;
    }
    const CAnimal* unit = nullptr;
    if (verb == "clickunit") {
        const int dock = std::atoi(command.args[0].c_str());
        const int place = std::atoi(command.args[1].c_str());
        unit = dock < level->DockCount() ? level->m_Docks[dock][place] : nullptr;
        if (!unit) {
            why = "no unit on place " + command.args[1] + " of dock " + command.args[0];
            return false;
        }
    } else {
        const int seat = std::atoi(command.args[0].c_str());
        unit = seat < level->SeatCount() ? level->m_Boat[seat] : nullptr;
        if (!unit) {
            why = "no unit in seat " + command.args[0];
            return false;
        }
    }
    return LocateUnit(unit, x, y, why);
}
