// Message boxes, file dialogs and pop-up menus as windows of their own.
//
// Sections: filters and patterns; message-box icons and texts; message box;
// file dialog; pop-up menu; the handler.
#include "ui/windowed_dialogs.h"

#include "platform/files/files.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "io.h"
#include "ui/desktop.h"
#include "ui/paint.h"

namespace ui {

// --- Filters and patterns ---------------------------------------------------------

namespace {
// A filter text above this size is refused outright; the two limits below cut the surplus off
// without an error.
constexpr size_t kMaxFilterBytes = 64 * 1024;
constexpr size_t kMaxFilters = 64;
constexpr size_t kMaxPatterns = 64;

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}
}  // namespace

// Splits at the bars, then reads the parts in pairs of description and patterns.
// "Text|*.txt;*.log|All|*.*||" gives two filters, the first with two patterns, and stops at the
// empty description. An empty text is a success with no filters; false is returned only for a text
// over the size limit.
bool parseFileFilter(std::string_view filter, std::vector<FileFilter>& out) {
    out.clear();
    if (filter.size() > kMaxFilterBytes) return false;
    std::vector<std::string_view> parts;
    size_t at = 0;
    while (at <= filter.size()) {
        size_t bar = filter.find('|', at);
        if (bar == std::string_view::npos) bar = filter.size();
        parts.push_back(filter.substr(at, bar - at));
        at = bar + 1;
    }
    // A last description without a pattern part has no partner and is dropped.
    for (size_t i = 0; i + 1 < parts.size() && out.size() < kMaxFilters; i += 2) {
        std::string_view description = trimmed(parts[i]);
        if (description.empty()) break;  // "||" ends the list
        FileFilter f;
        f.description = std::string(description);
        std::string_view patterns = parts[i + 1];
        size_t p = 0;
        while (p <= patterns.size() && f.patterns.size() < kMaxPatterns) {
            size_t semi = patterns.find(';', p);
            if (semi == std::string_view::npos) semi = patterns.size();
            std::string_view one = trimmed(patterns.substr(p, semi - p));
            if (!one.empty()) f.patterns.emplace_back(one);
            p = semi + 1;
        }
        // A filter left without patterns is skipped, and the ones after it move up one place in
        // the numbering.
        if (!f.patterns.empty()) out.push_back(std::move(f));
    }
    return true;
}

bool matchesFilePattern(std::string_view name, std::string_view pattern) {
    return files::matchesPattern(name, pattern);
}

// --- Message-box icons and texts -----------------------------------------------------

Icon messageBoxIcon(MessageBoxIcon kind) {
    // Draws the picture in code at 32 by 32 pixels on the dialog's background colour, since the
    // finished icon is opaque. For `none` the icon stays null.
    Icon icon;
    if (kind == MessageBoxIcon::none) return icon;
    DeviceContext dc({32, 32});
    dc.fillRect({0, 0, 32, 32}, dialogBackground());
    Font mark = Font{"Arial", -22, 700, false};
    switch (kind) {
    case MessageBoxIcon::error: {
        // The second ellipse is one pixel smaller on each side, so the darker first one remains as
        // a rim.
        dc.fillEllipse({1, 1, 31, 31}, Color::fromRgb(0x800000));
        dc.fillEllipse({2, 2, 30, 30}, Color::fromRgb(0xFF0000));
        // The white cross is made of two slanted bars, each a thin four-cornered polygon.
        const Point a[] = {{9, 11}, {11, 9}, {23, 21}, {21, 23}};
        const Point b[] = {{21, 9}, {23, 11}, {11, 23}, {9, 21}};
        dc.fillPolygon(a, 4, Color::fromRgb(0xFFFFFF));
        dc.fillPolygon(b, 4, Color::fromRgb(0xFFFFFF));
        break;
    }
    case MessageBoxIcon::warning: {
        const Point outline[] = {{16, 1}, {31, 29}, {1, 29}};
        const Point inside[] = {{16, 4}, {28, 27}, {4, 27}};
        dc.fillPolygon(outline, 3, Color::fromRgb(0x000000));
        dc.fillPolygon(inside, 3, Color::fromRgb(0xFFFF00));
        dc.drawText({0, 9, 32, 29}, "!", mark, Color::fromRgb(0x000000), TextAlign::center);
        break;
    }
    case MessageBoxIcon::question:
    case MessageBoxIcon::information: {
        dc.fillEllipse({1, 1, 31, 31}, Color::fromRgb(0x000080));
        dc.fillEllipse({2, 2, 30, 30}, Color::fromRgb(0xFFFFFF));
        dc.drawText({0, 2, 32, 30}, kind == MessageBoxIcon::question ? "?" : "i", mark,
                    Color::fromRgb(0x0000FF), TextAlign::center);
        break;
    }
    case MessageBoxIcon::none: break;
    }
    icon.image = dc.toBitmap();
    icon.mask = makeMask(icon.image, Color::fromArgb(0x01020304));  // nothing is transparent
    return icon;
}

