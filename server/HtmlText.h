// Text put into the exchange's web pages: every stored or requested text goes through
// HtmlEscape, so that nothing a player typed can become markup.
#pragma once

#include <string>
#include <string_view>

namespace exchange_server {

// The text with &, <, >, " and ' written as character references, safe both between tags and in
// a quoted attribute value; bytes that are not UTF-8 (and control characters other than tab and
// line feed) become U+FFFD, so that a browser never reads a different text than was checked.
std::string HtmlEscape(std::string_view text);

} // namespace exchange_server
