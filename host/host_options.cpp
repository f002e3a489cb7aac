/*
 * Turns the text a user supplies, a command line or a script, into values the rest of the host can
 * act on. The parsers keep no state between calls. Command line words are matched against
 * lower-cased switches, while their values keep their original spelling. Script text becomes a
 * flat token list in which line ends no longer show, so a parallel list of line numbers can carry
 * them. Key names become key codes, and a second function turns such a code into the character it
 * types, relying on letters and digits having their ASCII codes.
 */
#include "host/host_options.h"

#include <cctype>
#include <charconv>
#include <utility>

#include "platform/os/commandline.h"

namespace cadhost {

namespace {

std::string lower(std::string_view text) {
    std::string out(text);
    // The cast matters for bytes above 0x7F, which may be negative as plain char and are then
    // undefined input for tolower.
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The result is a view into the caller's text, so it lives no longer than that text.
std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

std::string upperText(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = char(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

// On failure `key` keeps its old value, but `modifiers` has already been reset and may hold the
// prefixes read so far.
bool parseKeyName(std::string_view text, ui::Key& key, ui::Modifiers& modifiers) {
    modifiers = ui::noModifiers;
    for (;;) {
        const std::string head = upperText(text.substr(0, 6));
        if (head == "SHIFT+") {
            modifiers.shift = true;
            text.remove_prefix(6);
        } else if (upperText(text.substr(0, 5)) == "CTRL+") {
            modifiers.ctrl = true;
            text.remove_prefix(5);
        } else {
            break;
        }
    }
    static const std::pair<const char*, ui::Key> names[] = {
        {"ENTER", ui::Key::enter}, {"ESCAPE", ui::Key::escape}, {"TAB", ui::Key::tab},
        {"SPACE", ui::Key::space}, {"BACKSPACE", ui::Key::backspace}, {"DELETE", ui::Key::del},
        {"UP", ui::Key::up},       {"DOWN", ui::Key::down},     {"LEFT", ui::Key::left},
        {"RIGHT", ui::Key::right}, {"HOME", ui::Key::home},     {"END", ui::Key::end},
        {"PAGEUP", ui::Key::pageUp}, {"PAGEDOWN", ui::Key::pageDown}, {"INSERT", ui::Key::insert},
    };
    const std::string name = upperText(text);
    for (const auto& [n, k] : names)
        if (name == n) {
            key = k;
            return true;
        }
    // The length test leaves a lone "F" to the letter case below. The whole rest must be a number,
    // so "F1X" fails, and "F12" gives f1 + 11, which needs f1 to f12 to be consecutive.
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
        int number = 0;
        auto [end, error] = std::from_chars(name.data() + 1, name.data() + name.size(), number);
        if (error == std::errc() && end == name.data() + name.size() && number >= 1 && number <= 12) {
            key = ui::Key(int(ui::Key::f1) + number - 1);
            return true;
        }
    }
    if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0]))) {
        key = ui::Key(name[0]);
        return true;
    }
    return false;
}

char32_t keyCharacter(ui::Key key, ui::Modifiers modifiers) {
    if (modifiers.ctrl) return 0;
    switch (key) {
    case ui::Key::enter: return '\r';
    case ui::Key::tab: return '\t';
    case ui::Key::escape: return 0x1B;
    case ui::Key::backspace: return 0x08;
    case ui::Key::space: return ' ';
    default: break;
    }
    const int k = int(key);
    // Key codes for letters are the capitals, so without Shift 'A' (65) becomes 65 - 65 + 97 = 97,
    // 'a'.
    if (k >= 'A' && k <= 'Z') return char32_t(modifiers.shift ? k : k - 'A' + 'a');
    if (k >= '0' && k <= '9') return char32_t(k);
    return 0;
}

std::vector<std::string> splitSupportFolders(std::string_view list) {
    std::vector<std::string> folders;
    while (true) {
        size_t cut = list.find(';');
        std::string_view part = trim(list.substr(0, cut));
        if (!part.empty()) {
            std::string folder(part);
            if (folder.back() != '\\' && folder.back() != '/') folder += '\\';
            folders.push_back(folder);
        }
        // This test must come before the removal: npos + 1 wraps to 0, which would remove nothing
        // and loop forever.
        if (cut == std::string_view::npos) break;
        list.remove_prefix(cut + 1);
    }
    return folders;
}

HostOptions parseHostCommandLine(std::string_view commandLine) {
    HostOptions options;
    const std::vector<std::string> words = os::splitCommandLine(commandLine);
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string word = lower(words[i]);
        const bool takesValue = word == "/ld" || word == "/s" || word == "/script";
        // Guards the `++i` reads below against running past the last word. Only absence counts: in
        // "/ld /nologo" the second word is taken as the module.
        if (takesValue && i + 1 >= words.size()) {
            options.problems.push_back("The switch " + words[i] + " needs a value.");
            continue;
        }
        if (word == "/ld") {
            options.modules.push_back(words[++i]);
        } else if (word == "/s") {
            for (std::string& f : splitSupportFolders(words[++i])) options.supportFolders.push_back(std::move(f));
        } else if (word == "/script") {
            options.script = words[++i];
        } else if (word == "/nologo") {
            options.noLogo = true;
        } else {
            options.problems.push_back("Unknown switch \"" + words[i] + "\" ignored.");
        }
    }
    return options;
}

// `tokens` and `lines` stay the same length, and a failure empties both, so no partial script is
// left to run.
bool tokenizeScript(std::string_view text, std::vector<std::string>& tokens, std::string* problem,
                    std::vector<int>* lines) {
    tokens.clear();
    if (lines) lines->clear();
    int lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Tested before the comment check, so a NUL inside a comment line also fails the script.
        if (line.find('\0') != std::string_view::npos) {
            if (problem) *problem = "line " + std::to_string(lineNumber) + ": a NUL byte";
            tokens.clear();
            if (lines) lines->clear();
            return false;
        }
        std::string_view rest = trim(line);
        if (!rest.empty() && rest.front() == ';') continue;
        size_t i = 0;
        while (i < line.size()) {
            const char c = line[i];
            if (c == ' ' || c == '\t' || c == '\r') {
                ++i;
                continue;
            }
            std::string token;
            // A quote opens a quoted token only at the token's start; in a"b it is an ordinary
            // character. The pair "" alone yields an empty token, which is still stored.
            if (c == '"') {
                ++i;
                while (i < line.size()) {
                    if (line[i] == '"') {
                        // A doubled quote adds one quote and stays inside the token: "a""b" gives
                        // a"b.
                        if (i + 1 < line.size() && line[i + 1] == '"') {
                            token += '"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    token += line[i++];
                }
            } else {
                while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') token += line[i++];
            }
            tokens.push_back(std::move(token));
            if (lines) lines->push_back(lineNumber);
        }
    }
    return true;
}

}  // namespace cadhost
