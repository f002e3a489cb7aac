// The core library's file helpers: row files, line files, list splitting and
// the folder operations. Every file is named by a system path and reached
// through the file layer (platform/files). Bytes are not converted; the
// suite's files are Windows-1252.
#pragma once

#include "keldra/kry_array.h"
#include "keldra/kry_string.h"

#include <ctime>

// The byte between the texts of one row in list files ("*.shp", "*.buy").
constexpr char kListSeparator = '\xBF';

// A row file, for instance a profile table ("*.pr"), holds rows of texts:
//
//   one line per row; the texts of a row are separated by ";"
//   a text that holds ";", "\"", a carriage return or a line feed is put in
//   double quotes, a double quote inside written twice: "a;b" "say ""hi"""
//   an empty line is a row without texts; a row of one empty text is ""
//   lines end in "\r\n" (written) or "\n"; the last line may lack its end
//   blanks are part of the texts; nothing is trimmed
//
// A NUL byte, an unclosed quote or text after a closing quote make the file
// damaged. Files over 64 MiB or with more than 8 million texts are refused.
//
// readFile: `name` becomes the file name without folder and extension (a row
// file carries no name of its own) and `rows` the rows. False when the file
// cannot be read or is damaged; then `name` and `rows` are unchanged.
bool readFile(const Kry_String& path, Kry_String& name, Kry_Array<Kry_StringArray>& rows);
bool writeFile(const Kry_String& path, const Kry_Array<Kry_StringArray>& rows);
// The same; `name` is not written, since the file's name is the table's name.
bool writeFile(const Kry_String& path, const Kry_String& name, const Kry_Array<Kry_StringArray>& rows);

// Row files without a file.
bool rowsFromText(std::string_view bytes, Kry_Array<Kry_StringArray>& rows);
std::string rowsToText(const Kry_Array<Kry_StringArray>& rows);

// A line file holds one text per line. Reading takes "\n" and "\r\n" line
// ends, keeps empty lines, and takes a last line without its end; an empty
// file has no lines. Writing ends every line with "\r\n". A text holding a
// line feed or carriage return cannot be written as one line: the write is
// then refused (false, the file untouched) rather than making the file read
// back as other lines. Files over 64 MiB or of more than 8 million lines are
// refused. On false, `lines` is unchanged.
bool ObjectExportReadFile(const Kry_String& path, Kry_StringArray& lines);
bool ObjectExportWriteFile(const Kry_String& path, const Kry_StringArray& lines);
bool linesFromText(std::string_view bytes, Kry_StringArray& lines);

// Each line split at every `separator` (strToArr: empty parts kept, a line
// without separator is a row of one text); `rows` is replaced.
void arrToArrArr(const Kry_StringArray& lines, Kry_Array<Kry_StringArray>& rows, char separator);
// Each row joined with `separator` between its texts; `lines` is replaced.
// A text that holds the separator would split into two on reading: then
// false and `lines` unchanged.
bool arrArrToArr(const Kry_Array<Kry_StringArray>& rows, Kry_StringArray& lines, char separator);

// The files of `folder` whose names match `pattern` ("*" and "?", without
// case), as full paths (`folder` followed by the name), sorted by name;
// the recursive form also looks in every sub-folder. `paths` is replaced;
// false when `folder` is no folder (then `paths` is emptied).
bool ObjectExportFindFiles(const Kry_String& folder, const Kry_String& pattern, Kry_StringArray& paths);
bool ObjectExportFindFilesRecursive(const Kry_String& folder, const Kry_String& pattern, Kry_StringArray& paths);
// Creates the folder and its parents; true when it exists afterwards.
bool ObjectExportCreateDirectory(const Kry_String& folder);
// Whether two file names name the same file: letter case folded as the file
// system folds it (the Windows-1252 letters, "\xC4" as "\xE4").
bool sameFileName(const Kry_String& a, const Kry_String& b);

// `folder` (ending in "\\") followed by `name` when that stays inside the
// folder: `name` is relative (no drive, no leading "\\"), its ".." parts do
// not climb above the folder, and no link on the way leads out of it (what
// the path finally names is checked). Trailing dots and blanks of each name
// part are dropped, as the system does. False, `path` untouched, otherwise
// and for a name that names the folder itself.
bool pathInFolder(const Kry_String& folder, const Kry_String& name, Kry_String& path);
// The last modification time (seconds since 1970, UTC); false and `time`
// unchanged when the file does not exist.
bool ObjectExportGetFileTime(const Kry_String& file, std::time_t& time);
// Removes a file; false when there was none or it cannot be removed.
bool deleteFile(const Kry_String& path);
