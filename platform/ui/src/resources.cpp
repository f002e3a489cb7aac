// Resource scripts and the per-module resource registry.
//
// Syntax of a resource script (Windows-1252 text, one statement per line):
//
//   # a comment; "//" starts one too (outside quoted text)
//   DIALOG <id> <x> <y> <width> <height>
//   CAPTION "<text>"
//   FONT <points> "<face>" [bold | <weight>]
//   STYLE <word> ...
//   BEGIN
//     CONTROL <id> <class> "<text>" <x> <y> <width> <height> [<word> | <number>] ...
//     ...
//   END
//   BITMAP <id> "<file>"
//   ICON <id> "<file>" [TRANSPARENT <0xRRGGBB>]
//
// Keywords are case-insensitive. Numbers are decimal or 0x hexadecimal, ids
// 0 to 65535 (a control id may be -1 for "no id"), positions and sizes
// 0 to 32767 in dialog units. Quoted text knows the escapes \" \\ \n \t.
// CAPTION, FONT and STYLE belong to the DIALOG line above them and come
// before BEGIN. Files are named relative to the script, with '/'.
//
// Dialog style words: caption sysmenu thickframe border child
// controlparent visible hidden disabled toolwindow.
// Control style words, for every class: hidden disabled tabstop group
// border vscroll hscroll clientedge transparent. Per class:
//   Button:   pushbutton defpushbutton checkbox autocheckbox radiobutton
//             autoradiobutton 3state auto3state groupbox pushlike icon
//             bitmap flat notify lefttext
//   Edit:     multiline readonly autohscroll autovscroll password number
//             wantreturn center right
//   ComboBox: simple dropdown dropdownlist sort autohscroll
//   ListBox:  notify sort multiplesel extendedsel
//   Static:   left center right icon bitmap blackframe etchedframe notify
//             centerimage sunken
// A bare number is or-ed into the class bits, for classes registered by
// other layers. Controls are visible unless marked hidden. A picture static
// or button names its bitmap or icon resource by number in its text ("217").
#include "ui/resources.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>

#include "ui/window.h"

namespace ui {

namespace {

// --- Tokens ------------------------------------------------------------------

struct Token {
    enum Kind { word, numeral, text } kind = word;
    std::string value;  // word (lower case) or text
    int64_t number = 0;
    // Kept because value is lower case: canonicalClass needs the script's own spelling for classes
    // outside its list.
    std::string raw;    // a word as written
};

std::string lower(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    // The cast matters: tolower is undefined for most negative values, and bytes above 0x7F are
    // negative where char is signed.
    for (char c : s) out += char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Splits one line; false with a reason on a malformed token.
bool tokenize(std::string_view line, std::vector<Token>& out, std::string& why) {
    // One index runs left to right: blanks are skipped, a comment ends the line, and the rest is
    // quoted text or a run of characters. A run also ends at a quote, so a keyword written tight
    // against its text still gives two tokens.
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        // Tested only where a token starts, so a # or // inside a word or inside quoted text stays
        // part of it.
        if (c == '#' || (c == '/' && i + 1 < line.size() && line[i + 1] == '/')) break;
        if (c == '"') {
            std::string t;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char d = line[i++];
                if (d == '"') {
                    closed = true;
                    break;
                }
                if (d == '\\') {
                    // A backslash as the last character of the line leaves the text unclosed,
                    // which is reported after the loop.
                    if (i >= line.size()) break;
                    char e = line[i++];
                    switch (e) {
                    case 'n': t += '\n'; break;
                    case 't': t += '\t'; break;
                    case '"': t += '"'; break;
                    case '\\': t += '\\'; break;
                    default: why = std::string("unknown escape \\") + e; return false;
                    }
                    continue;
                }
                t += d;
            }
            if (!closed) {
                why = "text without closing quote";
                return false;
            }
            // Empty quotes still give a token, so a control without text keeps the positions of
            // the numbers that follow.
            out.push_back({Token::text, std::move(t), 0, {}});
            continue;
        }
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '"') ++i;
        std::string_view w = line.substr(start, i - start);
        bool negative = !w.empty() && w[0] == '-';
        std::string_view digits = negative ? w.substr(1) : w;
        if (!digits.empty() && std::isdigit(static_cast<unsigned char>(digits[0]))) {
            int base = 10;
            // The prefix needs a digit after it: a bare 0x stays in base 10 and fails on the x.
            if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
                base = 16;
                digits.remove_prefix(2);
            }
            int64_t v = 0;
            for (char d : digits) {
                int k = std::isdigit(static_cast<unsigned char>(d)) ? d - '0'
                        : (base == 16 && std::isxdigit(static_cast<unsigned char>(d)))
                            ? std::tolower(static_cast<unsigned char>(d)) - 'a' + 10
                            : -1;
                if (k < 0) {
                    why = "bad number \"" + std::string(w) + "\"";
                    return false;
                }
                v = v * base + k;
                // Checked after each digit, so v is at most 0xFFFFFFFF before the next
                // multiplication and 64 bits cannot overflow, however long the number is. For
                // 0x1F, v is 1 and then 1 * 16 + 15 = 31.
                if (v > 0xFFFFFFFFll) {
                    why = "number too large \"" + std::string(w) + "\"";
                    return false;
                }
            }
            out.push_back({Token::numeral, std::string(w), negative ? -v : v, std::string(w)});
            continue;
        }
        out.push_back({Token::word, lower(w), 0, std::string(w)});
    }
    return true;
}

