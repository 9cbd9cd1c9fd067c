// Errors: the Exception record every subsystem throws by pointer, its parameter text,
// the error log the entry point writes, and the check of device call results.
#pragma once

#include <string>
#include <typeinfo>

// Holds one formatted parameter text; built by FormatParams and owned by the Exception.
struct ExceptionParams {
    char* m_szText = nullptr;
    ExceptionParams() = default;
    ExceptionParams(const ExceptionParams&) = delete;
    ExceptionParams& operator=(const ExceptionParams&) = delete;
    ~ExceptionParams();
};

// printf-style; the text is at most 1023 characters.
ExceptionParams* FormatParams(const char* format, ...) __attribute__((format(printf, 1, 2)));

class Exception {
public:
    // Any text may be null (its default is used); params may be null and is owned from here on.
    Exception(const char* description, const char* sourceClass, ExceptionParams* params, int line,
              const char* file);
    Exception(const std::string& description, const std::string& sourceClass, ExceptionParams* params,
              int line, const char* file);
    Exception(const Exception&) = delete;
    Exception& operator=(const Exception&) = delete;
    ~Exception();

    const std::string& Description() const { return m_strDescription; }
    const std::string& SourceClass() const { return m_strSourceClass; }
    // The parameter text, or null when the thrower gave none.
    const char* Parameters() const { return m_pParams ? m_pParams->m_szText : nullptr; }
    int Line() const { return m_nLine; }
    const std::string& File() const { return m_strFile; }

private:
    std::string m_strDescription;
    std::string m_strSourceClass;
    ExceptionParams* m_pParams;
    int m_nLine;
    std::string m_strFile;
};

// The readable name of type T as a source class ("CGFXFileHandle").
std::string DemangledName(const char* mangled);
template <class T>
std::string TypeNameOf() { return DemangledName(typeid(T).name()); }

// Formats the one log entry (without head and tail); texts are HTML-escaped.
std::string FormatErrorLogEntry(const Exception& e);
// Writes the error log ("ErrorLog.html" in the current directory unless another path is given),
// replacing an earlier one. Returns false, and says nothing, when it cannot be written.
bool WriteErrorLog(const Exception& e, const char* path = "ErrorLog.html");

// Throws when a device result code is negative; callText is the call's source text.
void DxCall(long result, const char* callText);
