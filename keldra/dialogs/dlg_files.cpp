/*
 * Asks for a file to open or save and tells whether a name can be a file name. In
 * warnInvalidFileName a name passes through checkFileName, which gives the first fault found, then
 * fileNameFaultText, which gives the number of its message, and ends in a warning box. Without an
 * owner, the file dialog and the warning box both belong to the active window.
 */
#include "keldra/dialogs/dlg_files.h"

#include "keldra/kry_settings.h"
#include "platform/files/files.h"
#include "ui/common_dialogs.h"
#include "ui/desktop.h"

#include <array>

namespace {

ui::Window* ownerOr(ui::Window* owner) { return owner ? owner : ui::desktop().activeWindow(); }

bool isReservedName(const Kry_String& name) {
    // The device names are reserved with any extension: "nul.txt" is the device too.
    Kry_String stem = name;
    // Cut at the dot before trimming: "com1 .txt" becomes "COM1" and is reserved.
    if (int dot = stem.find('.'); dot >= 0) stem = stem.left(dot);
    stem = stem.trimmed().toUpper();
    static constexpr std::array<const char*, 4> plain{"CON", "PRN", "AUX", "NUL"};
    for (const char* r : plain)
        if (stem == r) return true;
    // The length test comes first, so there is a fourth character to look at; "COM0" and "COM10"
    // pass.
    if (stem.length() == 4 && (stem.startsWith("COM") || stem.startsWith("LPT")) && stem.at(3) >= '1' &&
        stem.at(3) <= '9')
        return true;
    return false;
}

}  // namespace

bool DlgOpenSave(bool open, const Kry_String& extension, const Kry_String& filterText, const Kry_String& title,
                 Kry_String& path, ui::Window* owner) {
    // A leading dot is dropped, so "cut" and ".cut" both give the pattern "*.cut".
    Kry_String ext = extension.startsWith(".") ? extension.mid(1) : extension;
    ui::FileDialogRequest request;
    request.mode = open ? ui::FileDialogMode::open : ui::FileDialogMode::save;
    request.owner = ownerOr(owner);
    request.title = title.str();
    std::string pattern = ext.isEmpty() ? "*.*" : "*." + ext.str();
    // Texts and patterns alternate, parted by "|", and "||" ends the list. With no extension both
    // entries show all files.
    request.filter = filterText.str() + "|" + pattern + "|" + dialString(1908).str() + " (*.*)|*.*||";
    request.filterIndex = 1;
    request.defaultExtension = ext.str();
    request.initialFolder = path.str();
    request.overwritePrompt = !open;
    request.fileMustExist = open;
    // `path` is still the starting folder here, so a cancelled dialog leaves it as it came in.
    if (!ui::fileDialog(request) || request.fileName.empty()) return false;
    path = Kry_String(request.fileName);
    return true;
}

// The order of the tests decides which fault is told: "a:b/c" gives `separator`, though the colon
// comes first. The test for an empty name must stay ahead of s.back(), which needs at least one
// character.
FileNameFault checkFileName(const Kry_String& name) {
    const std::string& s = name.str();
    if (s.empty()) return FileNameFault::empty;
    if (s == "." || s == "..") return FileNameFault::dotsOnly;
    for (char c : s) {
        if (c == '\\' || c == '/') return FileNameFault::separator;
    }
    for (char c : s) {
        // Where char is signed, bytes from 0x80 up would be negative and be taken for control
        // characters without this cast.
        unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) return FileNameFault::badCharacter;
        switch (c) {
        case '<': case '>': case ':': case '"': case '|': case '?': case '*':
            return FileNameFault::badCharacter;
        default:
            break;
        }
    }
    // Tested before the reserved names, so "NUL." is reported for its end.
    if (s.back() == ' ' || s.back() == '.') return FileNameFault::badEnd;
    if (isReservedName(name)) return FileNameFault::reserved;
    if (s.size() > 255) return FileNameFault::tooLong;
    return FileNameFault::ok;
}

int fileNameFaultText(FileNameFault fault) {
    switch (fault) {
    case FileNameFault::ok: return 0;
    case FileNameFault::empty: return 1901;
    case FileNameFault::separator: return 1902;
    case FileNameFault::dotsOnly: return 1903;
    case FileNameFault::badCharacter: return 1904;
    case FileNameFault::badEnd: return 1905;
    case FileNameFault::reserved: return 1906;
    case FileNameFault::tooLong: return 1907;
    }
    // Reached just by a value outside the enumeration, as each enumerator returns above.
    return 0;
}

bool warnInvalidFileName(const Kry_String& name, ui::Window* owner) {
    FileNameFault fault = checkFileName(name);
    if (fault == FileNameFault::ok) return false;
    ui::messageBox(ownerOr(owner), dialString(fileNameFaultText(fault)).str(), dialString(1900).str(),
                   ui::MessageBoxButtons::ok, ui::MessageBoxIcon::warning);
    return true;
}