std::string messageBoxButtonText(int buttonId) {
    switch (buttonId) {
    case id::ok: return "OK";
    case id::cancel: return "Cancel";
    case id::abort: return "&Abort";
    case id::retry: return "&Retry";
    case id::ignore: return "&Ignore";
    case id::yes: return "&Yes";
    case id::no: return "&No";
    default: return "?";
    }
}

// --- Message box ------------------------------------------------------------------------

namespace {
constexpr int kIconId = 20;
constexpr int kTextId = 21;
// Text wider than this many pixels is wrapped instead of widening the box further.
constexpr int kMaxTextWidth = 380;

// Places a top-level window in the middle of its owner, or of the screen,
// and keeps it on the screen.
void centre(Window& w, Window* owner) {
    Size screen = desktop().screenSize();
    // The owner may be a control; the window is centred over the whole top-level window around it.
    Rect around = owner && owner->isLive() ? owner->topLevel()->windowRect() : Rect{0, 0, screen.width, screen.height};
    Rect r = w.rect();
    int x = around.left + (around.width() - r.width()) / 2;
    int y = around.top + (around.height() - r.height()) / 2;
    // On a screen 800 wide, an owner at 700 with width 200 and a box of 300 give 650, which is
    // pulled back to 500. A window larger than the screen starts at 0, so its title bar stays in
    // reach.
    x = std::clamp(x, 0, std::max(0, screen.width - r.width()));
    y = std::clamp(y, 0, std::max(0, screen.height - r.height()));
    w.moveTo({x, y});
}

// The widest line of a text, in pixels.
int widestLine(std::string_view text, const Font& font) {
    int widest = 0;
    size_t at = 0;
    while (at <= text.size()) {
        size_t nl = text.find('\n', at);
        if (nl == std::string_view::npos) nl = text.size();
        widest = std::max(widest, textExtent(font, text.substr(at, nl - at)).width);
        at = nl + 1;
    }
    return widest;
}
}  // namespace

MessageBoxWindow::MessageBoxWindow(MessageBoxRequest request) : request_(std::move(request)) {}

// Names the controls and their styles; onInitDialog() replaces these rectangles and the box's
// size. The icon control is left out when there is no icon, and the layout tests for it by looking
// up its id.
DialogTemplate MessageBoxWindow::makeTemplate() const {
    DialogTemplate t;
    t.caption = request_.caption.empty() ? std::string("Message") : request_.caption;
    t.rect = {0, 0, 180, 80};
    t.style = style::caption | style::sysMenu | style::visible;
    ControlTemplate icon;
    icon.id = kIconId;
    icon.className = "Static";
    icon.rect = {7, 7, 21, 20};
    icon.style = style::visible | style::stat::icon;
    if (request_.icon != MessageBoxIcon::none) t.controls.push_back(icon);
    ControlTemplate text;
    text.id = kTextId;
    text.className = "Static";
    text.text = request_.text;
    text.rect = {35, 7, 130, 20};
    text.style = style::visible | style::stat::left;
    t.controls.push_back(text);
    bool first = true;
    for (int b : request_.buttonIds()) {
        ControlTemplate button;
        button.id = b;
        button.className = "Button";
        button.text = messageBoxButtonText(b);
        button.rect = {0, 50, 50, 14};
        // Only the first button starts a group, so the buttons form a single one. The default
        // style follows the request's default answer.
        button.style = style::visible | style::tabStop | (first ? style::group : 0) |
                       (b == request_.defaultResult() ? style::button::defPushButton : style::button::pushButton);
        first = false;
        t.controls.push_back(button);
    }
    return t;
}

