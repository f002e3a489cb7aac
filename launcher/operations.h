// The launcher's operations: where it runs from, what its folder holds, and
// how its two configuration files are read. All paths are system paths
// ("\\" separators) handed to the file layer; "folder" values end in "\\".
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace launcher {

// Longest line `ReadConfigLines` takes; a longer line ends the reading.
inline constexpr std::size_t kMaxConfigLineLength = 1023;
// Most lines `ReadConfigLines` keeps. The configuration files hold a few
// dozen lines; the limit only stops a runaway file from filling memory, and
// reaching it ends the reading like an over-long line does.
inline constexpr std::size_t kMaxConfigLines = 100000;

// The folder of the running executable, up to and including its last "\\".
// False (and an empty folder) when the program's path cannot be obtained;
// callers ignore the flag.
bool GetLauncherFolder(std::string& folder);

// True when an entry (file or folder) of exactly that name exists.
bool PathExists(const std::string& path);

// The lines of a text file, read only (never created):
//   - lines end at "\n"; a "\r" just before a "\n" is dropped, any other
//     (one at the very end of the file too) is part of the line;
//   - empty lines are skipped; a last line without "\n" still counts;
//   - a line is cut at a zero byte, as the fixed-size line buffer of the
//     original reading saw it;
//   - a line longer than `kMaxConfigLineLength` characters (every byte
//     counts, zero bytes too) is taken cut to that length and ends the
//     reading; so does reaching `kMaxConfigLines`.
// A file that cannot be opened yields no lines and false; callers ignore the
// flag, so an unreadable file counts as empty.
bool ReadConfigLines(const std::string& path, std::vector<std::string>& lines);

// True when the line starts with `key` followed directly by "=" (the key
// compared without ASCII case); `value` is then the rest of the line,
// verbatim, blanks included. `value` is untouched when not found.
bool FindKeyValue(const std::string& line, const std::string& key, std::string& value);

// Turns every "/" into "\\" and appends "\\" unless the text already ends in
// one; an empty text becomes "\\".
void NormaliseFolder(std::string& folder);

// 0 when "Acad2000" exists in the folder (file or folder), else 1 when
// "Acad2004" exists, else 2 ("Acad2007" is not looked at).
int DetectAcadGeneration(const std::string& launcherFolder);

// The work language of one "defset.dat" line: true when its first 15
// characters are "worklanguage = " without regard to ASCII case; `value` is
// the rest of the line.
bool FindDefsetWorkLanguage(const std::string& line, std::string& value);

}  // namespace launcher
