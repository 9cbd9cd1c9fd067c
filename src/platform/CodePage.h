// The game's single-byte code page (Windows-1252): conversion from and to UTF-8 and Unicode, and
// which of its characters are printable. Pure functions, no system headers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

// The byte that stands for a Unicode character, or -1 when the code page lacks it.
int CodePageByte(uint32_t codePoint);
// The Unicode character of a byte; the five bytes the code page leaves unused give 0.
uint32_t CodePageCharacter(uint8_t byte);
// The hundred characters above ASCII that the game's fonts draw (the letters font's glyphs, in
// this order): the accented letters, the quotes and dashes of the European languages and a few
// signs. UTF-8 here; the content build renders exactly these.
inline constexpr std::string_view kGameLettersUtf8 =
    "€‚„…‰Š‹ŒŽ‘’“”•–—™š›œžŸ¡¢£¥§©«°²³´·»¿ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖ×ØÙÚÛÜÝÞßàáâãäåæçèéêëìíîïðñòóôõö÷øùúûüýþÿ";
// The position of a byte among the game's letters, or -1 for a byte that is not one of them.
int GameLetterIndex(uint8_t byte);
// True for the characters the game can show and a text field takes: the blank, ASCII's graphic
// characters and the game's letters.
bool IsCodePagePrintable(uint8_t byte);

// Calls each(byte) for every character of UTF-8 text the code page has, and each(-1) for one it
// lacks (broken UTF-8 counts as one such character a byte).
template <typename Each> void ForEachCodePageByte(std::string_view utf8, Each&& each);

// UTF-8 text in the code page; a character it lacks becomes `missing`, or is left out when
// `missing` is '\0'.
std::string Utf8ToCodePage(std::string_view utf8, char missing = '?');
// Code-page text as UTF-8 (the unused bytes become the C1 control of the same number).
std::string CodePageToUtf8(std::string_view text);
// True when the text is valid UTF-8 and every character of it is in the code page, so that
// converting it there and back gives the same bytes.
bool FitsCodePage(std::string_view utf8);

// One UTF-8 character decoded: its code point and length, or length 1 and code point -1 for a
// byte that does not start a valid character.
struct Utf8Char {
    int32_t codePoint;
    size_t length;
};
Utf8Char DecodeUtf8(std::string_view text, size_t at);

template <typename Each> void ForEachCodePageByte(std::string_view utf8, Each&& each)
{
    size_t at = 0;
    while (at < utf8.size()) {
        const Utf8Char ch = DecodeUtf8(utf8, at);
        at += ch.length;
        each(ch.codePoint < 0 ? -1 : CodePageByte(static_cast<uint32_t>(ch.codePoint)));
    }
}

} // namespace plat
