// Texts between the game and the exchange: the game speaks its single-byte code page
// (Windows-1252), the database keeps UTF-8, and replies are token texts the game's token reader
// splits. Every stored text is cleaned on the way in so that the reader gives back exactly it.
#pragma once

#include <string>
#include <string_view>

namespace exchange_server {

// The reason words of refusals, the one token of a refusal's token section; the game shows a
// sentence of its own for each.
constexpr const char* kReasonTooLong = "too_long";       // a field or the request is over its size
constexpr const char* kReasonUnwinnable = "unwinnable";  // the solver proved the puzzle cannot be won
constexpr const char* kReasonWonAtStart = "won_at_start"; // the puzzle is won before any crossing
constexpr const char* kReasonDamaged = "damaged";        // not a level file the game can open
constexpr const char* kReasonLimit = "limit";            // a per-address or per-recipient limit is reached
constexpr const char* kReasonBusy = "busy";              // try again in a moment
constexpr const char* kReasonTimeout = "timeout";        // the request did not arrive in time
constexpr const char* kReasonNotFound = "not_found";     // no such puzzle or page
constexpr const char* kReasonRefused = "refused";        // any other fault of the request

// Windows-1252 bytes as UTF-8. The five bytes the code page leaves undefined become the C1
// controls of the same number (which Clean then drops).
std::string Cp1252ToUtf8(std::string_view text);
// UTF-8 as Windows-1252; characters the code page cannot show become '?', and broken UTF-8
// sequences become '?' byte by byte.
std::string Utf8ToCp1252(std::string_view text);

// A stored text value: no double quotes (a quoted token cannot hold one), no "[TOKEN]" or
// "[/TOKEN]" (they would cut the reply's token section), no control characters except tab and
// line feed (a zero would end the reply as text; CR LF becomes LF). Works on UTF-8.
std::string CleanText(std::string_view utf8);

// Appends a value for the game's token reader: text values quoted (the reader takes slashes,
// commas and blanks inside quotes as they are), integers as decimal tokens. Text is given as
// stored (UTF-8) and written in the game's code page.
void AppendText(std::string& reply, std::string_view storedUtf8);
void AppendInteger(std::string& reply, long long value);

// The whole reply: a human-readable line, then the token section.
std::string MakeReply(std::string_view message, std::string_view tokens);

} // namespace exchange_server
