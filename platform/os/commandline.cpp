#include "os/commandline.h"

namespace os {

namespace {

bool isSeparator(char c) { return c == ' ' || c == '\t'; }

std::size_t backslashRun(std::string_view text, std::size_t from) {
    std::size_t end = from;
    while (end < text.size() && text[end] == '\\') ++end;
    return end - from;
}

}  // namespace

std::vector<std::string> splitCommandLine(std::string_view text, DoubledQuote rule) {
    std::vector<std::string> arguments;
    std::string current;
    // An argument has begun once any character of it was seen, even a quote
    // that adds nothing: that is how "" becomes an empty argument.
    bool begun = false;
    bool quoted = false;
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        const char c = text[i];
        if (!quoted && isSeparator(c)) {
            if (begun) {
                arguments.push_back(std::move(current));
                current.clear();
                begun = false;
            }
            ++i;
            continue;
        }
        begun = true;
        if (c == '\\') {
            const std::size_t run = backslashRun(text, i);
            const bool beforeQuote = i + run < n && text[i + run] == '"';
            if (!beforeQuote) {
                current.append(run, '\\');
                i += run;
            } else if (run % 2 == 1) {
                current.append(run / 2, '\\');
                current += '"';
                i += run + 1;
            } else {
                // The quote after an even run is a real quote; the next
                // round of the loop toggles on it.
                current.append(run / 2, '\\');
                i += run;
            }
            continue;
        }
        if (c == '"') {
            if (quoted && i + 1 < n && text[i + 1] == '"') {
                current += '"';
                i += 2;
                if (rule == DoubledQuote::EndsQuote) quoted = false;
                continue;
            }
            quoted = !quoted;
            ++i;
            continue;
        }
        current += c;
        ++i;
    }
    if (begun) arguments.push_back(std::move(current));
    return arguments;
}

std::string quoteArgument(std::string_view argument) {
    std::string out;
    out.reserve(argument.size() + 2);
    out += '"';
    std::size_t i = 0;
    const std::size_t n = argument.size();
    while (i < n) {
        const char c = argument[i];
        if (c == '\\') {
            const std::size_t run = backslashRun(argument, i);
            // Before a quote (escaped below) or before the closing quote the
            // run is doubled so that it does not escape that quote; anywhere
            // else backslashes are literal and stay as they are.
            const bool doubled = i + run == n || argument[i + run] == '"';
            out.append(doubled ? 2 * run : run, '\\');
            i += run;
            continue;
        }
        if (c == '"') {
            // Always backslash-escaped, never doubled: a doubled quote is read
            // differently by the platform's parsers.
            out += "\\\"";
            ++i;
            continue;
        }
        out += c;
        ++i;
    }
    out += '"';
    return out;
}

std::string joinCommandLine(const std::vector<std::string>& arguments) {
    std::string out;
    for (const std::string& argument : arguments) {
        if (!out.empty()) out += ' ';
        out += quoteArgument(argument);
    }
    return out;
}

}  // namespace os