// --- Style words -------------------------------------------------------------

const std::map<std::string, uint64_t, std::less<>>& commonWords() {
    // "hidden" is absent because these values are or-ed in, while hidden has to clear a bit;
    // control() handles it before looking here.
    static const std::map<std::string, uint64_t, std::less<>> words{
        {"disabled", style::disabled}, {"tabstop", style::tabStop},   {"group", style::group},
        {"border", style::border},     {"vscroll", style::vscroll},   {"hscroll", style::hscroll},
        {"clientedge", style::clientEdge}, {"transparent", style::transparent},
    };
    return words;
}

// Returns null for a class without words of its own, such as TabControl. The lookup is
// case-sensitive, so the name must have gone through canonicalClass. Each class has its own
// values, so a word such as notify is looked up separately for Button, ListBox and Static.
const std::map<std::string, uint64_t, std::less<>>* classWords(std::string_view className) {
    namespace b = style::button;
    namespace e = style::edit;
    namespace c = style::combo;
    namespace l = style::list;
    namespace s = style::stat;
    static const std::map<std::string, std::map<std::string, uint64_t, std::less<>>, std::less<>> table{
        {"Button",
         {{"pushbutton", b::pushButton}, {"defpushbutton", b::defPushButton}, {"checkbox", b::checkBox},
          {"autocheckbox", b::autoCheckBox}, {"radiobutton", b::radioButton},
          {"autoradiobutton", b::autoRadioButton}, {"3state", b::threeState}, {"auto3state", b::autoThreeState},
          {"groupbox", b::groupBox}, {"pushlike", b::pushLike}, {"icon", b::icon}, {"bitmap", b::bitmap},
          {"flat", b::flat}, {"notify", b::notify}, {"lefttext", b::leftText}}},
        {"Edit",
         {{"multiline", e::multiLine}, {"readonly", e::readOnly}, {"autohscroll", e::autoHScroll},
          {"autovscroll", e::autoVScroll}, {"password", e::password}, {"number", e::number},
          {"wantreturn", e::wantReturn}, {"center", e::center}, {"right", e::right}}},
        {"ComboBox",
         {{"simple", c::simple}, {"dropdown", c::dropDown}, {"dropdownlist", c::dropDownList}, {"sort", c::sort},
          {"autohscroll", c::autoHScroll}}},
        {"ListBox", {{"notify", l::notify}, {"sort", l::sort}, {"multiplesel", l::multipleSel}, {"extendedsel", l::extendedSel}}},
        {"Static",
         {{"left", s::left}, {"center", s::center}, {"right", s::right}, {"icon", s::icon}, {"bitmap", s::bitmap},
          {"blackframe", s::blackFrame}, {"etchedframe", s::etchedFrame}, {"notify", s::notify},
          {"centerimage", s::centerImage}, {"sunken", s::sunken}}},
    };
    auto it = table.find(className);
    return it == table.end() ? nullptr : &it->second;
}