int MessageBoxWindow::run() { return doModal(makeTemplate(), request_.owner); }

// Lays the box out from the top down: icon, text beside it, then a centred row of buttons. The
// text fixes the width and height it needs, and the window's size follows from these.
bool MessageBoxWindow::onInitDialog() {
    // Laid out in pixels from the text: the template only names the parts.
    constexpr int margin = 11;
    // The button size is given in dialog units and converted to pixels, so it follows the dialog's
    // font.
    Rect button = mapDialogRect({0, 0, 50, 14});
    auto* icon = dynamic_cast<Static*>(item(kIconId));
    int textLeft = margin;
    if (icon) {
        icon->setIcon(messageBoxIcon(request_.icon));
        icon->setRect(Rect::fromSize(margin, margin, 32, 32));
        textLeft = margin + 32 + 12;
    }
    // Two spare pixels are added to the widest line, and the result is kept between 40 and 380;
    // longer lines wrap, which the height below takes into account.
    int textWidth = std::clamp(widestLine(request_.text, font()) + 2, 40, kMaxTextWidth);
    int textHeight = std::max(textExtent(font(), "X").height,
                              DeviceContext::wrappedTextHeight(request_.text, font(), textWidth));
    // Text lower than the icon is centred against it: 16 pixels of text beside the 32-pixel icon
    // start 8 pixels lower. Taller text starts level with the icon.
    int textTop = margin + (icon ? std::max(0, (32 - textHeight) / 2) : 0);
    if (Window* text = item(kTextId)) text->setRect(Rect::fromSize(textLeft, textTop, textWidth, textHeight));
    std::vector<int> ids = request_.buttonIds();
    int gap = 6;
    // Three buttons of 75 pixels take 3 * 75 + 2 * 6 = 237, so the client area must be at least
    // 259 wide with its margins.
    int buttonsWidth = int(ids.size()) * button.width() + int(ids.size() - 1) * gap;
    int clientWidth = std::max({textLeft + textWidth + margin, buttonsWidth + 2 * margin, 160});
    int contentBottom = std::max(textTop + textHeight, icon ? margin + 32 : 0);
    int buttonTop = contentBottom + margin + 4;
    int x = (clientWidth - buttonsWidth) / 2;
    for (int b : ids) {
        if (Window* w = item(b)) w->setRect(Rect::fromSize(x, buttonTop, button.width(), button.height()));
        x += button.width() + gap;
    }
    Rect in = nonClientInsets();
    // resize() takes the outer size, so the frame and title bar are added to the client size.
    resize({clientWidth + in.left + in.right, buttonTop + button.height() + margin + in.top + in.bottom});
    // Must follow the resize, since centring uses the window's current size.
    centre(*this, request_.owner);
    setDefaultId(request_.defaultResult());
    if (Window* def = item(request_.defaultResult())) gotoItem(def);
    return false;
}

void MessageBoxWindow::onCancel() {
    // Escape and the close box answer Cancel where there is one, and OK in a
    // box that only has OK; the other boxes must be answered with a button.
    if (request_.offers(id::cancel)) endDialog(id::cancel);
    else if (request_.buttons == MessageBoxButtons::ok) endDialog(id::ok);
}

// A click on an offered button ends the box with that button's id. Cancel and everything else go
// to the base class.
void MessageBoxWindow::onCommand(int id, int code, Window* source) {
    if (code == notify::buttonClicked && id != id::cancel && request_.offers(id)) {
        endDialog(id);
        return;
    }
    Dialog::onCommand(id, code, source);
}

// --- File dialog ------------------------------------------------------------------------------

namespace fs = std::filesystem;

// The request is held by reference and receives the result, so it must outlive the dialog.
FileDialogWindow::FileDialogWindow(FileDialogRequest& request) : request_(request) {
    parseFileFilter(request_.filter, filters_);
    // Guarantees at least one filter; fill() and the type list index filters_ without checking for
    // an empty one.
    if (filters_.empty()) filters_.push_back({"All files (*.*)", {"*.*"}});
}

