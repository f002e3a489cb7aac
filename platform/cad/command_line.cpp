/*
 * Formats what the system prints and keeps it, with prompt and redraw marks, in one process-wide
 * transcript. The print functions all end in record, which appends under the mutex, trims old
 * entries and then passes the new one to the sink. The read, clear and sink functions take the
 * same mutex, so they can be called from several threads.
 */
#include "platform/cad/command_line.h"

#include <cstdarg>
#include <cstdio>
#include <deque>
#include <mutex>
#include <vector>

namespace cad {
namespace {

constexpr size_t kKeepBytes = 4u << 20;

struct Entry {
    EntryKind kind;
    std::string text;
};

struct Transcript {
    std::mutex mutex;
    std::deque<Entry> entries;
    size_t bytes = 0;
    TranscriptSink sink;
};

Transcript& transcript() {
    static Transcript t;
    return t;
}

void record(EntryKind kind, std::string text) {
    Transcript& t = transcript();
    TranscriptSink sink;
    {
        std::lock_guard<std::mutex> lock(t.mutex);
        t.bytes += text.size();
        t.entries.push_back({kind, text});
        // Whole entries go, oldest first. With 4,194,300 bytes held, a 10-byte entry passes the
        // limit of 4,194,304 and the front entry is dropped. The newest entry stays even if it
        // alone is over the limit.
        while (t.bytes > kKeepBytes && t.entries.size() > 1) {
            t.bytes -= t.entries.front().text.size();
            t.entries.pop_front();
        }
        // The copy stays callable if another thread replaces the sink meanwhile; the old sink may
        // thus still get this entry.
        sink = t.sink;
    }
    // Called outside the lock so that a sink may print again.
    if (sink) sink(kind, text);
}

}  // namespace

std::string transcriptText() {
    Transcript& t = transcript();
    std::lock_guard<std::mutex> lock(t.mutex);
    std::string out;
    for (const Entry& e : t.entries) out += e.text;
    return out;
}

std::string printedText() {
    Transcript& t = transcript();
    std::lock_guard<std::mutex> lock(t.mutex);
    std::string out;
    for (const Entry& e : t.entries)
        if (e.kind == EntryKind::Text) out += e.text;
    return out;
}

void clearTranscript() {
    Transcript& t = transcript();
    std::lock_guard<std::mutex> lock(t.mutex);
    t.entries.clear();
    t.bytes = 0;
}

void setTranscriptSink(TranscriptSink sink) {
    Transcript& t = transcript();
    std::lock_guard<std::mutex> lock(t.mutex);
    t.sink = std::move(sink);
}

}  // namespace cad

int acutPrintf(const char* format, ...) {
    if (!format) return 0;
    va_list args;
    va_start(args, format);
    // The measuring pass uses up its argument list, so the second pass needs one of its own.
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n < 0) {
        va_end(args);
        return 0;
    }
    // One byte more than n for the terminating zero, which the recorded string leaves out.
    std::vector<char> buffer(static_cast<size_t>(n) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    va_end(args);
    cad::record(cad::EntryKind::Text, std::string(buffer.data(), static_cast<size_t>(n)));
    return n;
}

void acedPostCommandPrompt() { cad::record(cad::EntryKind::Prompt, std::string(cad::kPromptMark)); }

void acedUpdateDisplay() { cad::record(cad::EntryKind::UpdateDisplay, std::string(cad::kUpdateDisplayMark)); }
