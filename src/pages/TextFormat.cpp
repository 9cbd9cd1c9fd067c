// Safe integer formatting of string-table texts.
#include "pages/TextFormat.h"

#include <cstdio>
#include <cstring>

std::string FormatNumbers(const char* format, std::initializer_list<int> values)
{
    std::string out;
    if (!format)
        return out;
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
        // %[flags][width]conversion; the width is kept small.
        const char* q = p + 1;
        while (*q && std::strchr("-+ 0#", *q))
            ++q;
        int digits = 0;
        // At most three width digits are taken; with a fourth, the conversion letter is not found
        // and the % is copied as text.
        while (*q >= '0' && *q <= '9' && digits < 3) {
            ++q;
            ++digits;
        }
        // A conversion with no value left, or any other letter such as s, copies the % and goes on
        // from the next character, so "%s" stays "%s".
        if (*q && std::strchr("diux", *q) && next != values.end()) {
            std::string spec(p, q - p);
            // i is written as d; values beyond the conversions are left unused.
            spec += *q == 'u' || *q == 'x' ? *q : 'd';
            char buffer[64];
            std::snprintf(buffer, sizeof buffer, spec.c_str(), *next++);
            out += buffer;
            p = q + 1;
        } else {
            out += *p++;
        }
    }
    return out;
}