DialogTemplate FileDialogWindow::makeTemplate() const {
    bool save = request_.mode == FileDialogMode::save;
    DialogTemplate t;
    t.caption = !request_.title.empty() ? request_.title : save ? "Save As" : "Open";
    t.rect = {0, 0, 280, 166};
    t.style = style::caption | style::sysMenu;
    auto add = [&t](int id, const char* cls, std::string text, Rect r, uint64_t st) {
        t.addControl(id, cls, std::move(text), r, st);
    };
    add(-1, "Static", save ? "Save &in:" : "Look &in:", {7, 8, 42, 8}, 0);
    add(kFolderText, "Static", "", {50, 6, 223, 12}, style::stat::sunken | style::stat::centerImage);
    add(kList, "ListBox", "", {7, 22, 266, 96}, style::tabStop | style::vscroll);
    add(-1, "Static", "File &name:", {7, 126, 50, 8}, 0);
    add(kName, "Edit", "", {60, 124, 150, 12}, style::tabStop | style::edit::autoHScroll);
    add(-1, "Static", "Files of &type:", {7, 145, 50, 8}, 0);
    add(kTypes, "ComboBox", "", {60, 143, 150, 80}, style::tabStop | style::combo::dropDownList);
    add(id::ok, "Button", save ? "&Save" : "&Open", {218, 123, 55, 14}, style::tabStop | style::button::defPushButton);
    add(id::cancel, "Button", "Cancel", {218, 142, 55, 14}, style::tabStop);
    return t;
}

bool FileDialogWindow::run() { return doModal(makeTemplate(), request_.owner) == id::ok; }

// native_ holds the folder as the platform's file system spells it; this gives the form with
// backslashes that the dialog shows and its callers receive.
std::string FileDialogWindow::folder() const { return detail::systemPathOf(native_); }

namespace {
// The last part of a native path as the system names it: the file layer
// alone turns native names into Windows-1252 ones.
std::string systemNameOf(const fs::path& native) {
    // The whole path is converted first and cut afterwards, so the last part is found by the
    // backslash of the converted form.
    std::string system = detail::systemPathOf(native.string());
    size_t cut = system.find_last_of('\\');
    return cut == std::string::npos ? system : system.substr(cut + 1);
}
}  // namespace

// Builds the path of an entry in the shown folder. The parent entry is resolved on the native
// path; other names are joined in system form and then converted.
std::string FileDialogWindow::nativeChild(std::string_view name) const {
    if (name == "..") return fs::path(native_).parent_path().string();
    std::string system = folder();
    // A root folder already ends in a backslash and must not get a second one.
    if (system.empty() || system.back() != '\\') system += '\\';
    return detail::nativePathOf(system + std::string(name));
}

// Changes nothing and returns false if the folder does not exist, so the previous listing stays in
// place.
bool FileDialogWindow::openFolder(std::string_view systemFolder) {
    std::string native = detail::nativePathOf(systemFolder);
    std::error_code ec;
    if (native.empty() || !fs::is_directory(native, ec)) return false;
    // Resolves links and ".." parts, so going up from the folder leads to its real parent. If that
    // fails, the path is used as it was given.
    fs::path p = fs::weakly_canonical(fs::path(native), ec);
    if (ec) p = fs::path(native);
    native_ = p.string();
    fill();
    return true;
}

// Reads the folder again and rebuilds entries_ and the list box together. Row n of the list must
// be entries_[n], because onOK() and onCommand() use the selected row as an index.
void FileDialogWindow::fill() {
    entries_.clear();
    std::vector<std::string> folders, found;
    // filterIndex counts from 1. With three filters, 0 is taken as the first and 9 as the third.
    const FileFilter& filter = filters_[size_t(std::clamp(request_.filterIndex - 1, 0, int(filters_.size()) - 1))];
    std::error_code ec;
    // A folder of many thousand entries still opens: the list stops at a limit.
    constexpr size_t kMaxEntries = 5000;
    // Errors end the loop instead of throwing, and what was read so far is still shown. The limit
    // counts only entries taken into the lists, not those filtered out.
    for (fs::directory_iterator it(native_, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end && folders.size() + found.size() < kMaxEntries; it.increment(ec)) {
        std::string name = systemNameOf(it->path());
        // Names that begin with a dot are not listed, nor are names that convert to nothing.
        if (name.empty() || name[0] == '.') continue;
        std::error_code typeError;
        if (it->is_directory(typeError)) {
            folders.push_back(name);
            continue;
        }
        // Patterns apply to files only; folders were taken above, so one can still move through
        // the tree.
        for (const std::string& pattern : filter.patterns)
            if (matchesFilePattern(name, pattern)) {
                found.push_back(name);
                // A file that matches two patterns is listed once.
                break;
            }
    }
    auto byName = [](const std::string& a, const std::string& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            // std::tolower is undefined for negative values, which letters above 127 would be
            // where char is signed; hence the casts.
            return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
        });
    };
    std::sort(folders.begin(), folders.end(), byName);
    std::sort(found.begin(), found.end(), byName);
    // The parent of a root is the root itself, so no ".." entry is offered there.
    if (fs::path(native_).has_parent_path() && fs::path(native_).parent_path() != fs::path(native_))
        entries_.push_back({"..", true});
    for (auto& f : folders) entries_.push_back({f, true});
    for (auto& f : found) entries_.push_back({f, false});
    if (auto* list = dynamic_cast<ListBox*>(item(kList))) {
        list->resetContent();
        // The brackets exist only in the list box; entries_ keeps the bare name that paths are
        // built from.
        for (auto& [name, isFolder] : entries_) list->addString(isFolder ? "[" + name + "]" : name);
    }
    setItemText(kFolderText, folder());
}

