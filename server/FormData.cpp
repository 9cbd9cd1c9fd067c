// A strict multipart parser: only what a form needs, and every length checked.
#include "FormData.h"

#include <cctype>

namespace exchange_server {

namespace {

// Compares two texts ASCII case-insensitively, which is how header names, parameter keys and the
// media type are matched; texts of different length never match, so "Name" equals "name" but not
// "names".
bool EqualNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Strips only spaces and tabs from both ends, not line ends, so a stray CR stays in the view and
// makes a later comparison fail.
std::string_view Trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// Splits "form-data; name=\"a\"; filename=\"b\"" into its parameters; a quoted value runs to
// the next quote (the game escapes nothing). False for a malformed parameter list.
struct PARAMS {
    std::string_view kind;
    bool bName = false;
    std::string strName;
    bool bFileName = false;
    std::string strFileName;
};

// Takes the text before the first ';' as the kind, then reads key=value pairs one at a time,
// shrinking value past each pair until only blanks remain; keys other than name and filename are
// read and dropped.
bool ParseDisposition(std::string_view value, PARAMS& out)
{
    size_t semi = value.find(';');
    out.kind = Trim(value.substr(0, semi));
    // With no ';' the whole value is the kind and there are no parameters: "form-data" alone gives
    // no name, which Parse then refuses.
    value = semi == std::string_view::npos ? std::string_view{} : value.substr(semi + 1);
    while (!Trim(value).empty()) {
        value = Trim(value);
        size_t equals = value.find('=');
        if (equals == std::string_view::npos)
            return false;
        std::string_view key = Trim(value.substr(0, equals));
        value.remove_prefix(equals + 1);
        value = Trim(value);
        std::string parameter;
        // A quoted value ends at the very next quote, so name="a" yields a; after the closing
        // quote only blanks may come before a ';', so name="a"x fails.
        if (!value.empty() && value.front() == '"') {
            size_t close = value.find('"', 1);
            if (close == std::string_view::npos)
                return false;
            parameter = std::string(value.substr(1, close - 1));
            value.remove_prefix(close + 1);
            value = Trim(value);
            if (!value.empty() && value.front() != ';')
                return false;
        } else {
            // An unquoted value runs to the next ';' and is trimmed; value keeps that ';' so the
            // shared step below removes it.
            size_t end = value.find(';');
            parameter = std::string(Trim(value.substr(0, end)));
            value = end == std::string_view::npos ? std::string_view{} : value.substr(end);
        }
        if (!value.empty())
            value.remove_prefix(1); // the ';'
        // A repeated name or filename makes the whole list malformed instead of letting the later
        // one win.
        if (EqualNoCase(key, "name")) {
            if (out.bName)
                return false;
            out.bName = true;
            out.strName = std::move(parameter);
        } else if (EqualNoCase(key, "filename")) {
            if (out.bFileName)
                return false;
            out.bFileName = true;
            out.strFileName = std::move(parameter);
        }
    }
    return true;
}

} // namespace

// The media type before the first ';' must be multipart/form-data and must be followed by
// parameters; each ';'-separated parameter is then checked for the key boundary, and the first one
// found decides the result.
std::string FormBoundary(std::string_view contentType)
{
    size_t semi = contentType.find(';');
    if (!EqualNoCase(Trim(contentType.substr(0, semi)), "multipart/form-data") || semi == std::string_view::npos)
        return {};
    std::string_view rest = contentType.substr(semi + 1);
    while (!rest.empty()) {
        size_t next = rest.find(';');
        std::string_view parameter = Trim(rest.substr(0, next));
        size_t equals = parameter.find('=');
        if (equals != std::string_view::npos && EqualNoCase(Trim(parameter.substr(0, equals)), "boundary")) {
            std::string_view value = Trim(parameter.substr(equals + 1));
            // Quotes are removed only when they wrap the whole value: boundary="xyz" gives xyz,
            // while "xyz with no closing quote is kept as written.
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
                value = value.substr(1, value.size() - 2);
            // RFC 2046: 1 to 70 characters.
            if (value.empty() || value.size() > 70)
                return {};
            return std::string(value);
        }
        if (next == std::string_view::npos)
            break;
        rest.remove_prefix(next + 1);
    }
    return {};
}

// Clears the fields so a failed parse never leaves part of a form readable, and keeps the reason
// for Error(); it always returns false so callers can return it directly.
bool CForm::Fail(std::string reason)
{
    m_Fields.clear();
    m_strError = std::move(reason);
    return false;
}

bool CForm::Parse(std::string_view contentType, std::string_view body, const FORM_LIMITS& limits)
{
    // Parse may run again on the same object, so earlier fields and errors are dropped first.
    m_Fields.clear();
    m_strError.clear();
    std::string boundary = FormBoundary(contentType);
    if (boundary.empty())
        return Fail("the request is not a multipart form with a boundary");
    // For boundary xyz, delimiter is "--xyz" and inner is "\r\n--xyz"; the CRLF before a later
    // delimiter belongs to it, not to the value before it.
    const std::string delimiter = "--" + boundary;
    const std::string inner = "\r\n" + delimiter;

    // The first delimiter starts the body or a line of it (a preamble is allowed and ignored).
    size_t at = 0;
    // When the body does not start with the delimiter, the delimiter is searched for at a line
    // start; adding 2 skips that CRLF so at points at the "--".
    if (body.substr(0, delimiter.size()) != delimiter) {
        at = body.find(inner);
        if (at == std::string_view::npos)
            return Fail("the form has no boundary line");
        at += 2;
    }
    at += delimiter.size();
    for (;;) {
        // After a delimiter: "--" closes the form (anything after it, such as the game's closing
        // zero byte, is ignored); otherwise blanks, then a line end.
        if (body.substr(at, 2) == "--")
            return true;
        while (at < body.size() && (body[at] == ' ' || body[at] == '\t'))
            ++at;
        if (body.substr(at, 2) != "\r\n")
            return Fail("a boundary line is not followed by a line end");
        at += 2;
        // Checked before each new part is read, so with nMaxParts 16 the seventeenth part fails.
        if (m_Fields.size() >= limits.nMaxParts)
            return Fail("the form has too many parts");

        // headersEnd is where the blank line ending the part's headers begins; the length check
        // counts from at, so the limit covers the header lines only.
        size_t headersEnd = body.find("\r\n\r\n", at);
        // A part with no headers at all starts straight with its empty line.
        bool noHeaders = body.substr(at, 2) == "\r\n";
        if (noHeaders)
            headersEnd = at;
        if (headersEnd == std::string_view::npos || headersEnd - at > limits.nMaxHeaderBytes)
            return Fail("a part's headers are missing their end or too long");
        PARAMS params;
        bool disposition = false;
        std::string_view headers = body.substr(at, headersEnd - at);
        // Each header line is split at its first colon; only Content-Disposition is interpreted,
        // any other line just needs a colon, and a second Content-Disposition fails.
        while (!noHeaders) {
            size_t lineEnd = headers.find("\r\n");
            std::string_view line = headers.substr(0, lineEnd);
            size_t colon = line.find(':');
            if (colon == std::string_view::npos)
                return Fail("a part's header line has no colon");
            if (EqualNoCase(Trim(line.substr(0, colon)), "Content-Disposition")) {
                if (disposition || !ParseDisposition(line.substr(colon + 1), params))
                    return Fail("a part's Content-Disposition cannot be read");
                disposition = true;
            }
            if (lineEnd == std::string_view::npos)
                break;
            headers.remove_prefix(lineEnd + 2);
        }
        // A part counts only as form-data with a non-empty name; a filename alone is not enough.
        if (!disposition || !EqualNoCase(params.kind, "form-data") || !params.bName || params.strName.empty())
            return Fail("a part does not name its form field");
        if (params.strName.size() > limits.nMaxNameBytes)
            return Fail("a form field name is too long");
        // Duplicates are found by a linear search of the fields already kept, which nMaxParts
        // keeps short.
        if (Find(params.strName))
            return Fail("the form field \"" + params.strName + "\" is given twice");

        // With headers, the content starts after the four bytes of CRLFCRLF; with none, it starts
        // after the single CRLF at at.
        size_t contentStart = (noHeaders ? headersEnd + 2 : headersEnd + 4);
        size_t contentEnd = body.find(inner, contentStart);
        // An empty value right before the next boundary has no line end of its own between them.
        if (contentEnd == std::string_view::npos)
            return Fail("a part has no closing boundary");
        FORM_FIELD field;
        field.strName = std::move(params.strName);
        field.bFile = params.bFileName;
        field.strFileName = std::move(params.strFileName);
        // The value is everything up to the CRLF before the next delimiter, so its last line end
        // is not part of it; a file's bytes are kept as sent.
        field.strValue = std::string(body.substr(contentStart, contentEnd - contentStart));
        m_Fields.push_back(std::move(field));
        // at lands right after "--boundary", where the loop looks for "--" or a line end.
        at = contentEnd + inner.size();
    }
}

// Returns the first field whose name matches exactly, case included; the pointer points into
// m_Fields and is valid only until the next Parse.
const FORM_FIELD* CForm::Find(std::string_view name) const
{
    for (const FORM_FIELD& field : m_Fields)
        if (field.strName == name)
            return &field;
    return nullptr;
}

// Returns a copy; a field that is present with an empty value gives the empty text, not fallback.
std::string CForm::Text(std::string_view name, std::string_view fallback) const
{
    const FORM_FIELD* field = Find(name);
    return field ? field->strValue : std::string(fallback);
}

} // namespace exchange_server