// Changes st in place, so the order of words decides: "visible hidden" ends hidden, "hidden
// visible" ends visible. An unknown word returns false and leaves st alone.
bool dialogStyleWord(std::string_view w, uint64_t& st) {
    static const std::map<std::string, uint64_t, std::less<>> words{
        {"caption", style::caption}, {"sysmenu", style::sysMenu}, {"thickframe", style::thickFrame},
        {"border", style::border},   {"child", style::child},     {"controlparent", style::controlParent},
        {"visible", style::visible}, {"disabled", style::disabled}, {"toolwindow", style::toolWindow},
    };
    if (w == "hidden") {
        st &= ~style::visible;
        return true;
    }
    auto it = words.find(w);
    if (it == words.end()) return false;
    st |= it->second;
    return true;
}

// --- Parser ------------------------------------------------------------------

class Parser {
public:
    // Keeps references, so both objects must outlive the parser. Statements go to line() in script
    // order, then finish() checks that nothing was left open. Once either returns false, why holds
    // the reason and out may be half filled.
    Parser(ResourceScript& out, std::string& why) : out_(out), why_(why) {}

    // Works in two states. Outside a control list it takes DIALOG, the lines belonging to it, and
    // images; BEGIN switches to the list, where only CONTROL and END are accepted. Blank and
    // comment lines arrive without tokens and pass in both states.
    bool line(std::vector<Token>& t) {
        if (t.empty()) return true;
        if (t[0].kind != Token::word) return fail("a statement starts with a keyword");
        const std::string& k = t[0].value;
        if (inControls_) {
            if (k == "end") {
                inControls_ = false;
                // With the pointer cleared, a CAPTION, FONT or STYLE after END is rejected instead
                // of changing the finished dialog.
                dialog_ = nullptr;
                return t.size() == 1 || fail("END takes nothing more");
            }
            if (k == "control") return control(t);
            return fail("expected CONTROL or END, found " + k);
        }
        if (k == "dialog") return dialog(t);
        if (k == "caption" || k == "font" || k == "style" || k == "begin") {
            // The handlers for these lines use dialog_ without testing it and rely on this check.
            if (!dialog_) return fail(k + " outside a DIALOG");
            if (k == "caption") return caption(t);
            if (k == "font") return font(t);
            if (k == "style") return dialogStyle(t);
            if (begun_) return fail("a second BEGIN for one DIALOG");
            inControls_ = true;
            begun_ = true;
            return t.size() == 1 || fail("BEGIN takes nothing more");
        }
        // An image may also stand between DIALOG and BEGIN: it goes into a different vector, so
        // dialog_ stays valid.
        if (k == "bitmap" || k == "icon") return image(t, k == "icon" ? ImageKind::icon : ImageKind::bitmap);
        if (k == "end") return fail("END without BEGIN");
        return fail("unknown keyword " + k);
    }

    // Catches what no single line can show: a script that stops inside a control list, or after
    // DIALOG but before BEGIN.
    bool finish() {
        if (inControls_) return fail("DIALOG " + std::to_string(dialog_ ? dialog_->id : 0) + " has no END");
        if (dialog_ && !begun_) return fail("DIALOG " + std::to_string(dialog_->id) + " has no BEGIN");
        return true;
    }

private:
    // Always returns false, so a handler can record the reason and leave in one return statement.
    bool fail(std::string why) {
        why_ = std::move(why);
        return false;
    }

    // The range is tested before the cast because a token can hold up to 4294967295, more than a
    // 32-bit int. Callers must pass bounds that fit an int. On failure out is not written.
    bool number(const Token& t, int64_t low, int64_t high, const char* what, int& out) {
        if (t.kind != Token::numeral) return fail(std::string(what) + ": a number is needed");
        if (t.number < low || t.number > high)
            return fail(std::string(what) + " " + std::to_string(t.number) + " out of range " +
                        std::to_string(low) + " to " + std::to_string(high));
        out = int(t.number);
        return true;
    }

