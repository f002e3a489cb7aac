/*
 * Keeps the journal in one vector, created on first use, that writing, reading and clearing share.
 */
#include "keldra/journal.h"

namespace {

std::vector<std::string>& lines() {
    static std::vector<std::string> journal;
    return journal;
}

}  // namespace

void journalWrite(std::string_view line) {
    std::string text(line);
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    // At 100000 lines the oldest 10000 go, so this append leaves 90001.
    std::vector<std::string>& journal = lines();
    // Dropping a tenth at once keeps the cost of the trim rare.
    if (journal.size() >= kJournalMaxLines) journal.erase(journal.begin(), journal.begin() + kJournalMaxLines / 10);
    journal.push_back(std::move(text));
}

// A live view, not a copy: later writes show in it.
const std::vector<std::string>& journalLines() { return lines(); }

std::string journalText() {
    std::string out;
    for (const std::string& line : lines()) out.append(line).append("\n");
    return out;
}

void clearJournal() { lines().clear(); }