// Fills the type list, opens the starting folder and puts the proposed name in the edit field,
// which gets the focus.
bool FileDialogWindow::onInitDialog() {
    centre(*this, request_.owner);
    if (auto* types = dynamic_cast<ComboBox*>(item(kTypes))) {
        for (const FileFilter& f : filters_) types->addString(f.description);
        types->setCurSel(std::clamp(request_.filterIndex - 1, 0, int(filters_.size()) - 1));
    }
    std::string start = request_.initialFolder;
    std::string name = request_.fileName;
    // A proposed name with a folder in it opens that folder.
    std::string nativeName = detail::nativePathOf(name);
    std::error_code ec;
    // Only an absolute name changes the starting folder; a relative one goes into the name field
    // as it stands.
    if (!nativeName.empty() && fs::path(nativeName).has_parent_path() && fs::path(nativeName).is_absolute()) {
        start = detail::systemPathOf(fs::path(nativeName).parent_path().string());
        name = systemNameOf(nativeName);
    }
    // A missing or unknown folder falls back to the process's current directory, so the list has
    // something to show.
    if (start.empty() || !openFolder(start)) {
        std::string cwd = fs::current_path(ec).string();
        openFolder(detail::systemPathOf(cwd));
    }
    setItemText(kName, name);
    if (Window* edit = item(kName)) gotoItem(edit);
    return false;
}

// Takes the name field as the answer. A folder is opened instead and the dialog stays up; a file
// gets its default extension, passes the checks for the mode, and only then ends the dialog.
// Returns true only in that last case.
bool FileDialogWindow::accept() {
    std::string name = itemText(kName);
    if (name.empty()) return false;
    std::string native = detail::nativePathOf(name);
    fs::path p = native.empty() ? fs::path(name) : fs::path(native);
    // A relative name is meant within the folder shown, not within the process's current
    // directory.
    if (!p.is_absolute()) p = fs::path(nativeChild(name));
    std::error_code ec;
    if (fs::is_directory(p, ec)) {
        openFolder(detail::systemPathOf(p.string()));
        setItemText(kName, "");
        return false;
    }
    std::string system = detail::systemPathOf(p.string());
    // With the default extension "txt", "report" becomes "report.txt" while "report.old" stays.
    // The path is rebuilt too, so that the existence test below looks at the final name.
    if (!request_.defaultExtension.empty() && !p.has_extension()) {
        system += "." + request_.defaultExtension;
        p = detail::nativePathOf(system);
    }
    bool exists = fs::is_regular_file(p, ec);
    if (request_.mode == FileDialogMode::open && request_.fileMustExist && !exists) {
        messageBox(this, systemNameOf(p) + "\nFile not found.\nCheck the file name and try again.",
                   text(), MessageBoxButtons::ok, MessageBoxIcon::warning);
        return false;
    }
    // The tests run from left to right, so the question appears only when an existing file would
    // be overwritten. Any answer but Yes leaves the dialog open.
    if (request_.mode == FileDialogMode::save && request_.overwritePrompt && exists &&
        messageBox(this, systemNameOf(p) + " already exists.\nDo you want to replace it?", text(),
                   MessageBoxButtons::yesNo, MessageBoxIcon::warning, 1) != id::yes)
        return false;
    // The file name is written back only after all checks, so a cancelled dialog leaves the
    // caller's name alone. The filter index may have changed earlier, when another type was
    // picked.
    request_.fileName = system;
    if (auto* types = dynamic_cast<ComboBox*>(item(kTypes))) request_.filterIndex = types->curSel() + 1;
    endDialog(id::ok);
    return true;
}

