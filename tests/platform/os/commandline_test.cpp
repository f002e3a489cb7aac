#include "os/commandline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using os::DoubledQuote;
using Args = std::vector<std::string>;

struct SplitCase {
    const char* text;
    Args stays;  // reading with DoubledQuote::StaysQuoted
    Args ends;   // reading with DoubledQuote::EndsQuote
};

// Vectors for the splitting rules, in R"(...)" so that what is written is what
// the parser sees. Where the two readings agree both columns are equal; they
// only differ where a doubled quote stands inside quotes.
const SplitCase kSplitCases[] = {
    // Blanks and tabs separate; runs of them count once; none at the ends.
    {R"()", {}, {}},
    {"  \t ", {}, {}},
    {"a b\tc", {"a", "b", "c"}, {"a", "b", "c"}},
    {"  a   b  ", {"a", "b"}, {"a", "b"}},
    // Other whitespace is an ordinary character.
    {"a\nb\rc", {"a\nb\rc"}, {"a\nb\rc"}},
    // Quotes group and are dropped; quoted and plain pieces join.
    {R"("abc" d e)", {"abc", "d", "e"}, {"abc", "d", "e"}},
    {R"(a"b c"d e)", {"ab cd", "e"}, {"ab cd", "e"}},
    {R"("a	b")", {"a\tb"}, {"a\tb"}},
    // An empty quoted piece is an empty argument, also in the middle.
    {R"("")", {""}, {""}},
    {R"(a "" b)", {"a", "", "b"}, {"a", "", "b"}},
    // A text ending inside quotes ends the argument there.
    {R"("a b)", {"a b"}, {"a b"}},
    {R"(x ")", {"x", ""}, {"x", ""}},
    // Backslashes not before a quote are literal, however many.
    {R"(a\b c\\d \\\e)", {R"(a\b)", R"(c\\d)", R"(\\\e)"}, {R"(a\b)", R"(c\\d)", R"(\\\e)"}},
    {R"(a\ b\)", {R"(a\)", R"(b\)"}, {R"(a\)", R"(b\)"}},
    {R"("C:\Program Files\x\")", {R"(C:\Program Files\x")"}, {R"(C:\Program Files\x")"}},
    // 2n backslashes + quote: n backslashes, the quote toggles.
    {R"(a\\"b c" d)", {R"(a\b c)", "d"}, {R"(a\b c)", "d"}},
    {R"(a\\\\"b c" d e)", {R"(a\\b c)", "d", "e"}, {R"(a\\b c)", "d", "e"}},
    {R"("C:\dir\\" /nologo)", {R"(C:\dir\)", "/nologo"}, {R"(C:\dir\)", "/nologo"}},
    // 2n+1 backslashes + quote: n backslashes and a literal quote.
    {R"(a\"b c)", {R"(a"b)", "c"}, {R"(a"b)", "c"}},
    {R"(a\\\"b c d)", {R"(a\"b)", "c", "d"}, {R"(a\"b)", "c", "d"}},
    {R"(\\\\\"x)", {R"(\\"x)"}, {R"(\\"x)"}},
    {R"("\"")", {R"(")"}, {R"(")"}},
    {R"("a\" b")", {R"(a" b)"}, {R"(a" b)"}},
    // Doubled quote inside quotes: one literal quote; the readings differ in
    // whether the quoted state goes on.
    {R"("a""b c")", {R"(a"b c)"}, {R"(a"b)", "c"}},
    {R"(a"b"" c d)", {R"(ab" c d)"}, {R"(ab")", "c", "d"}},
    {R"("""" a)", {R"(")", "a"}, {R"(" a)"}},
    // ...and where both readings agree on it.
    {R"("a""b")", {R"(a"b)"}, {R"(a"b)"}},
    {R"("""")", {R"(")"}, {R"(")"}},
    // A doubled quote outside quotes is an empty quoted piece, not a quote.
    {R"(a""b)", {"ab"}, {"ab"}},
    // The launcher's own parameter texts.
    {R"(/ld "Z:\suite\KryLoader.arx" /nologo)",
     {"/ld", R"(Z:\suite\KryLoader.arx)", "/nologo"},
     {"/ld", R"(Z:\suite\KryLoader.arx)", "/nologo"}},
    {R"(/s "C:\cad\support;C:\cad\fonts;Z:\suite\;Z:\suite\icons" /nologo)",
     {"/s", R"(C:\cad\support;C:\cad\fonts;Z:\suite\;Z:\suite\icons)", "/nologo"},
     {"/s", R"(C:\cad\support;C:\cad\fonts;Z:\suite\;Z:\suite\icons)", "/nologo"}},
};

