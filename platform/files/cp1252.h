// The suite's text is Windows-1252 bytes everywhere inside the system; the
// outside world (the text renderer, the display's typed input, the system
// clipboard, native file names) speaks UTF-8. These are the only conversions
// between the two, and each boundary calls them in one place.
//
// The five bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D have no character in the code
// page. They map to the C1 control code points of the same number (as the
// platform's own conversion does), so a text holding them survives a round
// trip; a renderer shows them as a box.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace cp1252 {

// Windows-1252 bytes to UTF-8. Never fails: every byte has a code point.
std::string toUtf8(std::string_view text);

// UTF-8 to Windows-1252. A character the code page cannot hold, and each byte
// of a malformed sequence, becomes "?".
std::string fromUtf8(std::string_view utf8);

// UTF-8 to Windows-1252 only when nothing is lost: nullopt for malformed UTF-8
// or a character the code page cannot hold.
std::optional<std::string> fromUtf8Exact(std::string_view utf8);

// The code point a byte stands for (0x81 -> U+0081 for the undefined five).
char32_t codePoint(unsigned char byte);

// True for the five bytes without a character.
bool isUndefined(unsigned char byte);

// The small letter of a Windows-1252 capital, as the platform's file system
// folds names: A-Z, the accented capitals 0xC0-0xDE (not the sign 0xD7),
// and the four capitals of 0x8A, 0x8C, 0x8E, 0x9F (S, OE, Z with caron, Y
// with diaeresis). Every other byte is its own fold.
char foldCase(char byte);
// Equal after foldCase of every byte.
bool equalFolded(std::string_view a, std::string_view b);

}  // namespace cp1252
