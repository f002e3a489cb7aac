#include "launcher/operations.h"

#include "platform/files/files.h"

#include <cstdio>
#include <memory>

namespace launcher {

namespace {

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool startsWithNoCase(const std::string& text, const std::string& prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (lowerAscii(text[i]) != lowerAscii(prefix[i])) return false;
    return true;
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

bool GetLauncherFolder(std::string& folder) {
    folder.clear();
    const std::string program = files::executablePath();
    const std::size_t cut = program.rfind('\\');
    if (cut == std::string::npos) return false;
    folder = program.substr(0, cut + 1);
    return true;
}

bool PathExists(const std::string& path) { return files::exists(path); }

bool ReadConfigLines(const std::string& path, std::vector<std::string>& lines) {
    lines.clear();
    // Read as a stream, line by line, so that a huge file costs no more
    // memory than the lines that are kept.
    const std::string native = files::toNative(path);
    if (native.empty() || !files::isFile(path)) return false;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(native.c_str(), "rb"));
    if (!file) return false;

    // Every byte of a line counts towards its length, NUL bytes too; a line
    // keeps its text up to its first NUL (what a C string of it holds).
    std::string line;
    // Ends the current line; false when the reading must stop after it.
    auto endLine = [&](bool atLineFeed) {
        // Text-mode reading drops a "\r" only before a "\n".
        if (atLineFeed && !line.empty() && line.back() == '\r') line.pop_back();
        const bool tooLong = line.size() > kMaxConfigLineLength;
        if (tooLong) line.resize(kMaxConfigLineLength);
        const std::size_t zero = line.find('\0');
        if (zero != std::string::npos) line.resize(zero);
        if (!line.empty()) lines.push_back(line);
        line.clear();
        return !tooLong && lines.size() < kMaxConfigLines;
    };
    for (int c = std::fgetc(file.get()); c != EOF; c = std::fgetc(file.get())) {
        if (c == '\n') {
            if (!endLine(true)) return true;
            continue;
        }
        line += static_cast<char>(c);
        // Two bytes past the limit are too long whatever follows (one of
        // them may be a "\r" before the "\n"); the rest is never read.
        if (line.size() > kMaxConfigLineLength + 1) {
            endLine(false);
            return true;
        }
    }
    if (!line.empty()) endLine(false);
    return true;
}

bool FindKeyValue(const std::string& line, const std::string& key, std::string& value) {
    const std::string prefix = key + "=";
    if (!startsWithNoCase(line, prefix)) return false;
    value = line.substr(prefix.size());
    return true;
}

void NormaliseFolder(std::string& folder) {
    for (char& c : folder)
        if (c == '/') c = '\\';
    if (folder.empty() || folder.back() != '\\') folder += '\\';
}

int DetectAcadGeneration(const std::string& launcherFolder) {
    if (PathExists(launcherFolder + "Acad2000")) return 0;
    if (PathExists(launcherFolder + "Acad2004")) return 1;
    return 2;
}

bool FindDefsetWorkLanguage(const std::string& line, std::string& value) {
    static const std::string prefix = "worklanguage = ";
    if (!startsWithNoCase(line, prefix)) return false;
    value = line.substr(prefix.size());
    return true;
}

}  // namespace launcher
