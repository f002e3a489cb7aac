// Command-line text <-> argument lists, by the rules of the classic C runtime
// of the platform the suite was written for. A program there receives one line
// of text and splits it itself; the launcher builds such texts and the CAD host
// program splits its own, so both sides use these two functions.
//
// Splitting rules (`splitCommandLine`):
//   - Blanks and tabs outside double quotes separate arguments; runs of them
//     count as one separator, and leading or trailing ones produce nothing.
//   - A double quote toggles the quoted state and is not copied; inside quotes
//     blanks and tabs are ordinary characters. Quoted and unquoted pieces
//     join into one argument: a"b c"d is the single argument "ab cd".
//   - 2n backslashes followed by a double quote give n backslashes, and the
//     quote toggles the quoted state.
//   - 2n+1 backslashes followed by a double quote give n backslashes and a
//     literal double quote.
//   - Backslashes not followed by a double quote are copied as they are.
//   - "" outside quotes is an empty quoted piece, so a lone "" gives one empty
//     argument.
//   - Two double quotes in a row inside quotes ("a""b") give one literal double
//     quote. Whether the quoted state then goes on or ends is where the
//     platform's parsers differ; `DoubledQuote` selects the reading, and the
//     default is that the quoted state goes on. `quoteArgument` never writes
//     such a pair, so its output reads the same under both.
//   - The text has no program name in front: every word is an argument. A text
//     that ends inside quotes ends the last argument there.
//   - Bytes are bytes: no encoding is assumed, and any byte other than blank,
//     tab, double quote and backslash is copied unchanged.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace os {

// How a doubled double quote inside a quoted piece is read.
enum class DoubledQuote {
    StaysQuoted,  // "a""b c" -> a"b c   (one literal quote, still quoted)
    EndsQuote,    // "a""b c" -> a"b, c  (one literal quote, quoted state ends)
};

// Splits `text` into its arguments by the rules above. Never fails: any text
// has a reading. Runs in time linear in the length of the text.
std::vector<std::string> splitCommandLine(std::string_view text,
                                          DoubledQuote rule = DoubledQuote::StaysQuoted);

// Quotes one argument so that `splitCommandLine` reads it back exactly, under
// either `DoubledQuote` reading: the result is always wrapped in double quotes
// (an empty argument becomes ""), a double quote becomes \" , backslashes
// before a double quote or before the closing quote are doubled, and other
// backslashes stay single. Blanks, tabs and newlines need no escape inside the
// quotes. Embedding the result in a longer text is safe as long as a blank,
// tab or the end of the text follows it.
std::string quoteArgument(std::string_view argument);

// Quotes every argument and joins them with single blanks; the inverse of
// `splitCommandLine`.
std::string joinCommandLine(const std::vector<std::string>& arguments);

}  // namespace os
