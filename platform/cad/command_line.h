// The host's command line. What the system prints goes into a transcript that
// tests read and that a host program hands on to a sink (its console).
#pragma once

#include <functional>
#include <string>
#include <string_view>

// printf formatting; answers the number of bytes printed.
int acutPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Asks the host to show its command prompt again.
void acedPostCommandPrompt();
// Asks the host to redraw the drawing.
void acedUpdateDisplay();

namespace cad {

enum class EntryKind { Text, Prompt, UpdateDisplay };

// How the two marked entries appear in transcriptText().
inline constexpr std::string_view kPromptMark = "<prompt>\n";
inline constexpr std::string_view kUpdateDisplayMark = "<update display>\n";

// Everything so far, in order: printed text, with each prompt and display
// update written as its mark. The transcript keeps the last 4 MiB; older text
// is dropped so that a long session cannot grow it without bound.
std::string transcriptText();
// Only the printed text.
std::string printedText();
void clearTranscript();

// Receives every entry as it is made (the text of a mark entry is its mark).
// An empty function removes the sink. The transcript is kept either way.
using TranscriptSink = std::function<void(EntryKind kind, std::string_view text)>;
void setTranscriptSink(TranscriptSink sink);

}  // namespace cad
