/*
 * Keeps window sizes and on/off flags in a small text file and applies them to live windows.
 * Reading goes through readStoreFile to parseDlgSizeStore, which yields either the whole store or
 * an empty one. Writing goes through changeDlgSizeStore, which locks, reads, applies the caller's
 * change, formats and writes. One bad line makes the parser refuse the entire text, so
 * WriteDlgSize and writeDlgRegBool check their keys and ranges before anything reaches the file.
 */
#include "keldra/dialogs/dlg_size.h"

#include "platform/files/files.h"
#include "ui/desktop.h"
#include "ui/dialog.h"
#include "ui/resources.h"
#include "ui/window.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <vector>

namespace {

constexpr std::string_view kHeader = "ARDOVAN-DIALOGS 1";
constexpr size_t kMaxStoreBytes = 1u << 20;
constexpr size_t kMaxEntries = 10000;
constexpr size_t kMaxKeyBytes = 128;
constexpr int kMaxPosition = 100000;
constexpr int kMaxSide = 65535;

// Runs of blanks leave no empty words; a tab does not separate. The views point into `line` and
// hold only as long as its bytes do.
std::vector<std::string_view> splitBlanks(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ') {
            ++i;
            continue;
        }
        size_t end = line.find(' ', i);
        if (end == std::string_view::npos) end = line.size();
        words.push_back(line.substr(i, end - i));
        i = end;
    }
    return words;
}

// The whole word must be the number: from_chars takes no leading blank or plus sign, and the test
// of `end` refuses a tail, as in "12px". `value` is set only on success.
bool readNumber(std::string_view word, int low, int high, int& value) {
    int v = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
    if (ec != std::errc() || end != word.data() + word.size() || v < low || v > high) return false;
    value = v;
    return true;
}

// std::clamp needs a low bound not above the high one, so a maximum below the minimum is raised to
// it: with limits 300 and 200 the width becomes 300.
ui::Size clampToLimits(ui::Size size, const ui::MinMaxInfo& limits) {
    return {std::clamp(size.width, limits.minTrackSize.width, std::max(limits.minTrackSize.width, limits.maxTrackSize.width)),
            std::clamp(size.height, limits.minTrackSize.height,
                       std::max(limits.minTrackSize.height, limits.maxTrackSize.height))};
}

}  // namespace

bool isDlgStoreKey(std::string_view text) {
    if (text.empty() || text.size() > kMaxKeyBytes) return false;
    return std::all_of(text.begin(), text.end(), [](char c) { return c > ' ' && c < 0x7F; });
}

bool parseDlgSizeStore(std::string_view bytes, DlgSizeStore& store) {
    // Cleared before the first check, so that every refusal below leaves `store` empty; entries
    // gather in `read` and move over only once the last line has passed.
    store = {};
    if (bytes.size() > kMaxStoreBytes) return false;
    DlgSizeStore read;
    size_t pos = 0;
    bool first = true;
    size_t entries = 0;
    while (pos < bytes.size()) {
        size_t end = bytes.find('\n', pos);
        // The last line must end too: a file cut off in its last line was not
        // written by us.
        if (end == std::string_view::npos) return false;
        std::string_view line = bytes.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (first) {
            if (line != kHeader) return false;
            first = false;
            continue;
        }
        // Counts lines, not distinct keys: a repeated key uses up the limit too, and its last line
        // wins. A blank line yields no words and is refused as damage.
        if (++entries > kMaxEntries) return false;
        std::vector<std::string_view> w = splitBlanks(line);
        if (w.size() == 6 && w[0] == "size") {
            int l = 0, t = 0, wd = 0, ht = 0;
            if (!isDlgStoreKey(w[1]) || !readNumber(w[2], -kMaxPosition, kMaxPosition, l) ||
                !readNumber(w[3], -kMaxPosition, kMaxPosition, t) || !readNumber(w[4], 1, kMaxSide, wd) ||
                !readNumber(w[5], 1, kMaxSide, ht))
                return false;
            read.sizes[std::string(w[1])] = ui::Rect::fromSize(l, t, wd, ht);
        } else if (w.size() == 4 && w[0] == "flag") {
            if (!isDlgStoreKey(w[1]) || !isDlgStoreKey(w[2]) || (w[3] != "0" && w[3] != "1")) return false;
            read.flags[{std::string(w[1]), std::string(w[2])}] = w[3] == "1";
        } else {
            return false;
        }
    }
    // An empty file is as good as a missing one; anything else needs the header.
    if (first && !bytes.empty()) return false;
    store = std::move(read);
    return true;
}

std::string formatDlgSizeStore(const DlgSizeStore& store) {
    std::string out(kHeader);
    out += '\n';
    for (const auto& [key, r] : store.sizes) {
        out += "size " + key + ' ' + std::to_string(r.left) + ' ' + std::to_string(r.top) + ' ' +
               std::to_string(r.width()) + ' ' + std::to_string(r.height()) + '\n';
    }
    for (const auto& [key, on] : store.flags)
        out += "flag " + key.first + ' ' + key.second + (on ? " 1\n" : " 0\n");
    return out;
}

std::string dlgSizeFilePath() {
    std::string base;
    // The base-directory convention ignores a relative XDG_CONFIG_HOME.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/') {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
        base = std::string(home) + "/.config";
    } else {
        base = "/tmp";
    }
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    return base + "/ardovan/dialogs.cfg";
}