void FileDialogWindow::onOK() {
    auto* list = dynamic_cast<ListBox*>(item(kList));
    // Enter on a folder in the list opens it.
    if (list && list->hasFocus() && list->curSel() >= 0 && size_t(list->curSel()) < entries_.size() &&
        entries_[size_t(list->curSel())].second) {
        const std::string& n = entries_[size_t(list->curSel())].first;
        openFolder(detail::systemPathOf(nativeChild(n)));
        return;
    }
    accept();
}

void FileDialogWindow::onCommand(int id, int code, Window* source) {
    auto* list = dynamic_cast<ListBox*>(item(kList));
    if (id == kList && list && list->curSel() >= 0 && size_t(list->curSel()) < entries_.size()) {
        const auto& [name, isFolder] = entries_[size_t(list->curSel())];
        // Selecting a folder leaves a typed name in place.
        if (code == notify::listSelChange && !isFolder) setItemText(kName, name);
        if (code == notify::listDoubleClick) {
            if (isFolder) {
                // The path is complete before openFolder() refills entries_. `name` refers into
                // that vector and must not be used after this call.
                openFolder(detail::systemPathOf(nativeChild(name)));
            } else {
                // Accepts what the name field holds, which the selection change has set to this
                // file.
                accept();
            }
        }
        return;
    }
    if (id == kTypes && code == notify::comboSelChange) {
        // Must be stored before fill(), which picks its patterns by this index.
        if (auto* types = dynamic_cast<ComboBox*>(item(kTypes))) request_.filterIndex = types->curSel() + 1;
        fill();
        return;
    }
    Dialog::onCommand(id, code, source);
}

// --- Pop-up menu ------------------------------------------------------------------------------------

namespace {
// The menu whose loop is running, or null. run() saves the previous value and puts it back, so
// menus can nest.
PopupMenuWindow* runningMenu = nullptr;
}  // namespace

PopupMenuWindow::PopupMenuWindow(const PopupMenu& menu) : Window("PopupMenu"), menu_(menu) {}

// Adds a margin above and below the rows. itemAt() walks the same row heights from the same
// margin, so a change here must be made there too. The width is at least 100 pixels.
Size PopupMenuWindow::measure(const PopupMenu& menu, const Font& font) {
    int width = 0, height = 2 * kMargin;
    for (const PopupMenu::Item& i : menu.items()) {
        if (i.isSeparator()) {
            height += PopupMenu::separatorHeight();
            continue;
        }
        height += PopupMenu::itemHeight(font);
        width = std::max(width, textExtent(font, i.text).width);
    }
    return {std::max(100, width + kTextLeft + 24), height};
}

PopupMenuWindow* PopupMenuWindow::current() { return runningMenu; }

// Returns the index of the item under a client point, or -1 outside the menu, in its margins and
// on a separator.
int PopupMenuWindow::itemAt(Point p) const {
    if (!clientRect().contains(p)) return -1;
    int h = PopupMenu::itemHeight(font());
    int y = kMargin;
    const auto& items = menu_.items();
    for (size_t i = 0; i < items.size(); ++i) {
        int step = items[i].isSeparator() ? PopupMenu::separatorHeight() : h;
        if (p.y >= y && p.y < y + step) return items[i].isSeparator() ? -1 : int(i);
        y += step;
    }
    return -1;
}

// Only records the answer; the modal loop in run() sees done_ and ends. An id of 0 means that
// nothing was chosen.
void PopupMenuWindow::finish(int id) {
    done_ = true;
    chosen_ = id;
}

void PopupMenuWindow::onMouseMove(Point p, Modifiers) {
    int i = itemAt(p);
    // Off the items, the last highlighted one stays, so the arrow keys go on from there.
    if (i >= 0) hot_ = i;
}

// The menu holds the mouse capture, so a press outside arrives here and closes it. A press inside
// does nothing: the choice is made on release.
void PopupMenuWindow::onMouseDown(MouseButton, Point p, Modifiers) {
    if (!clientRect().contains(p)) finish(0);
}

