// Exception record, parameter formatter, error log writer and device result check.
#include "core/common.h"

#include "platform/FileSystem.h"
#include "platform/DeviceResult.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <string_view>

ExceptionParams::~ExceptionParams() { std::free(m_szText); }

ExceptionParams* FormatParams(const char* format, ...)
{
    // Measure in a 1024-character work buffer, then format again into exactly that much.
    char work[1024];
    va_list args;
    va_start(args, format);
    int measured = std::vsnprintf(work, sizeof work, format, args);
    va_end(args);
    if (measured < 0)
        measured = 0;
    size_t length = std::min<size_t>(static_cast<size_t>(measured), sizeof work - 1);
    auto* params = new ExceptionParams;
    params->m_szText = static_cast<char*>(std::malloc(length + 1));
    va_start(args, format);
    std::vsnprintf(params->m_szText, length + 1, format, args);
    va_end(args);
    return params;
}

namespace {

// A source file named within the source tree: the tree's own path, or the "../" a build folder
// inside the tree puts before it, is left out, so the log never shows where the game was built.
std::string SourceFileName(const char* file)
{
    if (!file)
        return "not specified";
    std::string_view name(file);
#ifdef TIDEWICK_SOURCE_ROOT
    constexpr std::string_view kRoot = TIDEWICK_SOURCE_ROOT;
    if (name.substr(0, kRoot.size()) == kRoot)
        name.remove_prefix(kRoot.size());
#endif
    for (std::string_view top : {"src/", "tests/", "tools/", "bench/"}) {
        const size_t at = name.find(top);
        if (at != std::string_view::npos && at > 0 && name[0] != '/' && name.substr(0, at).find_first_not_of("./") == std::string_view::npos) {
            name.remove_prefix(at);
            break;
        }
    }
    return std::string(name);
}

} // namespace

Exception::Exception(const char* description, const char* sourceClass, ExceptionParams* params, int line,
                     const char* file)
    : m_strDescription(description ? description : "Unknown Error"),
      m_strSourceClass(sourceClass ? sourceClass : "Unknown Source"), m_pParams(params), m_nLine(line),
      m_strFile(SourceFileName(file))
{
}

Exception::Exception(const std::string& description, const std::string& sourceClass, ExceptionParams* params,
                     int line, const char* file)
    : Exception(description.c_str(), sourceClass.c_str(), params, line, file)
{
}

Exception::~Exception() { delete m_pParams; }

std::string DemangledName(const char* mangled)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    return status == 0 && readable ? std::string(readable.get()) : std::string(mangled);
}

namespace {

// Texts inserted into the log may come from downloaded files; they must not become markup.
std::string EscapeHtml(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

} // namespace

std::string FormatErrorLogEntry(const Exception& e)
{
    // The parameter text is made by our own formatter and may hold the <br> separators the
    // throwers put there on purpose; only the texts that come from outside are escaped.
    const char* params = e.Parameters();
    std::string paramText = params ? params : "<none>";
    if (params) {
        std::string escaped;
        const std::string raw = params;
        size_t start = 0;
        while (true) {
            size_t br = raw.find("<br>", start);
            escaped += EscapeHtml(raw.substr(start, br == std::string::npos ? std::string::npos : br - start));
            if (br == std::string::npos)
                break;
            escaped += "<br>";
            start = br + 4;
        }
        paramText = escaped;
    } else {
        paramText = EscapeHtml(paramText);
    }
    char entry[1024];
    std::snprintf(entry, sizeof entry,
                  "<p><b>Exception thrown from file: \"%s\" at line no: %d</b></p><p><b>Description:<br></b>%s</p>"
                  "<p><b>Source Class:</b><font face=\"Courier\"> %s</font></p><p><b>Parameters:<br></b>"
                  "<font face=\"Courier\">%s</font></p>",
                  EscapeHtml(e.File()).c_str(), e.Line(), EscapeHtml(e.Description()).c_str(),
                  EscapeHtml(e.SourceClass()).c_str(), paramText.c_str());
    return entry;
}

bool WriteErrorLog(const Exception& e, const char* path)
{
    if (!path)
        return false;
    static const char head[] = "<html>\n<head><title>Error Log</title></head>\n"
                               "<body text=\"#008000\" bgcolor=\"#000000\">\n<h2>Error Log</h2>\n";
    static const char tail[] = "</body>\n</html>";
    // Replaced whole through a temporary file: a link standing at the log's name is replaced, not
    // written through, and a pipe there cannot stall the exit.
    return plat::ReplaceFile(path, head + FormatErrorLogEntry(e) + tail);
}

void DxCall(long result, const char* callText)
{
    if (result >= 0)
        return;
    throw new Exception("HRESULT from one of the DirectX COM calls is reported as FAILED.", "DxCall() function",
                        FormatParams("DX Call: %s<br>Error Code: %s<br>Error Description: %s", callText,
                                     plat::DeviceResultName(result), plat::DeviceResultDescription(result)),
                        42, "common");
}
