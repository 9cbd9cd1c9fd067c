// Settings file reading and writing.
#include "platform/SettingsStore.h"

#include "platform/FileSystem.h"

#include <sstream>

namespace plat {

SettingsStore::SettingsStore(std::string path, std::string keyName)
    : m_strPath(std::move(path)), m_strKeyName(std::move(keyName))
{
}

bool SettingsStore::Load()
{
    m_Values.clear();
    m_Order.clear();
    // The file is small; a pipe, a folder or a file far larger than any settings file counts as
    // damaged, so it can neither stall the start nor cost its memory.
    std::string bytes;
    if (!ReadRegularFile(m_strPath, bytes, kMaxSettingsBytes))
        return false;
    std::istringstream in(bytes);
    std::string line;
    bool headerSeen = false;
    // Values are parsed into locals and moved into the members only after the whole file passes. A
    // file damaged halfway therefore leaves nothing half-loaded.
    std::map<std::string, Value> values;
    std::vector<std::string> order;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Blank lines and lines starting with # or ; are skipped anywhere, even before the header.
        if (line.empty() || line[0] == '#' || line[0] == ';')
            continue;
        if (!headerSeen) {
            // The first other line must be exactly the bracketed key name; anything else rejects
            // the file.
            if (line != "[" + m_strKeyName + "]")
                return false;
            headerSeen = true;
            continue;
        }
        size_t equals = line.find('=');
        // A line without =, or with = first and so an empty name, marks the whole file as damaged.
        if (equals == std::string::npos || equals == 0)
            return false;
        std::string name = line.substr(0, equals);
        std::string rest = line.substr(equals + 1);
        Value value;
        if (rest.rfind("dword:", 0) == 0) {
            std::string digits = rest.substr(6);
            // At most ten digits keeps stoull from overflowing. A value above 32 bits, such as
            // 4294967296, is then refused.
            if (digits.empty() || digits.size() > 10 || digits.find_first_not_of("0123456789") != std::string::npos)
                return false;
            unsigned long long number = std::stoull(digits);
            if (number > 0xFFFFFFFFull)
                return false;
            value.dword = static_cast<uint32_t>(number);
        } else if (rest.rfind("string:", 0) == 0) {
            value.isString = true;
            // The text after "string:" is kept verbatim, including spaces and any further = signs.
            value.text = rest.substr(7);
        } else {
            return false;
        }
        // A repeated name keeps its first position but takes its last value.
        if (!values.count(name))
            order.push_back(name);
        values[name] = value;
    }
    // A file holding only comments has no header and is refused.
    if (!headerSeen)
        return false;
    m_Values = std::move(values);
    m_Order = std::move(order);
    return true;
}

bool SettingsStore::Save() const
{
    const size_t slash = m_strPath.rfind('/');
    // Parent folders are created first, and slash > 0 skips a path directly under /. Whether
    // saving succeeds is decided by ReplaceFile's result alone.
    if (slash != std::string::npos && slash > 0)
        CreateFolderTree(m_strPath.substr(0, slash));
    std::ostringstream text;
    text << "[" << m_strKeyName << "]\n";
    for (const std::string& name : m_Order) {
        // Load and both setters add names to m_Order and m_Values together, so at() always finds
        // the name.
        const Value& value = m_Values.at(name);
        if (value.isString)
            text << name << "=string:" << value.text << "\n";
        else
            text << name << "=dword:" << value.dword << "\n";
    }
    return ReplaceFile(m_strPath, text.str());
}

std::optional<uint32_t> SettingsStore::GetDword(const std::string& name) const
{
    auto found = m_Values.find(name);
    // Asking for the wrong type gives no value, just as a missing name does.
    if (found == m_Values.end() || found->second.isString)
        return std::nullopt;
    return found->second.dword;
}

std::optional<std::string> SettingsStore::GetString(const std::string& name) const
{
    auto found = m_Values.find(name);
    if (found == m_Values.end() || !found->second.isString)
        return std::nullopt;
    return found->second.text;
}

void SettingsStore::SetDword(const std::string& name, uint32_t value)
{
    // New names go to the end of m_Order. A name set again, even with the other type, keeps its
    // place.
    if (!m_Values.count(name))
        m_Order.push_back(name);
    m_Values[name] = Value{false, value, {}};
}

void SettingsStore::SetString(const std::string& name, const std::string& value)
{
    if (!m_Values.count(name))
        m_Order.push_back(name);
    // A line break would end the value early; the game's settings never hold one.
    std::string clean;
    for (char c : value)
        if (c != '\n' && c != '\r')
            clean += c;
    m_Values[name] = Value{true, 0, clean};
}

std::string DefaultSettingsPath() { return ConfigHome() + "/tidewick/settings.ini"; }

} // namespace plat