TEST(CommandLineSplit, FollowsTheRuntimeRulesForQuotesAndBackslashes) {
    for (const SplitCase& c : kSplitCases) {
        EXPECT_EQ(os::splitCommandLine(c.text, DoubledQuote::StaysQuoted), c.stays) << "text: " << c.text;
        EXPECT_EQ(os::splitCommandLine(c.text, DoubledQuote::EndsQuote), c.ends) << "text: " << c.text;
    }
}

TEST(CommandLineSplit, DefaultReadingKeepsTheQuotedStateAfterADoubledQuote) {
    EXPECT_EQ(os::splitCommandLine(R"("a""b c")"), (Args{R"(a"b c)"}));
}

TEST(CommandLineSplit, KeepsZeroAndHighBytes) {
    const std::string text("a\0b \xC3\xA9", 6);
    EXPECT_EQ(os::splitCommandLine(text), (Args{std::string("a\0b", 3), "\xC3\xA9"}));
}

// Awkward arguments: each must come back exactly, alone and among others,
// under both readings of a doubled quote.
const std::string kAwkward[] = {
    "",
    " ",
    "\t",
    "plain",
    R"(\)",
    R"(\\)",
    R"(\\\)",
    R"(")",
    R"("")",
    R"(""")",
    R"(a\)",
    R"(C:\Program Files\CAD\)",
    R"(a\"b)",
    R"(\")",
    R"("\)",
    R"(\"\")",
    R"(a\\"b)",
    R"(x" /nologo /ld "evil.arx)",
    R"(C:\dir" /s "C:\other\)",
    "new\nline",
    "trailing blank ",
    R"( "quoted" )",
    R"(\\server\share\)",
};

TEST(CommandLineQuote, SplitReadsEveryQuotedArgumentBackExactly) {
    for (const std::string& argument : kAwkward) {
        const std::string quoted = os::quoteArgument(argument);
        for (DoubledQuote rule : {DoubledQuote::StaysQuoted, DoubledQuote::EndsQuote}) {
            EXPECT_EQ(os::splitCommandLine(quoted, rule), Args{argument})
                << "argument: [" << argument << "] quoted: [" << quoted << "]";
            // Followed by another switch it must not spill into it.
            EXPECT_EQ(os::splitCommandLine(quoted + " /nologo", rule), (Args{argument, "/nologo"}))
                << "argument: [" << argument << "] quoted: [" << quoted << "]";
        }
    }
}

TEST(CommandLineQuote, JoinOfAllAwkwardArgumentsSplitsBackToTheSameList) {
    const Args all(std::begin(kAwkward), std::end(kAwkward));
    const std::string line = os::joinCommandLine(all);
    EXPECT_EQ(os::splitCommandLine(line, DoubledQuote::StaysQuoted), all) << line;
    EXPECT_EQ(os::splitCommandLine(line, DoubledQuote::EndsQuote), all) << line;
}

// The exact texts matter where the launcher builds parameter texts: plain
// paths come out as the plain quoted path, and the escapes are the documented
// ones (quote as \", backslashes doubled only before a quote or the end).
struct QuoteCase {
    const char* argument;
    const char* quoted;
};
const QuoteCase kQuoteCases[] = {
    {R"(Z:\suite\KryLoader.arx)", R"("Z:\suite\KryLoader.arx")"},
    {"", R"("")"},
    {R"(a b)", R"("a b")"},
    {R"(C:\dir\)", R"("C:\dir\\")"},
    {R"(C:\dir\\)", R"("C:\dir\\\\")"},
    {R"(a"b)", R"("a\"b")"},
    {R"(a\"b)", R"("a\\\"b")"},
    {R"(a""b)", R"("a\"\"b")"},
    {R"(a\b\c)", R"("a\b\c")"},
};

TEST(CommandLineQuote, WritesTheDocumentedEscapes) {
    for (const QuoteCase& c : kQuoteCases)
        EXPECT_EQ(os::quoteArgument(c.argument), c.quoted) << "argument: " << c.argument;
}

TEST(CommandLineQuote, NeverWritesAnUnescapedDoubledQuoteInsideTheQuotes) {
    for (const std::string& argument : kAwkward) {
        const std::string quoted = os::quoteArgument(argument);
        // Between the opening and the closing quote, every quote must be
        // escaped by an odd run of backslashes.
        for (std::size_t i = 1; i + 1 < quoted.size(); ++i) {
            if (quoted[i] != '"') continue;
            std::size_t run = 0;
            while (run < i && quoted[i - 1 - run] == '\\') ++run;
            EXPECT_EQ(run % 2, 1u) << "unescaped quote at " << i << " in [" << quoted << "]";
        }
    }
}

}  // namespace
