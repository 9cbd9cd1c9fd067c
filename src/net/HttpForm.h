// The form of an exchange request: named text and file fields, encoded as a multipart body.
#pragma once

#include <cstdint>
#include <list>
#include <string>

struct CHttpFormField {
    std::string m_strName;
    // The text; for a file field the file's path as given.
    std::string m_strValue;
    // The file's bytes (file fields only).
    std::string m_Data;
    bool m_bIsFile = false;

    int32_t Size() const { return static_cast<int32_t>(m_Data.size()); }
};

// A built body and the boundary it uses.
struct HTTP_BODY {
    std::string m_Bytes; // ends with the closing line and one zero byte, which is sent too
    std::string m_strBoundary;
    // The request header that announces the boundary, without its line end.
    std::string ContentTypeHeader() const;
};

class CHttpForm {
public:
    // The boundary used unless a field's text or bytes contain it.
    static constexpr const char* kBoundary = "---------------------------16079141025132";

    CHttpForm() = default;
    CHttpForm(const CHttpForm&) = delete;
    CHttpForm& operator=(const CHttpForm&) = delete;

    // An existing field of exactly that name gets the value (null removes the field); otherwise a
    // new text field is appended. Returns the field, or null when removed or not created. A name
    // holding a double quote or a line break is refused (it would break the part's header).
    CHttpFormField* SetField(const char* name, const char* value);
    CHttpFormField* SetIntField(const char* name, int32_t value);
    // A file field: the path goes into the part's file name, the whole file (program folder first,
    // then data folder) into its bytes. Null, and no field, when the path holds a double quote or
    // a line break or the file cannot be read.
    CHttpFormField* AddFileField(const char* name, const char* path);

    const std::list<CHttpFormField>& Fields() const { return m_Fields; }
    CHttpFormField* Find(const char* name);

    // The multipart body of the fields in order. The usual boundary is kept unless some name,
    // value or file holds it; then another is chosen that none holds, so that no text can forge
    // a part of its own.
    HTTP_BODY BuildBody() const;

private:
    std::list<CHttpFormField> m_Fields;
};
