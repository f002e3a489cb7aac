/*
 * Decides whether a template path lies below the designer root, first by its text and then by what
 * the file system finds there. resolveTemplatePath brings both paths into one form,
 * templatePathBelowRoot compares them as text, and templatePathInsideRoot asks files::isInside
 * only about paths that passed.
 */
#include "tabix/designer/template_paths.h"

#include <string>
#include <vector>

#include "platform/files/files.h"

// "C:\a\..\b/c." becomes "C:\b\c": the ".." takes "a" away again and the last dot is dropped. On
// false, `resolved` is left untouched.
bool resolveTemplatePath(const Kry_String& path, Kry_String& resolved) {
    const std::string& p = path.str();
    std::string prefix;
    size_t i = 0;
    while (i < p.size() && (p[i] == '\\' || p[i] == '/')) {
        prefix += '\\';
        ++i;
    }
    std::vector<std::string> parts;
    bool trailing = false;
    while (i <= p.size()) {
        size_t end = p.find_first_of("\\/", i);
        if (end == std::string::npos) end = p.size();
        std::string part = p.substr(i, end - i);
        trailing = end < p.size() && end + 1 == p.size();
        // The system drops trailing dots and blanks of a name: "a.txt." and
        // "a.txt " are the file "a.txt".
        if (part != "." && part != "..")
            while (!part.empty() && (part.back() == '.' || part.back() == ' ')) part.pop_back();
        if (part == "..") {
            // A drive ("C:") or nothing at all cannot be climbed out of.
            if (parts.empty() || (parts.size() == 1 && parts[0].size() == 2 && parts[0][1] == ':')) return false;
            parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(std::move(part));
        }
        i = end + 1;
    }
    std::string out = prefix;
    for (size_t k = 0; k < parts.size(); ++k) {
        if (k) out += '\\';
        out += parts[k];
    }
    if (trailing && !parts.empty()) out += '\\';
    resolved = Kry_String(std::move(out));
    return true;
}

bool templatePathBelowRoot(const Kry_String& path, const Kry_String& root, Kry_String& relative) {
    Kry_String p, r;
    if (!resolveTemplatePath(path, p) || !resolveTemplatePath(root, r)) return false;
    // Without the closing separator "C:\roots\x" would count as below "C:\root". With it the root
    // is 8 characters long, and "C:\root\a.txt" leaves "a.txt" as the relative part.
    if (!r.endsWith("\\")) r += "\\";
    if (p.length() <= r.length() || !p.startsWith(r, false)) return false;
    relative = p.mid(r.length());
    return true;
}

bool templatePathInsideRoot(const Kry_String& path, const Kry_String& root) {
    Kry_String p, r, relative;
    if (!resolveTemplatePath(path, p) || !resolveTemplatePath(root, r) || !templatePathBelowRoot(p, r, relative))
        return false;
    return files::isInside(p.str(), r.str());
}
