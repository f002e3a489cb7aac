// The journal of the core library's drawing operations: one line per change
// it makes to the host's drawing, in the order they happen, so that a test
// or a support person can see what a dialog made the core library do.
//
// Lines are plain text without a line end ("draw cut preview #7 of cut #3").
// The journal lives as long as the process and holds at most
// kJournalMaxLines lines; older lines are dropped first, so a long session
// cannot make it grow without bound.
#pragma once

#include <string>
#include <string_view>
#include <vector>

inline constexpr size_t kJournalMaxLines = 100000;

// Appends one line; a line end inside `line` is written as a blank, so that
// one operation always stays one line.
void journalWrite(std::string_view line);
const std::vector<std::string>& journalLines();
// All lines, each followed by "\n".
std::string journalText();
void clearJournal();
