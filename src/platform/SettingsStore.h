// The settings file that stands in for a registry key: named DWORD and string values, read whole
// and written whole (through a temporary file, so a crash never leaves half a file).
//
// File format, one value per line under a header naming the key:
//   [SOFTWARE\Tidewick]
//   ScrWidth=dword:1024
//   Language=string:eng.lang
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace plat {

class SettingsStore {
public:
    // Larger files are refused as damaged.
    static constexpr size_t kMaxSettingsBytes = 64 * 1024;

    SettingsStore(std::string path, std::string keyName);

    // Reads the file. False when it is missing or damaged (then it holds no values).
    bool Load();
    // Writes every value; false when the file cannot be written.
    bool Save() const;

    std::optional<uint32_t> GetDword(const std::string& name) const;
    std::optional<std::string> GetString(const std::string& name) const;
    void SetDword(const std::string& name, uint32_t value);
    void SetString(const std::string& name, const std::string& value);

    const std::string& Path() const { return m_strPath; }

private:
    struct Value {
        bool isString = false;
        uint32_t dword = 0;
        std::string text;
    };
    std::string m_strPath;
    std::string m_strKeyName;
    std::map<std::string, Value> m_Values;
    std::vector<std::string> m_Order;
};

// The settings file of the current user: $XDG_CONFIG_HOME/tidewick/settings.ini.
std::string DefaultSettingsPath();

} // namespace plat
