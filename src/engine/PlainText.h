// Texts from players and from disk as the font draws them: never as drawing commands.
#pragma once

#include <string>
#include <string_view>

// The text with the font's escape character (the backslash, which starts colour, scale, pen-move
// and line-break codes) taken out and every control character (line breaks among them) made a
// blank, so that the font draws exactly the characters that remain.
std::string PlainText(std::string_view text);