    // Reads t[at] to t[at + 3] without a size check, so the caller must have counted the tokens.
    // The last two are sizes, not edges: 10 20 50 14 means a box at 10, 20 that is 50 wide and 14
    // high.
    bool rect(const std::vector<Token>& t, size_t at, Rect& r) {
        int x, y, w, h;
        if (!number(t[at], 0, 32767, "x", x) || !number(t[at + 1], 0, 32767, "y", y) ||
            !number(t[at + 2], 0, 32767, "width", w) || !number(t[at + 3], 0, 32767, "height", h))
            return false;
        r = Rect::fromSize(x, y, w, h);
        return true;
    }

    bool dialog(const std::vector<Token>& t) {
        // The same test as in finish(), for a dialog cut short by the next DIALOG rather than by
        // the end of the script.
        if (dialog_ && !begun_) return fail("DIALOG " + std::to_string(dialog_->id) + " has no BEGIN");
        if (t.size() != 6) return fail("DIALOG <id> <x> <y> <width> <height>");
        DialogTemplate d;
        if (!number(t[1], 0, 65535, "dialog id", d.id) || !rect(t, 2, d.rect)) return false;
        for (const auto& existing : out_.dialogs)
            if (existing.id == d.id) return fail("dialog " + std::to_string(d.id) + " defined twice");
        // Dialogs start visible, so a script needs a STYLE word only to hide one.
        d.style = style::visible;
        out_.dialogs.push_back(std::move(d));
        // Points into a vector, whose elements may move on push_back. It holds because dialogs are
        // added only here and the pointer is reset straight after; adding one elsewhere while a
        // dialog is open would leave it dangling.
        dialog_ = &out_.dialogs.back();
        begun_ = false;
        return true;
    }

    bool caption(const std::vector<Token>& t) {
        if (t.size() != 2 || t[1].kind != Token::text) return fail("CAPTION \"<text>\"");
        dialog_->caption = t[1].value;
        return true;
    }

    bool font(const std::vector<Token>& t) {
        if (t.size() < 3 || t.size() > 4 || t[2].kind != Token::text) return fail("FONT <points> \"<face>\" [bold]");
        if (!number(t[1], 1, 72, "font size", dialog_->fontPoints)) return false;
        if (t[2].value.empty() || t[2].value.size() > 64) return fail("font face must have 1 to 64 characters");
        dialog_->fontFace = t[2].value;
        // Reset first, so a repeated FONT line without a weight returns to 400 instead of keeping
        // the earlier weight.
        dialog_->fontWeight = 400;
        if (t.size() == 4) {
            if (t[3].kind == Token::word && t[3].value == "bold") dialog_->fontWeight = 700;
            else if (!number(t[3], 100, 900, "font weight", dialog_->fontWeight)) return false;
        }
        return true;
    }

    bool dialogStyle(const std::vector<Token>& t) {
        // Words add to the style left by earlier STYLE lines, so several lines have the same
        // effect as one long line.
        for (size_t i = 1; i < t.size(); ++i) {
            if (t[i].kind != Token::word || !dialogStyleWord(t[i].value, dialog_->style))
                return fail("unknown dialog style \"" + t[i].value + "\"");
        }
        return true;
    }

