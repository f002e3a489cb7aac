// Window sizes and per-dialog switches, kept under the dialogs' keys
// ("DLG_MACRO_CUTS", "DLG_SELECT_MACRO" / "LARGE_DLG") so that a dialog opens
// at the size it was closed with, also after the program restarts.
//
// Everything lives in one file in the user's configuration folder:
// "$XDG_CONFIG_HOME/ardovan/dialogs.cfg", or "~/.config/ardovan/dialogs.cfg"
// when XDG_CONFIG_HOME is unset or not an absolute path. Its format:
//
//   ARDOVAN-DIALOGS 1
//   size <key> <left> <top> <width> <height>
//   flag <key> <name> <0|1>
//
// Keys and names are 1 to 128 printable ASCII bytes without blanks; numbers
// are decimal, positions within +-100000, sizes 1 to 65535; lines end in
// "\n" (a "\r" before it is dropped). A file that breaks any of this, or
// holds more than 10000 entries or 1 MiB, counts as damaged: it is read as
// empty and the next write replaces it with a clean file. There is no cache:
// every call reads the file. A write reads the file, changes its one entry
// and renames a new file over it, all under the lock of
// "dialogs.cfg.lock" beside it (files::FileLock): two programs writing at
// once keep each other's entries and never leave the file half written.
#pragma once

#include "keldra/kry_string.h"
#include "ui/geometry.h"

#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace ui {
class Window;
}

// --- The size store ----------------------------------------------------------

struct DlgSizeStore {
    std::map<std::string, ui::Rect> sizes;                          // by key
    std::map<std::pair<std::string, std::string>, bool> flags;      // by key and name
    friend bool operator==(const DlgSizeStore&, const DlgSizeStore&) = default;
};

// Whether `text` may be a key or a name in the store.
bool isDlgStoreKey(std::string_view text);
// False for a damaged text; `store` is then empty.
bool parseDlgSizeStore(std::string_view bytes, DlgSizeStore& store);
std::string formatDlgSizeStore(const DlgSizeStore& store);

// The store's file, as a native path.
std::string dlgSizeFilePath();
// The store as the file holds it (empty when missing or damaged).
DlgSizeStore readDlgSizeStore();
// Writes the whole store (creating the folder), under the file's lock;
// false when it cannot.
bool writeDlgSizeStore(const DlgSizeStore& store);

// --- What the dialogs call -------------------------------------------------------

// Gives `window` the size stored under `key`, within its tracking limits;
// with `withPosition` also the stored place, kept on the screen. False, and
// the window unchanged, when nothing is stored or the window is gone.
bool ChangeDlgSize(ui::Window* window, const Kry_String& key, bool withPosition);
// Stores the window's place and size under `key`; false when the window is
// gone, the key is not a store key or the file cannot be written.
bool WriteDlgSize(ui::Window* window, const Kry_String& key);
// With `current`, the window's present size: called while a dialog
// initialises, before ChangeDlgSize, this is the size its template gives,
// which the dialogs keep as their smallest size. Without `current`, the size
// of the dialog's template in pixels, wherever the window has been sized
// since. False, and both unchanged, when the window is gone (or, without
// `current`, is no dialog made from a template).
bool getDlgSize(ui::Window* window, int& width, int& height, bool current);

// A switch stored under `key` and `name`; `fallback` when none is stored.
bool readDlgRegBool(const Kry_String& key, const Kry_String& name, bool fallback = false);
// False when key or name is not a store key or the file cannot be written.
bool writeDlgRegBool(const Kry_String& key, const Kry_String& name, bool value);
