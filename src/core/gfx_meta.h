// Typed binary data files (writer and loader) and the text token reader.
//
// A typed file is "GFX", a five-character tag, then self-describing fields, all integers 32-bit
// little-endian: integer (code 'n', value), string (code 's', length, bytes without terminator),
// binary block (code 'b', length, code 'b', bytes). Failures throw Exception*; a damaged or
// hostile file is reported the same way and never read past its end or into too small a buffer.
//
// Ownership: ReadString and NextString return a new[] array that the caller releases with delete[];
// ReadStdString and NextStdString are the same reads returning std::string.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct FileHandle;

// Field type codes: the character codes of one letter.
constexpr int32_t GFX_FIELD_INTEGER = 110; // 'n'
constexpr int32_t GFX_FIELD_STRING = 115;  // 's'
constexpr int32_t GFX_FIELD_BINARY = 98;   // 'b'

class CGFXFileHandle {
public:
    CGFXFileHandle() = default;
    CGFXFileHandle(const CGFXFileHandle&) = delete;
    CGFXFileHandle& operator=(const CGFXFileHandle&) = delete;

    // Writes (writer) or checks (loader) the signature and the tag.
    virtual bool ProcessHeader(const char* tag) = 0;
    // Closes the file if one is open.
    virtual ~CGFXFileHandle();

    // Creates the file in the data folder, replacing an existing one, and writes the header.
    // True on success; throws when the file cannot be created or the header step fails.
    bool Create(const char* path, const char* tag);
    // Opens an existing file (program folder first, then data folder) and checks the header.
    // True on success; throws when the file cannot be opened or is not of the kind asked for.
    bool Open(const char* path, const char* tag);
    // Harmless when nothing is open.
    void Close();
    bool IsOpened() const { return m_bOpened != 0; }

protected:
    FileHandle* m_hFile = nullptr;
    int32_t m_bOpened = 0;
    int32_t m_bLoading = 0; // 0 after Create, 1 after Open

private:
    // Marks the file open for writing (0) or loading (1) and runs the header step.
    bool Begin(const char* path, const char* tag, int32_t loading);
};

class CGFXFileWriter : public CGFXFileHandle {
public:
    // Fails (false, nothing written) when the file was opened for reading.
    bool ProcessHeader(const char* tag) override;

    size_t WriteRaw(const void* bytes, size_t count);
    void WriteInteger(int32_t value);
    // A null text is written as an empty string.
    void WriteString(const char* text);
    void WriteString(const std::string& text);
    void WriteBinary(const void* bytes, size_t count);
};

class CGFXFileLoader : public CGFXFileHandle {
public:
    // "GFX" and the whole tag (exactly five characters), both ignoring case.
    bool ProcessHeader(const char* tag) override;

    // Up to count bytes; a short read at the end of the file is not an error here.
    size_t ReadRaw(void* bytes, size_t count);
    // True when no byte is left to read (a file may end after its required fields).
    bool AtEnd() const;
    // Throws unless the next field is of the given type (the end of the file never is).
    void ExpectField(int32_t type);
    int32_t ReadInteger();
    // A new[] array with a terminator; the caller releases it with delete[].
    char* ReadString();
    std::string ReadStdString();
    // The stored length of the next binary block; read the block with ReadBinary(buffer, size).
    int32_t ReadBinarySize();
    // Reads the block into destination, which holds count bytes. The stored length must equal
    // count. When ReadBinarySize was not called first, the whole field is read here.
    void ReadBinary(void* destination, size_t count);

private:
    // Length of the block whose size ReadBinarySize just returned; -1 when none is pending.
    int64_t m_nBinarySize = -1;

    uint32_t ReadStoredWord();
    void ThrowDamaged(int line, const char* what);
};

// Splits a text into tokens once and hands them out in order.
class CTokenReader {
public:
    // Longer tokens are cut to this many characters.
    static constexpr size_t kMaxTokenLength = 2999;
    // The largest file Load reads: far above any token file of the game.
    static constexpr size_t kMaxTokenFileBytes = 1024 * 1024;

    CTokenReader() = default;
    CTokenReader(const CTokenReader&) = delete;
    CTokenReader& operator=(const CTokenReader&) = delete;
    ~CTokenReader() = default;

    // Tokenises the whole file (program folder first, then data folder). A missing file adds no
    // tokens; the result says whether the file was found. The tag only names the kind of file.
    bool Load(const char* path, const char* tag);
    // Appends the tokens of a zero-terminated text behind those held and restarts at the first;
    // the text after the first maxTokens tokens is not looked at.
    void Tokenize(const char* text, size_t maxTokens = SIZE_MAX);

    // Past the last token: an empty string, 0 or 0.0.
    char* NextString();
    std::string NextStdString();
    // As atol: leading white space and a sign, digits up to the first other character; clamped
    // to the 32-bit range.
    int32_t NextInteger();
    // As atof.
    float NextFloat();
    int32_t TokensLeft() const { return static_cast<int32_t>(m_Tokens.size()) - m_nNext; }
    void Clear();

private:
    std::vector<std::string> m_Tokens;
    int32_t m_nNext = 0;

    // The next token, or an empty one past the end; advances.
    const std::string& Take();
};
