// Texts written in the source tree are Windows-1252, as every text of the
// system: resource scripts, the core library's text tables, the sample
// installation's text files and the string literals of the programs hold no
// multi-byte UTF-8 sequence (such as C3 A4 for "\xE4" or C2 B0 for "\xB0"),
// and the literals of tests hold none as raw bytes.
// A byte sequence that reads as UTF-8 beyond ASCII is almost certainly a
// character meant in Windows-1252 and written in UTF-8.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The offset of the first well-formed UTF-8 sequence of two or more bytes
// (no overlong form, no surrogate, at most U+10FFFF), or npos.
size_t firstUtf8Sequence(std::string_view s) {
    for (size_t i = 0; i < s.size(); ++i) {
        const auto b0 = static_cast<unsigned char>(s[i]);
        int len = b0 >= 0xC2 && b0 <= 0xDF ? 2 : b0 >= 0xE0 && b0 <= 0xEF ? 3 : b0 >= 0xF0 && b0 <= 0xF4 ? 4 : 0;
        if (len == 0 || i + size_t(len) > s.size()) continue;
        char32_t cp = b0 & (len == 2 ? 0x1F : len == 3 ? 0x0F : 0x07);
        bool ok = true;
        for (int k = 1; k < len && ok; ++k) {
            const auto b = static_cast<unsigned char>(s[i + size_t(k)]);
            ok = (b & 0xC0) == 0x80;
            cp = cp << 6 | (b & 0x3F);
        }
        if (!ok || (len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            continue;
        return i;
    }
    return std::string_view::npos;
}

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

int lineAt(std::string_view text, size_t offset) {
    return 1 + int(std::count(text.begin(), text.begin() + std::ptrdiff_t(offset), '\n'));
}

// The string and character literals of a C++ source: where each starts, the
// bytes it stands for (escapes decoded) and its text as written. Comments are
// left out: they are read by people, not shown to users.
struct Literal {
    size_t at;
    std::string bytes;
    std::string_view written;
};

std::vector<Literal> literalsOf(std::string_view src) {
    std::vector<Literal> out;
    size_t i = 0;
    auto hex = [](char c) {
        return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    };
    while (i < src.size()) {
        if (src.compare(i, 2, "//") == 0) {
            i = src.find('\n', i);
            if (i == std::string_view::npos) break;
            continue;
        }
        if (src.compare(i, 2, "/*") == 0) {
            i = src.find("*/", i + 2);
            if (i == std::string_view::npos) break;
            i += 2;
            continue;
        }
        const char quote = src[i];
        if (quote != '"' && quote != '\'') {
            ++i;
            continue;
        }
        // A quote inside a number (1'000) or after a letter of a prefix is
        // still a literal; digit separators are rare enough to pass through.
        const size_t start = i++;
        std::string bytes;
        while (i < src.size() && src[i] != quote && src[i] != '\n') {
            if (src[i] != '\\' || i + 1 >= src.size()) {
                bytes += src[i++];
                continue;
            }
            const char e = src[i + 1];
            i += 2;
            if (e == 'x') {
                int v = 0;
                while (i < src.size() && hex(src[i]) >= 0) v = v * 16 + hex(src[i++]);
                bytes += char(v & 0xFF);
            } else if (e >= '0' && e <= '7') {
                int v = e - '0';
                for (int k = 0; k < 2 && i < src.size() && src[i] >= '0' && src[i] <= '7'; ++k) v = v * 8 + (src[i++] - '0');
                bytes += char(v & 0xFF);
            } else {
                bytes += e == 'n' ? '\n' : e == 't' ? '\t' : e == 'r' ? '\r' : e;
            }
        }
        ++i;
        out.push_back({start, std::move(bytes), src.substr(start, i - start)});
    }
    return out;
}

bool under(const fs::path& p, const fs::path& folder) {
    auto rel = p.lexically_relative(folder);
    return !rel.empty() && *rel.begin() != "..";
}

TEST(SourceTexts, ScriptsTablesSamplesAndLiteralsHoldNoUtf8) {
    const fs::path source = ARDOVAN_SOURCE_DIR;
    const std::vector<fs::path> programs = {source / "platform", source / "keldra", source / "tabix",
                                            source / "launcher", source / "host"};
    // Tests may spell UTF-8 with escapes (it is what they feed the
    // conversions), but not write it as raw bytes in a literal.
    const std::vector<fs::path> checks = {source / "tests", source / "fuzz", source / "bench"};
    std::vector<std::string> found;
    int scripts = 0, tables = 0, samples = 0, sources = 0;
    for (auto it = fs::recursive_directory_iterator(source); it != fs::recursive_directory_iterator(); ++it) {
        const fs::path& p = it->path();
        const std::string name = p.filename().string();
        if (it->is_directory()) {
            if (name == ".git" || name == "build" || (p.parent_path() == source && name.rfind("build", 0) == 0))
                it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file()) continue;
        const std::string ext = p.extension().string();
        const bool script = ext == ".rc";
        const bool table = under(p, source / "keldra" / "texts");
        const bool sample = under(p, source / "examples") && ext != ".bmp";
        bool program = false;
        for (const fs::path& folder : programs) program = program || under(p, folder);
        bool check = false;
        for (const fs::path& folder : checks) check = check || under(p, folder);
        const bool cpp = ext == ".cpp" || ext == ".h";
        program = program && cpp;
        check = check && cpp;
        if (!script && !table && !sample && !program && !check) continue;
        const std::string text = slurp(p);
        const std::string where = p.lexically_relative(source).string();
        if (program || check) {
            ++sources;
            for (const Literal& l : literalsOf(text))
                if (firstUtf8Sequence(program ? std::string_view(l.bytes) : l.written) != std::string::npos)
                    found.push_back(where + ":" + std::to_string(lineAt(text, l.at)) + ": a literal in UTF-8");
            continue;
        }
        scripts += script;
        tables += table;
        samples += sample;
        if (size_t at = firstUtf8Sequence(text); at != std::string::npos)
            found.push_back(where + ":" + std::to_string(lineAt(text, at)) + ": UTF-8 text");
    }
    // The walk saw what it is meant to check.
    EXPECT_GE(scripts, 10);
    EXPECT_GE(tables, 2);
    EXPECT_GE(samples, 10);
    EXPECT_GE(sources, 100);
    std::string list;
    for (const std::string& f : found) list += "\n  " + f;
    EXPECT_TRUE(found.empty()) << "texts meant as Windows-1252 hold UTF-8:" << list;
}

// The checker itself: what it must find and what it must let pass.
TEST(SourceTexts, TheCheckerFindsUtf8AndPassesWindows1252) {
    EXPECT_NE(firstUtf8Sequence("0\xC2\xB0"), std::string::npos);            // degree sign in UTF-8
    EXPECT_NE(firstUtf8Sequence("\xE2\x82\xAC"), std::string::npos);         // euro sign in UTF-8
    EXPECT_EQ(firstUtf8Sequence("L\xE4nge 0\xB0 \x80"), std::string::npos);  // Windows-1252
    EXPECT_EQ(firstUtf8Sequence("\xC0\x80 \xED\xA0\x80"), std::string::npos) << "overlong and surrogate";
    auto literals = literalsOf("// \xC2\xB0 in a comment\nauto a = \"m\\xC3\\xA9tal\"; char c = '\\xB0';\n");
    ASSERT_EQ(literals.size(), 2u);
    EXPECT_EQ(literals[0].bytes, "m\xC3\xA9tal");
    EXPECT_EQ(literals[0].written, "\"m\\xC3\\xA9tal\"");
    EXPECT_EQ(literals[1].bytes, "\xB0");
}

}  // namespace
