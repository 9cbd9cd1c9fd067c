// SystemOptions: the player's settings (screen, volumes, switches, language), kept in the
// settings file under the key "SOFTWARE\Tidewick".
#pragma once

#include "core/type.h"

#include <string>

class SystemOptions : public Singleton<SystemOptions> {
public:
    SystemOptions();

    // Reads the settings file; a missing or damaged file gives the first-run values, written whole.
    void Load();
    // Writes every member; a file that vanished or was damaged since the start is written anew
    // with the members as they are, so that what the player chose is never replaced. False when
    // the file cannot be written.
    bool Save();
    void WriteDefaults();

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
