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

    std::string line;
    bool cutAtZero = false;
    // Ends the current line; false when the reading must stop after it.
    auto endLine = [&]() {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const bool tooLong = line.size() > kMaxConfigLineLength;
        if (tooLong) line.resize(kMaxConfigLineLength);
        if (!line.empty()) lines.push_back(line);
        line.clear();
        cutAtZero = false;
        return !tooLong && lines.size() < kMaxConfigLines;
    };
    for (int c = std::fgetc(file.get()); c != EOF; c = std::fgetc(file.get())) {
        if (c == '\n') {
            if (!endLine()) return true;
            continue;
        }
        if (c == '\0') cutAtZero = true;
        // One character past the limit (plus a possible "\r") is enough to
        // know the line is too long; the rest of it is never stored.
        if (!cutAtZero && line.size() <= kMaxConfigLineLength + 1) line += static_cast<char>(c);
        if (line.size() > kMaxConfigLineLength + 1) {
            endLine();
            return true;
        }
    }
    if (!line.empty()) endLine();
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
