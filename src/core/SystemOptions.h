// SystemOptions: the player's settings (screen, volumes, switches, language), kept in the
// settings file under the key "SOFTWARE\Tidewick".
#pragma once

#include "core/type.h"

#include <string>

// True for a language file name the settings may hold: a plain name of the game folder ending in
// ".lang", at most 255 characters, without folders or control characters.
bool IsUsableLanguageName(const std::string& name);

class SystemOptions : public Singleton<SystemOptions> {
public:
    // The screen sizes the settings accept; anything else takes the first-run size.
    static constexpr int kMinScreenWidth = 640;
    static constexpr int kMinScreenHeight = 480;
    static constexpr int kMaxScreenSide = 8192;

    SystemOptions();

    // Reads the settings file; a missing or damaged file gives the first-run values, written whole.
    void Load();
    // Writes every member; a file that vanished or was damaged since the start is written anew
    // with the members as they are, so that what the player chose is never replaced. False when
    // the file cannot be written.
    bool Save();
    void WriteDefaults();
    // Sets the language file; with save, the settings file is written again at once.
    void UseLanguage(const char* name, bool save);

    // Where the settings live; the default is the user's configuration folder.
    void SetStorePath(const std::string& path) { m_strStorePath = path; }
    const std::string& StorePath() const { return m_strStorePath; }

    int m_nScrWidth = 800;
    int m_nScrHeight = 600;
    int m_nBitDepth = 32;
    int m_nMusicVolume = 0;
    int m_nSoundVolume = 0;
    bool m_bMusicOn = true;
    bool m_bSoundOn = true;
    bool m_bFirstRun = true;
    char m_szLanguage[513] = {};
    float m_fGameSpeed = 1.0f;
    bool m_bAutosaved = true;
    float m_fStep = 0.1f;
    int m_nTextureDetail = 0;
    int m_nWorldDetail = 0;
    int m_nShadowDetail = 0;
    int m_nMeshDetail = 0;
    bool m_bVideo = true;
    bool m_bSmoothImage = false;
    bool m_bVerbose = true;
    bool m_bEditorHelp = true;
    // The puzzle exchange's server.
    std::string m_strExchangeHost = "localhost";
    int m_nExchangePort = 8080;
    // The window mode at start-up (the command line may override it for one run).
    bool m_bFullScreen = true;
    // The back buffer takes the display's own size at start-up instead of ScrWidth x ScrHeight
    // (the first-run choice; a file without the value keeps its stored size).
    bool m_bMatchScreen = false;
    // The publisher's web site (the launcher's links are built on it) and support address.
    std::string m_strSiteBase = kDefaultSiteBase;
    std::string m_strSupportAddress = kDefaultSupportAddress;

    static constexpr const char* kDefaultSiteBase = "https://vellumcraft.example";
    static constexpr const char* kDefaultSupportAddress = "support@vellumcraft.example";

private:
    void SetFirstRunValues();
    bool WriteAll();
    std::string m_strStorePath;
};
