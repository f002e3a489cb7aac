// The file layer: every file the system touches is named by a system path and
// reaches the machine only through these calls.
//
// System paths are texts as the system's own code writes them: "\\" between
// the parts ("/" is accepted as well), folders ending in "\\". They map to the
// machine's (native) paths by one rule:
//
//   "Z:\\usr\\x"      <-> "/usr/x"                 drive Z is the native root
//   "C:\\lib\\a.txt"  <-> "<driveRoot>/c/lib/a.txt" any other drive X lives in
//                                                 <driveRoot>/x/ (lower-case x)
//   "\\lib\\a.txt"    ->  "<driveRoot>/c/lib/a.txt" a rooted path is on drive C
//   "lib\\a.txt"      <-> "lib/a.txt"              relative paths stay relative
//   "\\\\srv\\share"   ->  ""                       network (UNC) paths are refused
//
// A drive-relative "X:name" is taken as "X:\\name". Going back, a native path
// below <driveRoot>/x/ becomes "X:\\...", any other absolute path "Z:\\...".
// A trailing separator is kept both ways.
//
// File names on the system's side are case-insensitive: when a part of the path
// does not exist with the exact case, toNative takes an existing entry whose
// name differs only in letter case (an exact match always wins; among
// several others the first in byte order). Parts that exist nowhere are kept
// as written, so new files are created with the caller's spelling.
//
// Text is Windows-1252 bytes, and so are system paths; native paths are UTF-8.
// Every part of a path changes encoding here and nowhere else: toNative
// writes a system name ("Gr\xFCn.kpr") as its UTF-8 native name, toSystem and
// findFiles read a native name back. A native name that is not valid UTF-8,
// or holds a character the code page lacks, is read byte for byte (as
// Latin-1 would read it): it is listed under that name and opens by it. The
// drive root itself is a native path and is not converted. File contents are
// never converted. Letter case is folded as the platform's file system folds
// it: the Windows-1252 letters (cp1252::foldCase), not only the ASCII ones.
//
// A path that cannot be mapped (UNC, an embedded NUL byte) maps to "" and every
// operation on it fails. No call throws.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace files {

// readFile refuses files larger than this, so that no input can make the
// system allocate without bound.
constexpr size_t kMaxFileBytes = 256u << 20;

// --- Path mapping ---------------------------------------------------------

// The native path of a system path, "" when it cannot be mapped.
std::string toNative(std::string_view systemPath);
// The system path of a native path.
std::string toSystem(std::string_view nativePath);

// The native folder that holds the drive folders a/, b/, c/ ... For tests;
// an empty text returns to the default: $ARDOVAN_DRIVES when set, else
// $XDG_DATA_HOME/ardovan/drives, else ~/.local/share/ardovan/drives.
void setDriveRoot(std::string nativeFolder);
// The native drive root, without a trailing "/".
std::string driveRoot();

// What a system path finally names on the machine: its native path with
// every symbolic link followed (realpath), the parts that do not exist yet
// appended as written. "" when the path cannot be mapped, when a link leads
// nowhere or in a loop, or when a part after a missing one is "..".
std::string finalPath(std::string_view systemPath);
// Whether what `systemPath` finally names lies below what `systemFolder`
// finally names (the folder itself is not below itself). Links on the way
// count where they lead, so a link inside the folder that points out of it
// is outside.
bool isInside(std::string_view systemPath, std::string_view systemFolder);

// --- Whole files ------------------------------------------------------------

// Reads the whole file into `bytes`. False (and `bytes` untouched) when the
// path is not a readable regular file or holds more than `maxBytes` bytes.
bool readFile(std::string_view systemPath, std::string& bytes, size_t maxBytes = kMaxFileBytes);
// Replaces the file's content. The bytes go to a temporary file in the same
// folder that is then renamed over the target, so that readers see either the
// old or the new content, never a half-written file. The folder must exist.
bool writeFile(std::string_view systemPath, std::string_view bytes);
// Whether writeFile and copyFile flush the new content to the disk before the
// rename (on unless turned off), so that a crash of the machine leaves the old
// or the new file. A program whose files are thrown away at its end (a fuzz
// target writing every input) turns it off; the rename stays.
void setDurableWrites(bool on);

// --- Entries ----------------------------------------------------------------

bool exists(std::string_view systemPath);
bool isFile(std::string_view systemPath);
bool isFolder(std::string_view systemPath);
// Creates the folder with its parents; true when it exists afterwards.
bool createFolder(std::string_view systemPath);
// Removes a file (never a folder); false when there was none.
bool removeFile(std::string_view systemPath);
// Copies a regular file, replacing `to` the same way writeFile does.
bool copyFile(std::string_view from, std::string_view to);
bool modificationTime(std::string_view systemPath, int64_t& unixSeconds);
// The size of a regular file; false (and `bytes` untouched) for anything else.
bool fileSize(std::string_view systemPath, uint64_t& bytes);

// What tells a regular file's content changed without reading it: its size,
// its modification and status-change times (nanoseconds since 1970), and the
// file itself (replacing a file by rename gives a new one).
struct FileStamp {
    uint64_t size = 0;
    int64_t modified = 0;
    int64_t statusChanged = 0;
    uint64_t device = 0, inode = 0;
    bool operator==(const FileStamp&) const = default;
    // The later of the two times: a write within the file system's time
    // resolution after this moment may leave the stamp as it is.
    int64_t latest() const { return modified > statusChanged ? modified : statusChanged; }
};
// False (and `stamp` untouched) when the path is not a regular file.
bool fileStamp(std::string_view systemPath, FileStamp& stamp);
// The clock file times are taken from, in nanoseconds since 1970.
int64_t fileClockNow();

// The regular files of `folder` (and of its sub-folders when `recursive`)
// whose names match `pattern`: "*" any run of bytes, "?" one byte, letters
// compared without case; "*.*" matches every name. Each result is `folder`
// (with "/" turned to "\\" and a final "\\" added when missing) followed by
// the path below it, so callers may cut the folder off by its length. Sorted
// by that text, ignoring letter case. Symbolic links to folders are not
// followed. Empty when the folder cannot be read.
std::vector<std::string> findFiles(std::string_view folder, std::string_view pattern, bool recursive);

// The running program, as a system path.
std::string executablePath();

// True when `name` matches `pattern` by the findFiles rules.
bool matchesPattern(std::string_view name, std::string_view pattern);

}  // namespace files

namespace files {

// --- Advisory locks ---------------------------------------------------------

// An exclusive advisory lock (flock) for a file that is read, changed and
// written back: while one holder has it, no other process, and no other
// lock of this process, gets it, so a change made between the holder's read
// and its write is never lost. It is taken on the file "<path>.lock" beside
// the file, never on the file itself, whose writeFile renames a new file
// over it. The lock file is created when missing and left in place: removed,
// two holders could lock two different files. Readers that take no lock
// still see whole files, since writeFile renames.
class FileLock {
public:
    // Waits up to `timeoutMs` for the lock; held() tells whether it came
    // (false as well when the path cannot be mapped or the lock file cannot
    // be created, e.g. because its folder is missing).
    explicit FileLock(std::string_view systemPath, int timeoutMs = 10000);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool held() const { return mFd >= 0; }

private:
    int mFd = -1;
};

}  // namespace files