void PopupMenuWindow::onMouseUp(MouseButton, Point p, Modifiers) {
    int i = itemAt(p);
    if (i < 0) return;
    const PopupMenu::Item& item = menu_.items()[size_t(i)];
    // Releasing on a disabled item keeps the menu open.
    if (item.state != MenuItemState::disabled) finish(item.id);
}

bool PopupMenuWindow::menuKey(Key key) {
    const auto& items = menu_.items();
    int n = int(items.size());
    auto step = [&](int dir) {
        for (int k = 1; k <= n; ++k) {
            // Adding 2n keeps the value positive before the modulo. With three items and none
            // highlighted, down gives (-1 + 1 + 6) % 3 = 0, the first, and up gives (0 - 1 + 6) %
            // 3 = 2, the last. From item 2, down wraps round to 0.
            int i = ((hot_ < 0 ? (dir > 0 ? -1 : 0) : hot_) + dir * k + n * 2) % n;
            // Separators are passed over, but disabled items can be highlighted. In a menu of
            // separators alone, the highlight does not change.
            if (!items[size_t(i)].isSeparator()) {
                hot_ = i;
                return;
            }
        }
    };
    switch (key) {
    case Key::up: step(-1); return true;
    case Key::down: step(1); return true;
    case Key::escape: finish(0); return true;
    case Key::enter:
        if (hot_ >= 0 && items[size_t(hot_)].state != MenuItemState::disabled) finish(items[size_t(hot_)].id);
        return true;
    default: return true;  // the menu has the keyboard while it is open
    }
}

// Claims key-up and character messages as well, so the rest of a key press handled by the menu
// does not reach another window.
bool PopupMenuWindow::popupKey(const Message& m) {
    if (m.code == msg::keyDown) menuKey(Key(int(m.wParam)));
    return m.code == msg::keyDown || m.code == msg::keyUp || m.code == msg::character;
}

// Shows the menu and blocks until an item is chosen, the menu is dismissed or its window is
// destroyed. An empty menu or a failed create() returns 0 at once.
int PopupMenuWindow::run(Window* owner, Point screen) {
    if (menu_.items().empty()) return 0;
    Font f = owner ? owner->font() : Font{};
    Size s = measure(menu_, f);
    Size screenSize = desktop().screenSize();
    int x = std::clamp(screen.x, 0, std::max(0, screenSize.width - s.width));
    // Without room below the point the menu opens upwards: on a screen 600 high, a menu of 120 at
    // 550 would end at 670, so it starts at 430.
    int y = screen.y + s.height > screenSize.height ? std::max(0, screen.y - s.height) : screen.y;
    if (!create(owner, 0, "", Rect::fromSize(x, y, s.width, s.height), style::popup | style::visible)) return 0;
    setFont(f);
    PopupMenuWindow* outer = runningMenu;
    runningMenu = this;
    // Handles, not pointers, are kept across the loop, because handlers running in it may destroy
    // this window or the one that held the capture.
    WindowHandle self = handle();
    WindowHandle oldCapture = desktop().capture() ? desktop().capture()->handle() : WindowHandle{};
    desktop().setCapture(this);
    desktop().runModalLoop(*this, [this, self] { return !self.isWindow() || done_; }, [this] { finish(0); });
    runningMenu = outer;
    if (self.isWindow()) {
        // The capture is given back only if this menu still holds it. If the earlier holder is
        // gone, its handle yields null and the capture is cleared.
        if (desktop().capture() == this) desktop().setCapture(oldCapture.get());
        destroy();
    }
    return chosen_;
}

// --- The handler ---------------------------------------------------------------------------------------

int WindowedDialogs::messageBox(const MessageBoxRequest& request) {
    MessageBoxWindow box(request);
    int result = box.run();
    // An answer the box did not offer, as when it ended without a button, becomes the default one,
    // so callers need not handle other ids.
    return request.offers(result) ? result : request.defaultResult();
}

bool WindowedDialogs::fileDialog(FileDialogRequest& request) {
    FileDialogWindow dialog(request);
    return dialog.run();
}

int WindowedDialogs::popupMenu(const PopupMenu& menu, Window* owner, Point screen) {
    PopupMenuWindow window(menu);
    return window.run(owner, screen);
}

}  // namespace ui
