// Typed binary data files and the text token reader.
#include "core/gfx_meta.h"

#include "core/Files.h"
#include "core/common.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

namespace {

constexpr const char* kFile = "gfx_meta";
constexpr const char* kHandleClass = "CGFXFileHandle";
constexpr const char* kWriterClass = "CGFXFileWriter";
constexpr const char* kLoaderClass = "CGFXFileLoader";

constexpr char kSignature[3] = {'G', 'F', 'X'};
constexpr size_t kTagLength = 5;

// Line numbers reported for each throw site.
constexpr int kLineCannotCreate = 71;
constexpr int kLineCannotOpen = 88;
constexpr int kLineWrongKind = 96;
constexpr int kLineWriteNotOpen = 128;
constexpr int kLineWriteIncomplete = 132;
constexpr int kLineReadNotOpen = 197;
constexpr int kLineWrongField = 209;
constexpr int kLineCannotAllocate = 233;
constexpr int kLineStoredTooLong = 250;
constexpr int kLineBlockMismatch = 271;

constexpr const char* kTextStoredTooLong = "Stored field is longer than the rest of the file";

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

void PutWord(unsigned char* out, uint32_t value)
{
    out[0] = static_cast<unsigned char>(value);
    out[1] = static_cast<unsigned char>(value >> 8);
    out[2] = static_cast<unsigned char>(value >> 16);
    out[3] = static_cast<unsigned char>(value >> 24);
}

const char* Shown(const char* text) { return text ? text : "(null)"; }

} // namespace

// ---------------------------------------------------------------------------------------------
// CGFXFileHandle

CGFXFileHandle::~CGFXFileHandle() { Close(); }

// Close runs first, so a handle that is reused gives up its previous file before the new one is
// made; a null path throws just as a failed create does.
bool CGFXFileHandle::Create(const char* path, const char* tag)
{
    Close();
    m_hFile = path ? OpenFile(path, FILE_WRITE, true) : nullptr;
    if (!m_hFile)
        throw new Exception("Cannot create a specific file", kHandleClass, FormatParams("File: %s", Shown(path)),
                            kLineCannotCreate, kFile);
    // Begin marks the handle open before the header step, because WriteRaw and ReadRaw throw on a
    // handle that is not open.
    return Begin(path, tag, 0);
}

bool CGFXFileHandle::Open(const char* path, const char* tag)
{
    Close();
    m_hFile = path ? OpenFile(path, FILE_READ, false) : nullptr;
    if (!m_hFile)
        throw new Exception("Cannot open a specific file", kHandleClass, FormatParams("File: %s", Shown(path)),
                            kLineCannotOpen, kFile);
    return Begin(path, tag, 1);
}

// If the header step fails, the exception leaves the file open with m_bOpened set; Close or the
// destructor releases it later.
bool CGFXFileHandle::Begin(const char* path, const char* tag, int32_t loading)
{
    m_bOpened = 1;
    m_bLoading = loading;
    if (!ProcessHeader(tag))
        throw new Exception("Current opened file is not the required file type", kHandleClass,
                            FormatParams("File: %s<br>Tag: %s", Shown(path), Shown(tag)), kLineWrongKind, kFile);
    return true;
}

void CGFXFileHandle::Close()
{
    // The flag, not the pointer, guards the release, so a second Close or the destructor after
    // Close does nothing.
    if (!m_bOpened)
        return;
    CloseFile(m_hFile);
    m_hFile = nullptr;
    m_bOpened = 0;
}

// ---------------------------------------------------------------------------------------------
// CGFXFileWriter

bool CGFXFileWriter::ProcessHeader(const char* tag)
{
    // A handle opened with Open has m_bLoading set to 1, so a writer used that way refuses to
    // write a header into a file opened for reading.
    if (m_bLoading)
        return false;
    // The tag is padded with zero bytes when shorter than five characters.
    unsigned char header[sizeof kSignature + kTagLength] = {};
    // Eight bytes go out: the three signature bytes without a terminator, then five tag bytes. A
    // tag longer than five characters is cut to five; for a tag "MESH" the fifth byte stays zero.
    std::memcpy(header, kSignature, sizeof kSignature);
    if (tag)
        std::memcpy(header + sizeof kSignature, tag, strnlen(tag, kTagLength));
    WriteRaw(header, sizeof header);
    return true;
}

