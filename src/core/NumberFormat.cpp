// Integer-only formatting of string table texts.
#include "core/NumberFormat.h"

#include <cstdio>
#include <cstring>

std::string FormatNumbers(const char* format, std::initializer_list<int> values)
{
    std::string out;
    if (!format)
        return out;
    // Values are consumed in order, one per accepted conversion; values left over are ignored.
    const int* next = values.begin();
    const char* p = format;
    while (*p) {
        if (*p != '%') {
            out += *p++;
            continue;
        }
        if (p[1] == '%') {
            out += '%';
            p += 2;
            continue;
        }
        // % flags width conversion; a width longer than a few digits is not a conversion we take.
        const char* q = p + 1;
        // Example: "%-5d" skips the flag '-', reads the width 5 and is accepted; "%.2f" stops at
        // '.' and is not.
        while (*q && std::strchr("-+ 0#", *q))
            ++q;
        const char* digits = q;
        while (*q >= '0' && *q <= '9')
            ++q;
        // With at most three width digits and fewer than twelve characters from '%', the copy
        // below plus its 'd' and terminator fits the 16-byte buffer.
        const bool integer = (*q == 'd' || *q == 'i') && q - digits <= 3 && q - p < 12;
        // For a rejected spec, or when no value is left, only the '%' is copied and scanning
        // resumes after it, so the rest appears as written.
        if (!integer || next == values.end()) {
            out += *p++;
            continue;
        }
        char conversion[16];
        const size_t length = static_cast<size_t>(q - p);
        std::memcpy(conversion, p, length);
        // An 'i' is written as 'd'; both print a decimal int.
        conversion[length] = 'd';
        conversion[length + 1] = '\0';
        char text[64];
        std::snprintf(text, sizeof(text), conversion, *next++);
        out += text;
        p = q + 1;
    }
    return out;
}