namespace {

DlgSizeStore readStoreFile(const std::string& systemPath) {
    DlgSizeStore store;
    std::string bytes;
    // The parser's answer can be dropped: on false it has emptied `store`, the same result as for
    // a file that cannot be read.
    if (files::readFile(systemPath, bytes, kMaxStoreBytes)) parseDlgSizeStore(bytes, store);
    return store;
}

// Runs `change` on the store between its read and its write, under the
// file's lock, so that what another program writes meanwhile is not lost.
template <typename Change>
bool changeDlgSizeStore(Change change) {
    std::string path = dlgSizeFilePath();
    std::string folder = path.substr(0, path.rfind('/') + 1);
    // The folder comes first because the lock's file lies in it as well. The lock is then taken
    // before the read and lives to the end of the function, past the write.
    if (!files::createFolder(files::toSystem(folder))) return false;
    std::string systemPath = files::toSystem(path);
    files::FileLock lock(systemPath);
    if (!lock.held()) return false;
    DlgSizeStore store = readStoreFile(systemPath);
    change(store);
    return files::writeFile(systemPath, formatDlgSizeStore(store));
}

}  // namespace

DlgSizeStore readDlgSizeStore() { return readStoreFile(files::toSystem(dlgSizeFilePath())); }

bool writeDlgSizeStore(const DlgSizeStore& store) {
    // What was read under the lock is overwritten here, so entries that `store` lacks disappear,
    // unlike with the single-entry writers below.
    return changeDlgSizeStore([&](DlgSizeStore& stored) { stored = store; });
}

bool ChangeDlgSize(ui::Window* window, const Kry_String& key, bool withPosition) {
    if (!window || !window->isLive()) return false;
    DlgSizeStore store = readDlgSizeStore();
    auto it = store.sizes.find(key.str());
    if (it == store.sizes.end()) return false;
    ui::Rect now = window->rect();
    ui::Size size = clampToLimits(it->second.size(), window->minMaxInfo());
    ui::Point at = now.topLeft();
    if (withPosition) {
        at = it->second.topLeft();
        // A size written on a larger screen must not put the window out of reach.
        if (!window->parent()) {
            ui::Size screen = ui::desktop().screenSize();
            // With a screen 1920 wide and a window 800 wide, x may run from 0 to 1120, so a stored
            // 2500 becomes 1120. A window wider than the screen gets the range 0 to 0.
            at.x = std::clamp(at.x, 0, std::max(0, screen.width - std::min(size.width, screen.width)));
            at.y = std::clamp(at.y, 0, std::max(0, screen.height - std::min(size.height, screen.height)));
        }
    }
    window->setRect(ui::Rect::fromSize(at.x, at.y, size.width, size.height));
    return true;
}

bool WriteDlgSize(ui::Window* window, const Kry_String& key) {
    if (!window || !window->isLive() || !isDlgStoreKey(key.str())) return false;
    ui::Rect r = window->rect();
    // A side outside this range would make the parser reject the whole file at the next read and
    // lose every other entry, so nothing is stored. Positions are merely pulled into range.
    if (r.width() < 1 || r.height() < 1 || r.width() > kMaxSide || r.height() > kMaxSide) return false;
    r.left = std::clamp(r.left, -kMaxPosition, kMaxPosition);
    r.top = std::clamp(r.top, -kMaxPosition, kMaxPosition);
    // `r` had its left and top moved without its right and bottom, so the sides are taken afresh
    // from the window.
    ui::Rect stored = ui::Rect::fromSize(r.left, r.top, window->rect().width(), window->rect().height());
    return changeDlgSizeStore([&](DlgSizeStore& store) { store.sizes[key.str()] = stored; });
}

bool getDlgSize(ui::Window* window, int& width, int& height, bool current) {
    if (!window || !window->isLive()) return false;
    if (current) {
        width = window->rect().width();
        height = window->rect().height();
        return true;
    }
    auto* dialog = dynamic_cast<ui::Dialog*>(window);
    if (!dialog) return false;
    const ui::DialogTemplate* t = ui::findDialogTemplate(dialog->templateId());
    if (!t) return false;
    // The template's rectangle is the inside of the dialog; once it is mapped to pixels, the
    // insets add the frame. An inside 300 wide with insets of 4 left and right gives 308.
    ui::Rect client = dialog->mapDialogRect(t->rect);
    ui::Rect in = dialog->nonClientInsets();
    width = client.width() + in.left + in.right;
    height = client.height() + in.top + in.bottom;
    return true;
}

bool readDlgRegBool(const Kry_String& key, const Kry_String& name, bool fallback) {
    DlgSizeStore store = readDlgSizeStore();
    auto it = store.flags.find({key.str(), name.str()});
    return it == store.flags.end() ? fallback : it->second;
}

bool writeDlgRegBool(const Kry_String& key, const Kry_String& name, bool value) {
    // Both are checked before the file is touched, since a blank in either would change the line's
    // word count and damage the file.
    if (!isDlgStoreKey(key.str()) || !isDlgStoreKey(name.str())) return false;
    return changeDlgSizeStore([&](DlgSizeStore& store) { store.flags[{key.str(), name.str()}] = value; });
}