size_t CGFXFileWriter::WriteRaw(const void* bytes, size_t count)
{
    if (!m_bOpened)
        throw new Exception("File is not create yet to perform write operation", kWriterClass, nullptr,
                            kLineWriteNotOpen, kFile);
    // A zero count skips the platform call. Any short write throws, so the result always equals
    // count when the call returns.
    size_t written = count ? WriteBytes(bytes, 1, count, m_hFile) : 0;
    if (written < count)
        throw new Exception("File write operation is not completed", kWriterClass,
                            FormatParams("Bytes asked: %zu<br>Bytes written: %zu", count, written),
                            kLineWriteIncomplete, kFile);
    return written;
}

void CGFXFileWriter::WriteInteger(int32_t value)
{
    unsigned char field[8];
    // The field is the type code then the value, each as four bytes, low byte first. For example,
    // 0x12345678 is stored as 78 56 34 12; a negative value is stored as its two's-complement bit
    // pattern.
    PutWord(field, GFX_FIELD_INTEGER);
    PutWord(field + 4, static_cast<uint32_t>(value));
    WriteRaw(field, sizeof field);
}

void CGFXFileWriter::WriteString(const char* text)
{
    if (!text)
        text = "";
    size_t length = std::strlen(text);
    // The limit keeps the length within a signed 32-bit value, as the binary block's limit does.
    if (length > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        throw new Exception("File write operation is not completed", kWriterClass,
                            FormatParams("String of %zu bytes is too long for a field", length),
                            kLineWriteIncomplete, kFile);
    unsigned char head[8];
    PutWord(head, GFX_FIELD_STRING);
    PutWord(head + 4, static_cast<uint32_t>(length));
    WriteRaw(head, sizeof head);
    // No terminator is written; ReadString adds one after reading the stored length.
    WriteRaw(text, length);
}

void CGFXFileWriter::WriteString(const std::string& text) { WriteString(text.c_str()); }

void CGFXFileWriter::WriteBinary(const void* bytes, size_t count)
{
    if (count > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        throw new Exception("File write operation is not completed", kWriterClass,
                            FormatParams("Block of %zu bytes is too long for a field", count),
                            kLineWriteIncomplete, kFile);
    unsigned char head[12];
    PutWord(head, GFX_FIELD_BINARY);
    PutWord(head + 4, static_cast<uint32_t>(count));
    // The type code is written on both sides of the length; ReadBinarySize checks the first code
    // and ReadBinary the second, so the two reads together take exactly these twelve bytes.
    PutWord(head + 8, GFX_FIELD_BINARY);
    WriteRaw(head, sizeof head);
    WriteRaw(bytes, count);
}

// ---------------------------------------------------------------------------------------------
// CGFXFileLoader

bool CGFXFileLoader::ProcessHeader(const char* tag)
{
    // Clearing the pending block size here means that a length left over from a previous file is
    // never used for a newly opened one.
    m_nBinarySize = -1;
    if (!m_bOpened)
        return false;
    char signature[sizeof kSignature];
    if (ReadRaw(signature, sizeof signature) != sizeof signature)
        return false;
    // The signature is compared with LowerAscii, which changes only A to Z whatever the locale, so
    // "gfx" is accepted as well.
    for (size_t i = 0; i < sizeof signature; ++i)
        if (LowerAscii(signature[i]) != LowerAscii(kSignature[i]))
            return false;
    // Compared as zero-terminated texts: the stored five characters must be the whole tag.
    char stored[kTagLength + 1] = {};
    if (ReadRaw(stored, kTagLength) != kTagLength || !tag)
        return false;
    size_t i = 0;
    for (; stored[i] && tag[i]; ++i)
        if (LowerAscii(stored[i]) != LowerAscii(tag[i]))
            return false;
    // Both texts must end together. A stored "MESH\0" matches the tag "mesh", but for the tag
    // "MES" the loop stops at stored 'H' against tag '\0' and the check fails.
    return stored[i] == '\0' && tag[i] == '\0';
}

size_t CGFXFileLoader::ReadRaw(void* bytes, size_t count)
{
    if (!m_bOpened)
        throw new Exception("File is not opened yet to perform write operation", kLoaderClass, nullptr,
                            kLineReadNotOpen, kFile);
    // A short count is returned as it is, and callers decide whether that is damage. AtEnd and the
    // length checks below rely on BytesLeft rather than on this count.
    return count ? ReadBytes(bytes, 1, count, m_hFile) : 0;
}

bool CGFXFileLoader::AtEnd() const { return !m_bOpened || BytesLeft(m_hFile) <= 0; }

uint32_t CGFXFileLoader::ReadStoredWord()
{
    unsigned char bytes[4];
    if (ReadRaw(bytes, sizeof bytes) != sizeof bytes)
        ThrowDamaged(kLineStoredTooLong, "a 32-bit value");
    // This undoes PutWord: byte 0 is the lowest byte of the value.
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

void CGFXFileLoader::ThrowDamaged(int line, const char* what)
{
    // The call always throws; callers that follow it with further code, as ReadString does after
    // deleting its buffer, never reach that code.
    throw new Exception(kTextStoredTooLong, kLoaderClass, FormatParams("Field part: %s", what), line, kFile);
}

void CGFXFileLoader::ExpectField(int32_t type)
{
    // At the end of the file the preset stays, so a read past the last field fails here too.
    int32_t stored = -1;
    unsigned char bytes[4];
    if (ReadRaw(bytes, sizeof bytes) == sizeof bytes)
        stored = static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                                      static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24);
    if (stored != type)
        throw new Exception("Field type read from disk is different from field type requested", kLoaderClass,
                            FormatParams("Requested: %d<br>Found: %d", static_cast<int>(type), static_cast<int>(stored)),
                            kLineWrongField, kFile);
}

int32_t CGFXFileLoader::ReadInteger()
{
    ExpectField(GFX_FIELD_INTEGER);
    return static_cast<int32_t>(ReadStoredWord());
}

char* CGFXFileLoader::ReadString()
{
    ExpectField(GFX_FIELD_STRING);
    // The length is read as unsigned, so a stored value above INT32_MAX does not turn negative;
    // the size check below rejects it.
    uint32_t length = ReadStoredWord();
    // The length is checked against the file before anything is allocated.
    if (static_cast<int64_t>(length) > BytesLeft(m_hFile))
        ThrowDamaged(kLineStoredTooLong, "string text");
    // The +1 is the terminator. The check above keeps the length within the bytes left in the
    // file, so a stored 0xFFFFFFFF with 10 bytes left throws before any allocation is attempted.
    char* text = new (std::nothrow) char[static_cast<size_t>(length) + 1];
    if (!text)
        throw new Exception("Cannot allocate a string buffer to read text from file", kLoaderClass,
                            FormatParams("Length: %u", length), kLineCannotAllocate, kFile);
    // Although the length fits the file, a short read is still treated as damage, and the buffer
    // is freed before the throw.
    if (ReadRaw(text, length) != length) {
        delete[] text;
        ThrowDamaged(kLineStoredTooLong, "string text");
    }
    text[length] = '\0';
    return text;
}

std::string CGFXFileLoader::ReadStdString()
{
    char* text = ReadString();
    // The text ends at its first zero byte, so a stored string with a zero inside it is cut there
    // in the std::string.
    std::string result(text);
    delete[] text;
    return result;
}

int32_t CGFXFileLoader::ReadBinarySize()
{
    ExpectField(GFX_FIELD_BINARY);
    uint32_t length = ReadStoredWord();
    // The second type code and the bytes must still be in the file.
    if (static_cast<int64_t>(length) + 4 > BytesLeft(m_hFile))
        ThrowDamaged(kLineStoredTooLong, "binary block");
    // The length is remembered so that ReadBinary knows the header was already taken and does not
    // read it again.
    m_nBinarySize = length;
    return static_cast<int32_t>(length);
}

void CGFXFileLoader::ReadBinary(void* destination, size_t count)
{
    if (m_nBinarySize < 0)
        ReadBinarySize();
    // The pending size is cleared before anything else can throw, so a failed read never leaves a
    // stale length for the next block.
    int64_t stored = m_nBinarySize;
    m_nBinarySize = -1;
    ExpectField(GFX_FIELD_BINARY);
    // A size mismatch throws after the twelve header bytes are consumed, which leaves the file
    // positioned at the block's bytes.
    if (static_cast<uint64_t>(stored) != count)
        throw new Exception("Stored binary block does not match the size requested", kLoaderClass,
                            FormatParams("Stored: %lld<br>Requested: %zu", static_cast<long long>(stored), count),
                            kLineBlockMismatch, kFile);
    // A null destination with a nonzero count is reported as damage rather than written through; a
    // count of zero reads nothing.
    if (count && (!destination || ReadRaw(destination, count) != count))
        ThrowDamaged(kLineStoredTooLong, "binary block");
}

// ---------------------------------------------------------------------------------------------
// CTokenReader

namespace {

// The comma counts as a separator, the same as white space, so "1,2" gives two tokens.
bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ','; }

// This matches the white space that atol skips, from tab to carriage return plus the space, and is
// used only by NextInteger.
bool IsCSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

} // namespace

bool CTokenReader::Load(const char* path, const char* /*tag*/)
{
    // Token files are small texts; a file beyond kMaxTokenFileBytes is refused before it is read
    // (it would cost many times its size as tokens).
    bool found = false;
    // A null path tokenises an empty text, which adds no tokens; the tag argument plays no part.
    std::string text = path ? ReadWholeFile(path, &found, kMaxTokenFileBytes) : std::string();
    Tokenize(text.c_str());
    return found;
}

void CTokenReader::Tokenize(const char* text, size_t maxTokens)
{
    m_nNext = 0;
    if (!text)
        return;
    const char* p = text;
    size_t taken = 0;
    // maxTokens counts only the tokens of this call, not those already held from earlier calls.
    while (*p && taken < maxTokens) {
        // Skip separators and comments; a comment runs from one slash to the next.
        while (*p) {
            if (IsSeparator(*p)) {
                ++p;
            } else if (*p == '/') {
                // The comment has no escape and no nesting. An unclosed comment runs to the end of
                // the text, so "a /b" gives only "a".
                ++p;
                while (*p && *p != '/')
                    ++p;
                if (*p == '/')
                    ++p;
            } else {
                break;
            }
        }
        if (!*p)
            break;
        const char* start;
        const char* end;
        // A quoted token keeps separators and slashes, and "" gives an empty token. An unclosed
        // quote takes the rest of the text.
        if (*p == '"') {
            start = ++p;
            while (*p && *p != '"')
                ++p;
            end = p;
            if (*p == '"')
                ++p;
        } else {
            start = p;
            // A slash ends a plain token and starts a comment, so "abc/x/d" gives "abc" and "d".
            while (*p && !IsSeparator(*p) && *p != '/')
                ++p;
            end = p;
        }
        size_t length = static_cast<size_t>(end - start);
        // Only the first kMaxTokenLength characters of the token are stored; the reading position
        // still moves past the whole token.
        m_Tokens.emplace_back(start, length < kMaxTokenLength ? length : kMaxTokenLength);
        ++taken;
    }
    // Reading restarts from the first token held, including tokens from earlier calls.
    m_nNext = 0;
}

const std::string& CTokenReader::Take()
{
    // A shared empty string is returned by reference past the end. The index does not move there,
    // so TokensLeft stays at 0 rather than going negative.
    static const std::string empty;
    if (m_nNext < 0 || static_cast<size_t>(m_nNext) >= m_Tokens.size())
        return empty;
    return m_Tokens[static_cast<size_t>(m_nNext++)];
}

char* CTokenReader::NextString()
{
    const std::string& token = Take();
    // Past the end this gives a one-byte array holding only the terminator, which the caller still
    // frees with delete[].
    char* copy = new char[token.size() + 1];
    std::memcpy(copy, token.c_str(), token.size() + 1);
    return copy;
}

std::string CTokenReader::NextStdString() { return Take(); }

int32_t CTokenReader::NextInteger()
{
    const char* p = Take().c_str();
    while (IsCSpace(*p))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    // Accumulated as a negative number so that the most negative value fits; clamped like strtol.
    constexpr int64_t kLow = std::numeric_limits<int32_t>::min();
    constexpr int64_t kHigh = std::numeric_limits<int32_t>::max();
    int64_t value = 0;
    bool clamped = false;
    for (; *p >= '0' && *p <= '9'; ++p) {
        if (!clamped) {
            // The digits are subtracted, because the int32 range has one more negative value than
            // positive. Once clamped, the remaining digits are still passed over but not added.
            value = value * 10 - (*p - '0');
            if (value < kLow)
                clamped = true;
        }
    }
    // For "-2147483649" the value falls below kLow, giving INT32_MIN; the same digits without the
    // sign give INT32_MAX.
    if (clamped)
        return negative ? static_cast<int32_t>(kLow) : static_cast<int32_t>(kHigh);
    if (!negative)
        return -value > kHigh ? static_cast<int32_t>(kHigh) : static_cast<int32_t>(-value);
    return static_cast<int32_t>(value);
}

float CTokenReader::NextFloat()
{
    // An empty token past the end, or any text without a leading number, gives 0.0.
    double value = std::strtod(Take().c_str(), nullptr);
    // Values beyond the float range become infinities, as the hardware conversion gives.
    if (value > FLT_MAX)
        return std::numeric_limits<float>::infinity();
    if (value < -FLT_MAX)
        return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

void CTokenReader::Clear()
{
    // The vector is emptied and the position reset, so a later Tokenize or Load starts from
    // nothing.
    m_Tokens.clear();
    m_nNext = 0;
}