    bool control(const std::vector<Token>& t) {
        // Eight tokens are the keyword, id, class, text and four numbers; the count is what allows
        // rect() to read t[4] to t[7]. The class may be quoted, which permits names with blanks.
        if (t.size() < 8 || (t[2].kind != Token::word && t[2].kind != Token::text) || t[3].kind != Token::text)
            return fail("CONTROL <id> <class> \"<text>\" <x> <y> <width> <height> [styles]");
        if (dialog_->controls.size() >= 4096) return fail("more than 4096 controls in one dialog");
        ControlTemplate c;
        if (!number(t[1], -1, 65535, "control id", c.id) || !rect(t, 4, c.rect)) return false;
        // Has to come before classWords, which finds only the canonical spelling.
        c.className = canonicalClass(t[2]);
        if (c.className.empty() || c.className.size() > 64) return fail("class name must have 1 to 64 characters");
        c.text = t[3].value;
        c.style = style::visible;
        const auto* words = classWords(c.className);
        for (size_t i = 8; i < t.size(); ++i) {
            const Token& s = t[i];
            if (s.kind == Token::numeral) {
                if (s.number < 0) return fail("a style number cannot be negative");
                // The mask keeps a number from setting bits outside classMask. Unlike a kind word,
                // a number is or-ed in without clearing the kind set before it.
                c.style |= uint64_t(s.number) & style::classMask;
                continue;
            }
            if (s.kind != Token::word) return fail("a style is a word or a number");
            if (s.value == "hidden") {
                c.style &= ~style::visible;
                continue;
            }
            // Common words are tried first, so a class word given the same name as one of them
            // would never be reached.
            if (auto it = commonWords().find(s.value); it != commonWords().end()) {
                c.style |= it->second;
                continue;
            }
            if (words) {
                if (auto it = words->find(s.value); it != words->end()) {
                    // Kinds share bits, so a kind word replaces the kind.
                    uint64_t kindMask = c.className == "Button"     ? style::button::kindMask
                                        : c.className == "ComboBox" ? style::combo::kindMask
                                        : c.className == "Static"   ? style::stat::kindMask
                                                                    : 0;
                    // Clears the old kind only when the word's bits all lie inside the mask;
                    // otherwise kinds numbered 1 and 2, say, would merge into 3. A word with bits
                    // outside the mask is added to the kind. Classes without a mask here, such as
                    // Edit, simply collect bits.
                    if (kindMask && (it->second & ~kindMask) == 0 && it->second != 0) c.style &= ~kindMask;
                    c.style |= it->second;
                    continue;
                }
            }
            return fail("unknown style \"" + s.value + "\" for class " + c.className);
        }
        // The script line of this statement, which parseResourceScript stores in line_ before it
        // calls line().
        c.line = line_;
        dialog_->controls.push_back(std::move(c));
        return true;
    }

    // Standard classes are spelled one way whatever case the script uses.
    static std::string canonicalClass(const Token& t) {
        // A word's value is already lower case, so raw is used: an unlisted class such as MyGrid
        // keeps its case, while button and BUTTON both become Button.
        std::string name = t.kind == Token::word ? t.raw : t.value;
        static const char* known[] = {"Button", "Edit", "Static", "ComboBox", "ListBox", "TabControl", "ToolTip"};
        for (const char* k : known)
            if (lower(k) == lower(name)) return k;
        return name;
    }

    bool image(const std::vector<Token>& t, ImageKind kind) {
        ImageResource r;
        r.kind = kind;
        // Five tokens are the keyword, id, file, TRANSPARENT and colour. Four fit neither form and
        // fail below.
        bool withColour = t.size() == 5;
        if ((t.size() != 3 && !withColour) || t[2].kind != Token::text)
            return fail(kind == ImageKind::icon ? "ICON <id> \"<file>\" [TRANSPARENT 0xRRGGBB]" : "BITMAP <id> \"<file>\"");
        if (!number(t[1], 0, 65535, "image id", r.id)) return false;
        r.file = t[2].value;
        if (r.file.empty() || r.file.size() > 260) return fail("file name must have 1 to 260 characters");
        if (withColour) {
            if (kind != ImageKind::icon || t[3].kind != Token::word || t[3].value != "transparent")
                return fail("only ICON takes TRANSPARENT <0xRRGGBB>");
            int rgb = 0;
            if (!number(t[4], 0, 0xFFFFFF, "colour", rgb)) return false;
            r.hasTransparent = true;
            r.transparent = Color::fromRgb(uint32_t(rgb));
        }
        // Ids are unique per kind: ICON 5 and BITMAP 5 can stand side by side, but a second ICON 5
        // fails.
        for (const auto& existing : out_.images)
            if (existing.id == r.id && existing.kind == r.kind)
                return fail("image " + std::to_string(r.id) + " defined twice");
        out_.images.push_back(std::move(r));
        return true;
    }

public:
    int line_ = 0;

private:
    ResourceScript& out_;
    std::string& why_;
    DialogTemplate* dialog_ = nullptr;
    bool inControls_ = false;
    bool begun_ = false;
};

}  // namespace

