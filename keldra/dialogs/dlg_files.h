// File choice and file-name checks of the dialogs.
#pragma once

#include "keldra/kry_string.h"

namespace ui {
class Window;
}

// The window layer's open or save dialog for files with `extension`
// (without its dot). The filter offers `filterText` for "*.<extension>" and
// all files; `title` is the dialog's title. `path` comes in as the folder the
// choice starts in (a system path, "" for the current one) and, when a file
// was chosen, holds its full system path; true exactly then. Saving adds the
// extension to a name given without one and asks before replacing a file.
bool DlgOpenSave(bool open, const Kry_String& extension, const Kry_String& filterText, const Kry_String& title,
                 Kry_String& path, ui::Window* owner = nullptr);

// Why a name cannot be a file name; ok for a good one.
enum class FileNameFault {
    ok,
    empty,
    separator,      // "\\" or "/"
    dotsOnly,       // "." and ".."
    badCharacter,   // < > : " | ? * or a control character
    badEnd,         // ends in a blank or a dot
    reserved,       // CON, PRN, AUX, NUL, COM1..COM9, LPT1..LPT9, with or without extension
    tooLong,        // over 255 bytes
};
// The check alone: a name (not a path) that every file system the suite runs
// on accepts. Bytes from 0x80 up (Windows-1252 letters) are allowed.
FileNameFault checkFileName(const Kry_String& name);
// The text number of the warning for a fault (0 for ok).
int fileNameFaultText(FileNameFault fault);

// True when `name` cannot be a file name; then a warning box has told the
// user why (caption dialString(1900)). False, and no box, for a good name.
bool warnInvalidFileName(const Kry_String& name, ui::Window* owner = nullptr);
