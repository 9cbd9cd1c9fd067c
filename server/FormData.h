// The multipart form of a request, parsed from the raw body: the game sends its fields as
// "multipart/form-data" parts, each with a Content-Disposition naming the field (and, for a
// file, its file name), and ends the body with a zero byte after the closing boundary.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace exchange_server {

struct FORM_FIELD {
    std::string strName;
    std::string strValue; // bytes as sent
    bool bFile = false;   // the part carried a filename parameter
    std::string strFileName;
};

struct FORM_LIMITS {
    size_t nMaxParts = 16;
    size_t nMaxNameBytes = 64;
    size_t nMaxHeaderBytes = 2048; // the header block of one part
};

class CForm {
public:
    // Parses body by the boundary of contentType. False with a reason when the body is not a
    // well-formed form: no boundary, a part without a closing boundary, a part without a field
    // name, a field given twice, or a limit passed.
    bool Parse(std::string_view contentType, std::string_view body, const FORM_LIMITS& limits = {});
    const std::string& Error() const { return m_strError; }

    const FORM_FIELD* Find(std::string_view name) const;
    // The value of a field, or fallback when it is missing.
    std::string Text(std::string_view name, std::string_view fallback = {}) const;
    const std::vector<FORM_FIELD>& Fields() const { return m_Fields; }

private:
    bool Fail(std::string reason);

    std::vector<FORM_FIELD> m_Fields;
    std::string m_strError;
};

// The boundary parameter of a "multipart/form-data" content type, or empty.
std::string FormBoundary(std::string_view contentType);

} // namespace exchange_server