// Feeds one line at a time through tokenize and the parser and stops at the first error. On
// failure the caller gets an empty script, not a half-read one, and error, unless null, receives
// the line number and reason.
bool parseResourceScript(std::string_view text, ResourceScript& out, std::string* error) {
    out = {};
    std::string why;
    Parser parser(out, why);
    size_t start = 0;
    int lineNo = 0;
    bool ok = true;
    while (ok && start <= text.size()) {
        size_t nl = text.find('\n', start);
        std::string_view line = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        ++lineNo;
        parser.line_ = lineNo;
        if (line.find('\0') != std::string_view::npos) {
            why = "NUL byte in the script";
            ok = false;
            break;
        }
        std::vector<Token> tokens;
        ok = tokenize(line, tokens, why) && parser.line(tokens);
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    // Not run after an error, so the first reason is kept. An error from finish() carries the
    // number of the last line read.
    if (ok) ok = parser.finish();
    if (!ok) {
        if (error) *error = "line " + std::to_string(lineNo) + ": " + why;
        out = {};
    }
    return ok;
}

// --- Modules -----------------------------------------------------------------------

const DialogTemplate* ResourceModule::findDialog(int id) const {
    // The parser rejects duplicate ids, so the first match is the only one. The pointer is good
    // only as long as the module exists.
    for (const auto& d : script_.dialogs)
        if (d.id == id) return &d;
    return nullptr;
}

const ImageResource* ResourceModule::findImage(int id, ImageKind kind) const {
    for (const auto& i : script_.images)
        if (i.id == id && i.kind == kind) return &i;
    return nullptr;
}

const std::string* ResourceModule::fileBytes(std::string_view file) const {
    // Names are compared exactly, case included, so the script and the file list must spell them
    // alike.
    for (const auto& [name, bytes] : files_)
        if (name == file) return &bytes;
    return nullptr;
}

namespace {

struct Registry {
    // Held by pointer, so a module keeps its address when the vector grows.
    std::vector<std::unique_ptr<ResourceModule>> modules;
    // When empty, all registered modules are searched in the order they were registered.
    std::vector<std::string> application;
    std::vector<std::string> scopes;  // innermost last
};

Registry& registry() {
    static Registry* r = new Registry;  // outlives every static that looks things up
    return *r;
}

}  // namespace

bool registerResourceModule(std::string_view name, std::string_view script,
                            const std::vector<std::pair<std::string, std::string>>& files, std::string* error) {
    // The module is built and checked in full before the registry is touched, so a failed call
    // leaves a module already registered under this name in place.
    auto module = std::make_unique<ResourceModule>();
    module->name_ = std::string(name);
    if (name.empty()) {
        if (error) *error = "a module needs a name";
        return false;
    }
    if (!parseResourceScript(script, module->script_, error)) return false;
    // Requires a file for every image now, so a missing one is reported at registration and not
    // when the image is first loaded.
    for (const auto& image : module->script_.images) {
        bool found = false;
        for (const auto& f : files) found = found || f.first == image.file;
        if (!found) {
            if (error) *error = "file \"" + image.file + "\" of image " + std::to_string(image.id) + " is missing";
            return false;
        }
    }
    module->files_ = files;
    Registry& r = registry();
    for (auto& m : r.modules) {
        if (m->name() == name) {
            // Replacing in place keeps the module's turn in the search order but destroys the old
            // module. Pointers to its dialogs, images or file bytes must not be held across this
            // call.
            m = std::move(module);
            return true;
        }
    }
    r.modules.push_back(std::move(module));
    return true;
}

const ResourceModule* findResourceModule(std::string_view name) {
    for (const auto& m : registry().modules)
        if (m->name() == name) return m.get();
    return nullptr;
}

void setApplicationModules(std::vector<std::string> names) { registry().application = std::move(names); }

// Scopes come first, the innermost leading, followed by the application list or, if that is empty,
// all registered modules. A repeated name keeps its earliest place: scopes A then B with
// application modules B and C give B, A, C.
std::vector<std::string> resourceSearchOrder() {
    Registry& r = registry();
    std::vector<std::string> order;
    auto add = [&order](const std::string& n) {
        if (std::find(order.begin(), order.end(), n) == order.end()) order.push_back(n);
    };
    for (auto it = r.scopes.rbegin(); it != r.scopes.rend(); ++it) add(*it);
    if (r.application.empty()) {
        for (const auto& m : r.modules) add(m->name());
    } else {
        for (const auto& n : r.application) add(n);
    }
    return order;
}

// The first match wins, so a module early in the order overrides the same id in later ones. When
// nothing is found, from is left unchanged.
const DialogTemplate* findDialogTemplate(int id, std::string* from) {
    for (const std::string& name : resourceSearchOrder()) {
        const ResourceModule* m = findResourceModule(name);
        // Scopes and the application list hold plain names, which need not belong to a registered
        // module.
        if (!m) continue;
        if (const DialogTemplate* d = m->findDialog(id)) {
            if (from) *from = name;
            return d;
        }
    }
    return nullptr;
}

namespace {

// The first module with this id and kind decides. If its bytes cannot be read, a line goes to
// stderr and the result is false, without trying later modules; an id found nowhere gives false
// silently. On success which points into the module's own script.
bool loadImage(int id, ImageKind kind, Bitmap& out, const ImageResource** which, std::string* from) {
    for (const std::string& name : resourceSearchOrder()) {
        const ResourceModule* m = findResourceModule(name);
        if (!m) continue;
        const ImageResource* image = m->findImage(id, kind);
        if (!image) continue;
        const std::string* bytes = m->fileBytes(image->file);
        std::string why;
        if (!bytes || !readBitmap(*bytes, out, &why)) {
            std::fprintf(stderr, "module %s, image %d (%s): %s\n", name.c_str(), id, image->file.c_str(),
                         why.c_str());
            return false;
        }
        if (which) *which = image;
        if (from) *from = name;
        return true;
    }
    return false;
}

}  // namespace

bool loadBitmapResource(int id, Bitmap& out, std::string* from) {
    return loadImage(id, ImageKind::bitmap, out, nullptr, from);
}

bool loadIconResource(int id, Icon& out, std::string* from) {
    // loadImage sets this whenever it returns true, so it can be used without a null test below.
    const ImageResource* image = nullptr;
    Bitmap bitmap;
    if (!loadImage(id, ImageKind::icon, bitmap, &image, from)) return false;
    // Without a TRANSPARENT colour in the script, the first pixel of the last row supplies it.
    Color transparent = image->hasTransparent ? image->transparent : bitmap.pixel(0, bitmap.height() - 1);
    // The mask has to be made before bitmap is moved from on the next line.
    out.mask = makeMask(bitmap, transparent);
    out.image = std::move(bitmap);
    return true;
}

ResourceScope::ResourceScope(std::string module) { registry().scopes.push_back(std::move(module)); }

ResourceScope::~ResourceScope() {
    // Removes the last entry, whichever scope added it, so scopes must end in the reverse of the
    // order they began, as local variables do.
    if (!registry().scopes.empty()) registry().scopes.pop_back();
}

void DialogTemplate::addControl(int controlId, const char* className, std::string text, Rect box,
                                uint64_t controlStyle) {
    ControlTemplate c;
    c.id = controlId;
    c.className = className;
    c.text = std::move(text);
    // The right and bottom of box are taken as width and height, not edges: {10, 20, 50, 14}
    // becomes a box at 10, 20 that is 50 wide and 14 high.
    c.rect = Rect::fromSize(box.left, box.top, box.right, box.bottom);
    c.style = style::visible | controlStyle;
    controls.push_back(std::move(c));
}

}  // namespace ui
