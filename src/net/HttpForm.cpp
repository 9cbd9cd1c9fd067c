// Multipart form bodies.
#include "net/HttpForm.h"

#include "core/Files.h"

#include <cstdio>
#include <random>
#include <string_view>

namespace {

// True when the text holds a double quote, a carriage return or a line feed, any of which would
// end the quoted name or file name, or the header line itself, in a part's Content-Disposition
// header.
bool HoldsHeaderBreaker(std::string_view text)
{
    return text.find_first_of("\"\r\n") != std::string_view::npos;
}

// Checks every field for the boundary: its name and value always, its bytes only for a file field,
// because BuildBody writes m_Data only for file fields.
bool AnyFieldHolds(const std::list<CHttpFormField>& fields, const std::string& boundary)
{
    for (const CHttpFormField& field : fields) {
        if (field.m_strName.find(boundary) != std::string::npos ||
            field.m_strValue.find(boundary) != std::string::npos ||
            (field.m_bIsFile && field.m_Data.find(boundary) != std::string::npos))
            return true;
    }
    return false;
}

} // namespace

std::string HTTP_BODY::ContentTypeHeader() const
{
    return "Content-Type: multipart/form-data; boundary=" + m_strBoundary;
}

// Returns the first field of that name, or null for a null name; the pointer survives other fields
// being added or removed, since a std::list never moves its elements.
CHttpFormField* CHttpForm::Find(const char* name)
{
    if (!name)
        return nullptr;
    for (CHttpFormField& field : m_Fields)
        if (field.m_strName == name)
            return &field;
    return nullptr;
}

CHttpFormField* CHttpForm::SetField(const char* name, const char* value)
{
    if (!name || HoldsHeaderBreaker(name))
        return nullptr;
    // Only the first match is changed; SetField never appends a name already present, and erasing
    // returns at once so the invalidated iterator is not advanced.
    for (auto it = m_Fields.begin(); it != m_Fields.end(); ++it) {
        if (it->m_strName != name)
            continue;
        if (!value) {
            m_Fields.erase(it);
            return nullptr;
        }
        it->m_strValue = value;
        return &*it;
    }
    if (!value)
        return nullptr;
    CHttpFormField& field = m_Fields.emplace_back();
    field.m_strName = name;
    field.m_strValue = value;
    return &field;
}

CHttpFormField* CHttpForm::SetIntField(const char* name, int32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
    return SetField(name, text);
}

CHttpFormField* CHttpForm::AddFileField(const char* name, const char* path)
{
    if (!name || !path || HoldsHeaderBreaker(name) || HoldsHeaderBreaker(path))
        return nullptr;
    // The file is read before the field is touched, so an unreadable file leaves an existing field
    // of that name as it was.
    bool found = false;
    std::string bytes = ReadWholeFile(path, &found);
    if (!found)
        return nullptr;
    CHttpFormField* field = SetField(name, path);
    if (!field)
        return nullptr;
    field->m_bIsFile = true;
    field->m_Data = std::move(bytes);
    return field;
}

HTTP_BODY CHttpForm::BuildBody() const
{
    HTTP_BODY body;
    body.m_strBoundary = kBoundary;
    if (AnyFieldHolds(m_Fields, body.m_strBoundary)) {
        // Random digits after the same dashes; a text of finite length holds only a few of the
        // candidates, so the search ends quickly.
        std::random_device seed;
        std::mt19937_64 random(seed());
        do {
            char digits[24];
            std::snprintf(digits, sizeof digits, "%020llu", static_cast<unsigned long long>(random()));
            // 27 dashes and a 20-digit zero-padded number, 47 characters in all.
            body.m_strBoundary = std::string(27, '-') + digits;
        } while (AnyFieldHolds(m_Fields, body.m_strBoundary));
    }
    const std::string line = "--" + body.m_strBoundary + "\r\n";

    // An estimate only, to spare regrowth: 128 per field covers the fixed header text, and the
    // closing line with its zero byte (boundary plus 9) fits in line.size() + 8, which is boundary
    // plus 12.
    size_t size = 0;
    for (const CHttpFormField& field : m_Fields)
        size += line.size() + 2 * field.m_strName.size() + field.m_strValue.size() + field.m_Data.size() + 128;
    body.m_Bytes.reserve(size + line.size() + 8);

    bool first = true;
    for (const CHttpFormField& field : m_Fields) {
        // Fields a=1 and b=2 give --B CRLF, a's header, 1, CRLF, --B CRLF, b's header, 2, then
        // CRLF --B-- CRLF and the zero byte.
        if (!first)
            body.m_Bytes += "\r\n";
        first = false;
        body.m_Bytes += line;
        body.m_Bytes += "Content-Disposition: form-data; name=\"";
        body.m_Bytes += field.m_strName;
        if (field.m_bIsFile) {
            body.m_Bytes += "\"; filename=\"";
            body.m_Bytes += field.m_strValue;
            body.m_Bytes += "\"\r\nContent-Type: text/plain\r\n\r\n";
            body.m_Bytes += field.m_Data;
        } else {
            body.m_Bytes += "\"\r\n\r\n";
            body.m_Bytes += field.m_strValue;
        }
    }
    body.m_Bytes += "\r\n--";
    body.m_Bytes += body.m_strBoundary;
    body.m_Bytes += "--\r\n";
    body.m_Bytes.push_back('\0');
    return body;
}
