// The grid control: layout, painting of the cells in view, mouse and keys.
#include "spread/control.h"

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

#include "ui/controls.h"
#include "ui/desktop.h"
#include "ui/font.h"

namespace spread {

namespace {

// The grid knows only bold or not bold, so the weight takes one of two values, 700 or 400. Name
// and height pass through unchanged.
ui::Font toUi(const Font& f) { return ui::Font{f.name, f.height, f.bold ? 700 : 400, false}; }

// Grid colours are 0x00BBGGRR; 0x80000000 + n names system colour n.
ui::Color toUi(std::uint32_t c) {
    // The top bit marks a system colour and only the low byte then picks it: 0x80000005 gives the
    // window colour. A number without a case of its own falls back to the window text colour.
    if (c & 0x80000000u) {
        switch (c & 0xFF) {
            case 5: return ui::systemColor(ui::SystemColor::window);
            case 13: return ui::systemColor(ui::SystemColor::highlight);
            case 14: return ui::systemColor(ui::SystemColor::highlightText);
            case 15: return ui::systemColor(ui::SystemColor::buttonFace);
            case 16: return ui::systemColor(ui::SystemColor::buttonShadow);
            case 17: return ui::systemColor(ui::SystemColor::grayText);
            case 18: return ui::systemColor(ui::SystemColor::buttonText);
            default: return ui::systemColor(ui::SystemColor::windowText);
        }
    }
    // A plain colour is taken apart from the lowest byte up, so 0x00FF8040 gives the parts 0x40,
    // 0x80, 0xFF. Alpha is fixed at 255, as grid colours carry none.
    return ui::Color{std::uint8_t(c & 0xFF), std::uint8_t((c >> 8) & 0xFF), std::uint8_t((c >> 16) & 0xFF), 255};
}

const ui::Color kGridLine = ui::Color::fromRgb(0xC8C8C8);

}  // namespace

namespace {

// Pixel size of a cell text in the window layer's fonts: the widest line,
// and the lines' heights added.
void measureWithFonts(const Font& f, std::string_view text, int& w, int& h) {
    // Texts come in runs of one font: the last one's metrics are kept.
    static Font lastFont;
    static ui::Font font;
    static int lineHeight = -1;
    // A negative lineHeight means nothing is kept yet. The test is needed because the first font
    // asked for could equal the default-built lastFont, and its metrics would then never be
    // fetched.
    if (lineHeight < 0 || !(f == lastFont)) {
        lastFont = f;
        font = toUi(f);
        lineHeight = ui::fontMetrics(font).height;
    }
    w = 0;
    h = 0;
    std::size_t start = 0;
    // The text is cut at each newline and the loop ends after the piece that has none behind it.
    // An empty text therefore counts as one line, and "a\n" as two.
    for (;;) {
        std::size_t nl = text.find('\n', start);
        ui::Size s = ui::textExtent(font, text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start));
        w = std::max(w, s.width);
        // An empty line may have no height of its own, so each line counts at least the font's
        // line height. Otherwise blank lines inside a cell would be lost from the total.
        h += std::max(s.height, lineHeight);
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
}

// Fitting a column or a grid measures the same texts over and over (the
// same value down a column, every cell once for its column and once for its
// row), and a measurement lays the text out with the real font. Sizes are
// kept by (font, text), up to a bound, for all grid windows alike (a table
// shown again in a new window measures nothing again); long texts are
// measured every time.
class MeasureCache {
public:
    // The key is name, a zero byte, height, 'b' or 'n', then the text: bold Arial of height 12
    // with "Sum" gives "Arial", zero, "12bSum". The zero keeps a name that ends in digits apart
    // from the height, and the letter does the same between the height and a text that starts with
    // digits.
    void measure(const Font& f, std::string_view text, int& w, int& h) {
        if (text.size() > kLongest) return measureWithFonts(f, text, w, h);
        key_.assign(f.name);
        key_ += '\0';
        key_.append(std::to_string(f.height));
        key_ += f.bold ? 'b' : 'n';
        key_.append(text);
        if (auto it = sizes_.find(key_); it != sizes_.end()) {
            w = it->second.first;
            h = it->second.second;
            return;
        }
        measureWithFonts(f, text, w, h);
        // At the bound of 131072 entries the whole table is dropped and fills again from the texts
        // measured next. No order of use is kept, so a hit costs one lookup and nothing more.
        if (sizes_.size() >= kMostEntries) sizes_.clear();
        sizes_.emplace(key_, std::make_pair(w, h));
    }

private:
    static constexpr std::size_t kLongest = 256;
    static constexpr std::size_t kMostEntries = 1u << 17;
    std::unordered_map<std::string, std::pair<int, int>> sizes_;
    // Kept as a member so its buffer is reused from one lookup to the next. One cache serves the
    // grids together, so measuring has to stay on one thread.
    std::string key_;
};

}  // namespace

// The sheet does no drawing of its own, so the window lends it text measurement and listens for
// check boxes that switch. Both hooks are set here, before any content can be loaded.
GridWindow::GridWindow(std::string className) : ui::Window(std::move(className)) {
    // Never destroyed: grids of static objects may measure until the end.
    static auto& cache = *new MeasureCache;
    sheet_.setTextMeasure([](const Font& f, std::string_view text, int& w, int& h) { cache.measure(f, text, w, h); });
    sheet_.setCheckBoxObserver([this](int col, int row, bool checked) {
        // toggleCheckBox() raises userSwitch_ just before it writes the cell. The flag must be
        // read before it is cleared below, or a switch made by the user would be reported as the
        // program's.
        SwitchedBy by = userSwitch_ ? SwitchedBy::user : SwitchedBy::program;
        // What the handler itself switches is the program's doing.
        userSwitch_ = false;
        // The sheet can be filled while the window is not live. The overridable handler is left
        // out then, though the flag has been cleared all the same.
        if (isLive()) onCheckBoxSwitched(col, row, checked, by);
    });
}

// Headers do not count, as the search starts at row 1 and column 1. It stops at the first cell
// with data or a formula, so only a blank sheet is walked to its end.
bool GridWindow::showsContent() const {
    for (int row = 1; row <= sheet_.maxRows(); ++row)
        for (int col = 1; col <= sheet_.maxCols(); ++col)
            if (!sheet_.data(col, row).empty() || sheet_.hasFormula(col, row)) return true;
    return false;
}

// Tells a dialog which keys the grid wants for itself. Escape is claimed only while a cell is
// being edited, where it drops the edit, and Tab only when the sheet moves between cells with it;
// otherwise both stay with the dialog.
unsigned GridWindow::dialogKeys() const {
    unsigned keys = ui::wantArrows | ui::wantChars | ui::wantEnter;
    if (sheet_.editMode()) keys |= ui::wantEscape;
    if (sheet_.getBool(option::ProcessTab)) keys |= ui::wantTab;
    return keys;
}

// Notifications go through here so that a grid with neither parent nor owner stays silent.
void GridWindow::tell(int code) {
    if (parent() || owner()) notifyParent(code);
}

// ---- Layout ----------------------------------------------------------------------

int GridWindow::headerWidth() const {
    // A hidden header has width 0. Callers use that both as the start of the first column and as
    // the test for whether there is a header to hit or paint.
    return sheet_.getBool(option::RowHeaders) ? sheet_.colWidthInPixels(kHeader) : 0;
}

int GridWindow::headerHeight() const {
    return sheet_.getBool(option::ColHeaders) ? sheet_.rowHeightInPixels(kHeader) : 0;
}

int GridWindow::visibleRows() const {
    int h = clientRect().height() - headerHeight(), n = 0;
    // Counts a row as soon as its first pixel shows, so the last one may be cut off. With 80
    // pixels below the header and rows of 30, the rest goes 50, 20, -10 and the count is 3.
    for (int r = sheet_.topRow(); r <= sheet_.maxRows() && h > 0; ++r, ++n) h -= sheet_.rowHeightInPixels(r);
    return n;
}

int GridWindow::visibleCols() const {
    int w = clientRect().width() - headerWidth(), n = 0;
    for (int c = sheet_.leftCol(); c <= sheet_.maxCols() && w > 0; ++c, ++n) w -= sheet_.colWidthInPixels(c);
    return n;
}

// Turns a client point into a cell, with 0 for the header column or row. It returns false outside
// the client area and in the empty space past the last column or row; the outputs may have been
// written by then and must not be used.
bool GridWindow::cellAt(ui::Point p, int& col, int& row) const {
    ui::Rect client = clientRect();
    if (!client.contains(p)) return false;
    int hx = headerWidth(), hy = headerHeight();
    if (p.x < hx) col = 0;
    else {
        int x = hx;
        // -1 marks "no column found", since 0 already means the header.
        col = -1;
        for (int c = sheet_.leftCol(); c <= sheet_.maxCols() && x < client.right; ++c) {
            int w = sheet_.colWidthInPixels(c);
            // The right edge belongs to the next column. A column of width 0 can never be hit, as
            // the point is already known to lie at or past x.
            if (p.x < x + w) { col = c; break; }
            x += w;
        }
        if (col < 0) return false;
    }
    if (p.y < hy) row = 0;
    else {
        int y = hy;
        row = -1;
        for (int r = sheet_.topRow(); r <= sheet_.maxRows() && y < client.bottom; ++r) {
            int h = sheet_.rowHeightInPixels(r);
            if (p.y < y + h) { row = r; break; }
            y += h;
        }
        if (row < 0) return false;
    }
    return true;
}

// The reverse of cellAt(): the place of a cell in client coordinates, or an empty rectangle when
// its top left corner is scrolled away or lies past the client area. A hidden header has no
// rectangle either. The result may reach beyond the right or bottom edge.
ui::Rect GridWindow::cellRect(int col, int row) const {
    ui::Rect client = clientRect();
    auto xOf = [&](int c, int& x) {
        if (c == 0) { x = 0; return headerWidth() > 0; }
        if (c < sheet_.leftCol()) return false;
        x = headerWidth();
        // The walk starts at the first column in view and gives up at the right edge, so a far
        // column costs no more than the columns on screen.
        for (int k = sheet_.leftCol(); k < c; ++k) {
            x += sheet_.colWidthInPixels(k);
            if (x >= client.right) return false;
        }
        return x < client.right;
    };
    auto yOf = [&](int r, int& y) {
        if (r == 0) { y = 0; return headerHeight() > 0; }
        if (r < sheet_.topRow()) return false;
        y = headerHeight();
        for (int k = sheet_.topRow(); k < r; ++k) {
            y += sheet_.rowHeightInPixels(k);
            if (y >= client.bottom) return false;
        }
        return y < client.bottom;
    };
    if (col == kHeader) col = 0;
    if (row == kHeader) row = 0;
    int x = 0, y = 0;
    if (!xOf(col, x) || !yOf(row, y)) return {};
    int w = sheet_.colWidthInPixels(col), h = sheet_.rowHeightInPixels(row);
    Span sp;
    // Only the anchor, the top left cell of a span, gets the extent of the whole span. A covered
    // cell gets just its own size.
    if (sheet_.spanAt(col, row, sp) && sp.col == col && sp.row == row) {
        // The span's extent, counted only as far as the window reaches.
        for (int k = 1; k < sp.numCols && x + w < client.right; ++k) w += sheet_.colWidthInPixels(col + k);
        for (int k = 1; k < sp.numRows && y + h < client.bottom; ++k) h += sheet_.rowHeightInPixels(row + k);
    }
    return ui::Rect::fromSize(x, y, w, h);
}

// Scrolls as little as needed to bring a cell into view. Each direction is handled on its own, and
// an index outside the sheet leaves that direction as it is.
void GridWindow::showCell(int col, int row) {
    ui::Rect client = clientRect();
    if (row >= 1 && row <= sheet_.maxRows()) {
        int top = sheet_.topRow();
        if (row < top) top = row;
        else {
            int avail = client.height() - headerHeight(), used = 0, first = row;
            // Walks up from the wanted row to find the first row that can be on top with the
            // wanted one still whole. With 100 pixels and rows of 30, row 10 uses 30, 60, 90, then
            // 120, so first is 8.
            for (int r = row; r >= 1; --r) {
                used += sheet_.rowHeightInPixels(r);
                // The wanted row itself is accepted even when it is taller than the view; it then
                // becomes the top row.
                if (used > avail && r != row) break;
                first = r;
            }
            // A view that already starts at or below first shows the row whole, so taking the
            // larger value leaves it alone.
            top = std::max(top, first);
        }
        sheet_.setTopLeft(sheet_.leftCol(), top);
    }
    if (col >= 1 && col <= sheet_.maxCols()) {
        int left = sheet_.leftCol();
        if (col < left) left = col;
        else {
            int avail = client.width() - headerWidth(), used = 0, first = col;
            for (int c = col; c >= 1; --c) {
                used += sheet_.colWidthInPixels(c);
                if (used > avail && c != col) break;
                first = c;
            }
            left = std::max(left, first);
        }
        // The top row is read again because the step above may just have moved it.
        sheet_.setTopLeft(left, sheet_.topRow());
    }
}

// ---- Scroll bars ------------------------------------------------------------------

namespace {
constexpr int kBar = ui::ScrollBar::kThickness;
}  // namespace

// Which bars show. Shown only when needed, a bar comes when its rows (or
// columns) do not all fit; the count stops at the first pixel too many, so
// it costs what the rows in view cost, however many there are.
GridWindow::Bars GridWindow::bars() const {
    bool wantV = sheet_.getBool(option::VScrollBar), wantH = sheet_.getBool(option::HScrollBar);
    if (!sheet_.getBool(option::ScrollBarsWhenNeeded)) return {wantV, wantH};
    // The insets of the base class are needed here. This class's own nonClientInsets() calls
    // bars(), so using it would recurse without end.
    ui::Rect in = ui::Window::nonClientInsets();
    int w = rect().width() - in.left - in.right - headerWidth();
    int h = rect().height() - in.top - in.bottom - headerHeight();
    auto rowsFit = [&](int avail) {
        int used = 0;
        for (int r = 1; r <= sheet_.maxRows(); ++r)
            if ((used += sheet_.rowHeightInPixels(r)) > avail) return false;
        return true;
    };
    auto colsFit = [&](int avail) {
        int used = 0;
        for (int c = 1; c <= sheet_.maxCols(); ++c)
            if ((used += sheet_.colWidthInPixels(c)) > avail) return false;
        return true;
    };
    Bars b;
    b.vertical = wantV && !rowsFit(h);
    // A vertical bar takes width from the columns, so they are tested against what is left beside
    // it.
    b.horizontal = wantH && !colsFit(w - (b.vertical ? kBar : 0));
    // The horizontal bar takes height in turn, so rows that fitted before may not fit now: rows of
    // 95 pixels fit in 100, but not in 84 once a bar of 16 is there. No further pass is needed, as
    // both bars then show.
    if (b.horizontal && !b.vertical) b.vertical = wantV && !rowsFit(h - kBar);
    return b;
}

// Adds the bars to the window's frame, so the client area holds only headers and cells. The layout
// code can then use clientRect() without thinking of the bars.
ui::Rect GridWindow::nonClientInsets() const {
    ui::Rect in = ui::Window::nonClientInsets();
    Bars b = bars();
    if (b.vertical) in.right += kBar;
    if (b.horizontal) in.bottom += kBar;
    return in;
}

// Counts the whole rows that fit when the sheet is scrolled to its end, going up from the last
// row. With 100 pixels and rows of 30 that is 3. The result is at least 1, even when the last row
// is taller than the view.
int GridWindow::rowsAtEnd() const {
    int avail = clientRect().height() - headerHeight(), n = 0;
    for (int r = sheet_.maxRows(); r >= 1; --r, ++n)
        if ((avail -= sheet_.rowHeightInPixels(r)) < 0) break;
    return std::max(1, n);
}

int GridWindow::colsAtEnd() const {
    int avail = clientRect().width() - headerWidth(), n = 0;
    for (int c = sheet_.maxCols(); c >= 1; --c, ++n)
        if ((avail -= sheet_.colWidthInPixels(c)) < 0) break;
    return std::max(1, n);
}

// Places the bars from the present state of the sheet. It keeps no record of being out of date, so
// methods that read or use the bars call it first.
void GridWindow::layoutBars() const {
    Bars b = bars();
    ui::Rect c = clientRect();
    // The rectangles are in client coordinates, so the bars lie just outside the client area,
    // against its right and bottom edges. An empty rectangle stands for a bar that is not shown
    // and cannot be hit.
    vbar_.setRect(b.vertical ? ui::Rect{c.right, 0, c.right + kBar, c.bottom} : ui::Rect{});
    hbar_.setRect(b.horizontal ? ui::Rect{0, c.bottom, c.right, c.bottom + kBar} : ui::Rect{});
    int rows = sheet_.maxRows(), cols = sheet_.maxCols();
    // Bar positions count from 0 while rows and columns count from 1, hence the -1 here and the +1
    // wherever a position is turned back. The page is the number of rows that fit at the end,
    // capped at the number there are.
    vbar_.setRange(rows, std::min(rows, rowsAtEnd()), sheet_.topRow() - 1);
    hbar_.setRange(cols, std::min(cols, colsAtEnd()), sheet_.leftCol() - 1);
}

const ui::ScrollBar& GridWindow::verticalBar() const {
    layoutBars();
    return vbar_;
}

const ui::ScrollBar& GridWindow::horizontalBar() const {
    layoutBars();
    return hbar_;
}

// Keeps the view from scrolling past the end: with 100 rows of which 10 fit at the end, the top
// row can be at most 91. On a short sheet the limit is 1, so there is nothing to scroll.
void GridWindow::scrollTo(int leftCol, int topRow) {
    int lastTop = std::max(1, sheet_.maxRows() - rowsAtEnd() + 1);
    int lastLeft = std::max(1, sheet_.maxCols() - colsAtEnd() + 1);
    sheet_.setTopLeft(std::clamp(leftCol, 1, lastLeft), std::clamp(topRow, 1, lastTop));
}

// Brings the size the sheet was last told into line with the real client area. That area can
// change without a resize of the window, for instance when added rows make a bar appear.
void GridWindow::syncScrollBars() {
    // Handling the size message may lead back here. syncing_ stops that inner call, so the loop
    // below is the only one sending.
    if (syncing_ || !isLive()) return;
    syncing_ = true;
    // A relayout on the new size may make a bar come or go again; a few
    // rounds settle it.
    for (int round = 0; round < 4; ++round) {
        ui::Size now = clientRect().size();
        // onSize() stores the size it receives in toldClient_, so the loop ends once the last size
        // sent still holds after its own relayout.
        if (now == toldClient_) break;
        send(ui::msg::size, static_cast<std::uint64_t>(now.width), now.height);
    }
    syncing_ = false;
    // Rows may have gone or the view may have grown, so the present position is passed through the
    // limits of scrollTo() again. At the first row and column there is nothing to pull back.
    if (sheet_.topRow() > 1 || sheet_.leftCol() > 1) scrollTo(sheet_.leftCol(), sheet_.topRow());
}

void GridWindow::paintNonClient(ui::DeviceContext& dc) {
    syncScrollBars();
    layoutBars();
    if (vbar_.rect().isEmpty() && hbar_.rect().isEmpty()) return;
    ui::Rect in = ui::Window::nonClientInsets();
    dc.save();
    // The bar rectangles are relative to the client area, while this drawing starts at the
    // window's corner. The frame's insets make up the difference.
    dc.translate({in.left, in.top});
    ui::paintScrollBar(dc, vbar_, isEnabled());
    ui::paintScrollBar(dc, hbar_, isEnabled());
    if (!vbar_.rect().isEmpty() && !hbar_.rect().isEmpty())
        ui::paintScrollCorner(dc, {vbar_.rect().left, hbar_.rect().top, vbar_.rect().right, hbar_.rect().bottom});
    dc.restore();
}

// Arrows scroll a row or a column, the track a page, both again and again
// while held; the thumb follows the mouse until the button is released.
bool GridWindow::scrollBarPress(ui::Point p) {
    // The rectangles tested below must match the sheet as it is now, not as it was when last
    // painted.
    layoutBars();
    for (ui::ScrollBar* bar : {&vbar_, &hbar_}) {
        if (!bar->rect().contains(p)) continue;
        ui::ScrollBar::Action a = bar->press(p);
        // 1 means the vertical bar, 2 the horizontal one, and 0 that none is held. It has to be
        // set before applyBarAction(), which picks the bar by it.
        barHeld_ = bar == &vbar_ ? 1 : 2;
        // A press on the thumb scrolls nothing yet; onMouseMove() does that as the thumb is
        // dragged. Arrows and track act at once and start the repeat timer with its longer first
        // delay.
        if (a != ui::ScrollBar::Action::thumb && a != ui::ScrollBar::Action::none) {
            applyBarAction(a);
            setTimer(ui::ScrollBar::kRepeatTimerId, ui::ScrollBar::kRepeatDelayMs);
        }
        // With the capture the grid goes on receiving moves and the release when the pointer
        // leaves the window, so the drag can end properly.
        ui::desktop().setCapture(this);
        return true;
    }
    // The square where the bars meet does nothing.
    ui::Rect c = clientRect();
    // Saying true here keeps the caller from going on to treat the press as one on a cell.
    return p.x >= c.right || p.y >= c.bottom;
}

void GridWindow::applyBarAction(ui::ScrollBar::Action a) {
    layoutBars();
    bool vertical = barHeld_ == 1;
    ui::ScrollBar& bar = vertical ? vbar_ : hbar_;
    // A page is one less than the rows in view, so the last row, which may be cut off, is shown
    // again after the jump. With 10 in view the step is 9, and it never falls below 1.
    int page = vertical ? std::max(1, visibleRows() - 1) : std::max(1, visibleCols() - 1);
    int to = bar.stepped(a, 1, page) + 1;
    vertical ? scrollTo(sheet_.leftCol(), to) : scrollTo(to, sheet_.topRow());
}

void GridWindow::onTimer(int timerId) {
    if (timerId != ui::ScrollBar::kRepeatTimerId) return;
    // A tick can still arrive after the button is released. It ends the timer and scrolls nothing.
    if (!barHeld_) {
        killTimer(timerId);
        return;
    }
    layoutBars();
    ui::ScrollBar::Action a = (barHeld_ == 1 ? vbar_ : hbar_).repeatAction();
    // When there is nothing to repeat the tick scrolls nothing, but the timer goes on, so
    // scrolling can resume while the button stays down.
    if (a != ui::ScrollBar::Action::none) applyBarAction(a);
    // The press set the first delay; from here on the ticks follow at the repeat interval.
    setTimer(timerId, ui::ScrollBar::kRepeatMs);
}

// Ends a held scroll bar or a column drag, whichever is running, and does nothing when neither is.
// Mouse release, loss of focus and a double click on a border come through here.
void GridWindow::endMouseTracking() {
    if (barHeld_ == 0 && resizing_ < 0) return;
    if (barHeld_) killTimer(ui::ScrollBar::kRepeatTimerId);
    vbar_.release();
    hbar_.release();
    barHeld_ = 0;
    // -1 means no column is being sized, because 0 is a valid value: the border of the row header.
    // The state is cleared before the capture is given up, so a call coming back in returns at
    // once.
    resizing_ = -1;
    if (ui::desktop().capture() == this) ui::desktop().releaseCapture();
}

int64_t GridWindow::onMessage(const ui::Message& m) {
    if (m.code != ui::msg::mouseWheel) return 0;
    syncScrollBars();
    // A positive wheel value moves towards the start, three rows a step, or three columns with
    // Shift: a value of 1 at top row 10 gives row 7. scrollTo() keeps the result inside the sheet.
    if (m.modifiers.shift) scrollTo(sheet_.leftCol() - static_cast<int>(m.lParam) * 3, sheet_.topRow());
    else scrollTo(sheet_.leftCol(), sheet_.topRow() - static_cast<int>(m.lParam) * 3);
    return 1;
}

// ---- Column sizing ----------------------------------------------------------------

int GridWindow::columnBorderAt(ui::Point p) const {
    int hy = headerHeight();
    ui::Rect client = clientRect();
    // Borders can be taken only inside the column header. The result is the column left of the
    // border, 0 for the border of the row header, or -1 for none.
    if (hy <= 0 || p.y < 0 || p.y >= hy || p.x < 0 || p.x >= client.right) return -1;
    // The nearest border within a few pixels; of borders on the same spot
    // (a column of no width) the last, so the column can be widened again.
    constexpr int kGrip = 3;
    int best = -1, bestDistance = kGrip + 1;
    auto consider = [&](int col, int x) {
        int d = std::abs(p.x - x);
        if (d <= bestDistance) {
            best = col;
            bestDistance = d;
        }
    };
    int x = headerWidth();
    if (x > 0) consider(0, x);
    for (int c = sheet_.leftCol(); c <= sheet_.maxCols() && x <= client.right; ++c) {
        x += sheet_.colWidthInPixels(c);
        // Borders only move right from here, so none after this one can come within reach.
        if (x > p.x + kGrip) break;
        consider(c, x);
    }
    return best;
}

// Sets a column to the width of its widest text, the header cell in row 0 included. A column
// without any text is left as it was and gives false, rather than shrinking to nothing.
bool GridWindow::fitColumn(int col) {
    if (col == kHeader) col = 0;
    if (col < 0 || col > sheet_.maxCols()) return false;
    int widest = 0;
    for (int r = 0; r <= sheet_.maxRows(); ++r) {
        const CellType& type = sheet_.cellType(col, r);
        // Blank cells are passed over before the costly measurement. A cell without data still
        // counts when its type brings a text, such as a button caption.
        bool hasText = !sheet_.data(col, r).empty() || sheet_.hasFormula(col, r) || !type.text.empty();
        if (!hasText) continue;
        double w = 0, h = 0;
        if (sheet_.maxTextCellSize(col, r, w, h)) widest = std::max(widest, Sheet::colUnitsToPixels(w));
    }
    if (widest <= 0) return false;
    sheet_.setColWidthInPixels(col, widest);
    return true;
}

// ---- Painting --------------------------------------------------------------------------

bool GridWindow::onEraseBackground(ui::DeviceContext& dc) {
    // Fills the whole client area. Where the sheet ends before the window does, this colour is
    // what stays visible.
    dc.fillRect(clientRect(), toUi(sheet_.grayAreaColor().back));
    return true;
}

void GridWindow::onPaint(ui::DeviceContext& dc) {
    // Counts the paintCell() calls of one paint, so it starts again from 0 each time, also when
    // redraw is off.
    paintedCells_ = 0;
    // While redraw is off the window keeps its background; the owner is
    // changing many settings and paints once at the end.
    if (!sheet_.getBool(option::Redraw)) return;
    ui::Rect client = clientRect();
    int hx = headerWidth(), hy = headerHeight();
    // These two helpers hand each row or column in view to a function with its position and size.
    // The passes below share them, so headers and cells always line up.
    auto rowsInView = [&](auto f) {
        int y = hy;
        for (int r = sheet_.topRow(); r <= sheet_.maxRows() && y < client.bottom; ++r) {
            int h = sheet_.rowHeightInPixels(r);
            f(r, y, h);
            y += h;
        }
    };
    auto colsInView = [&](auto f) {
        int x = hx;
        for (int c = sheet_.leftCol(); c <= sheet_.maxCols() && x < client.right; ++c) {
            int w = sheet_.colWidthInPixels(c);
            f(c, x, w);
            x += w;
        }
    };
    // Cells come first and headers after them. paintCell() draws a cell's frame one pixel beyond
    // its left and top edges, and the headers then cover the part that falls on them.
    rowsInView([&](int r, int y, int h) {
        colsInView([&](int c, int x, int w) {
            Span sp;
            if (sheet_.spanAt(c, r, sp) && (sp.col != c || sp.row != r)) {
                // Covered by a span; painted with the anchor unless the
                // anchor is scrolled out of view.
                if (sp.col >= sheet_.leftCol() && sp.row >= sheet_.topRow()) return;
            }
            ui::Rect rect = ui::Rect::fromSize(x, y, w, h);
            // For an anchor cellRect() gives the area of the whole span, up to the window's edge,
            // in place of the single cell.
            if (sheet_.spanAt(c, r, sp) && sp.col == c && sp.row == r) rect = cellRect(c, r);
            paintCell(dc, c, r, rect);
        });
    });
    if (hy > 0) colsInView([&](int c, int x, int w) {
        Span sp;
        // Spans within the header row follow the same rule as those among the cells, though here
        // only the column matters.
        if (sheet_.spanAt(c, 0, sp) && sp.col != c && sp.col >= sheet_.leftCol()) return;
        ui::Rect rect = ui::Rect::fromSize(x, 0, w, hy);
        if (sheet_.spanAt(c, 0, sp) && sp.col == c) rect = cellRect(c, 0);
        paintCell(dc, c, 0, rect);
    });
    if (hx > 0) rowsInView([&](int r, int y, int h) { paintCell(dc, 0, r, ui::Rect::fromSize(0, y, hx, h)); });
    if (hx > 0 && hy > 0) paintCell(dc, 0, 0, ui::Rect::fromSize(0, 0, hx, hy));
}

// Works in layers: background and frame, the contents by cell kind clipped to the cell, then the
// mark of the active cell on top. It draws from the state of the sheet and changes nothing in it.
void GridWindow::paintCell(ui::DeviceContext& dc, int col, int row, const ui::Rect& r) {
    ++paintedCells_;
    const CellType& type = sheet_.cellType(col, row);
    ui::Font font = toUi(sheet_.font(col, row));
    bool header = col == 0 || row == 0;
    int ac = 0, ar = 0;
    bool active = sheet_.activeCell(ac, ar) && ac == col && ar == row;
    int b1 = 0, b2 = 0, b3 = 0, b4 = 0;
    bool selected = false;
    if (!header && sheet_.selectBlock(b1, b2, b3, b4)) {
        auto within = [](int v, int a, int b) {
            // A start of -1, 0 or kHeader covers the whole direction. A click on the header of
            // column 3 selects (3, -1, 3, -1), so any row passes and only column 3 does.
            if (a == -1 || a == kHeader || a == 0) return true;  // whole rows / columns
            // The two ends may come in either order, as a selection can be drawn upwards or to the
            // left.
            return v >= std::min(a, b) && v <= std::max(a, b);
        };
        // A negative end means "to the end of the sheet" and is replaced by a number larger than
        // any index.
        selected = within(col, b1, b3 < 0 ? 1 << 30 : b3) && within(row, b2, b4 < 0 ? 1 << 30 : b4);
    }
    Color colors = sheet_.color(col, row);
    ui::Color back = toUi(colors.back), fore = toUi(colors.fore);
    // The order sets which colour wins: header, then selection, then the lock colour if that
    // option is on, then the cell's own. A locked cell that is selected shows as selected.
    if (header) {
        back = ui::systemColor(ui::SystemColor::buttonFace);
        fore = ui::systemColor(ui::SystemColor::buttonText);
    } else if (selected) {
        back = toUi(sheet_.selColor().back);
        fore = toUi(sheet_.selColor().fore);
    } else if (sheet_.isLocked(col, row) && sheet_.getBool(option::LockColor)) {
        back = toUi(sheet_.lockColor().back);
        fore = toUi(sheet_.lockColor().fore);
    }
    dc.fillRect(r, back);
    // A cell's frame starts one pixel to the left and above, on the last pixels of its neighbours.
    // Adjoining cells so share one line instead of showing two side by side.
    if (header) dc.draw3dRect(r, ui::systemColor(ui::SystemColor::buttonHighlight), ui::systemColor(ui::SystemColor::buttonShadow));
    else dc.frameRect(ui::Rect{r.left - 1, r.top - 1, r.right, r.bottom}, kGridLine);

    dc.save();
    // Long text must not run into the neighbouring cell. The clip holds until the restore after
    // the switch.
    dc.clip(r);
    ui::Rect inner = r.inflate(-2, -1);
    ui::TextAlign align = ui::TextAlign::left;
    if (type.style & 0x1) align = ui::TextAlign::center;
    // When both style bits are set, right wins over centre because it is tested last. Header cells
    // then drop either choice and are centred.
    if (type.style & 0x2) align = ui::TextAlign::right;
    if (header) align = ui::TextAlign::center;
    switch (type.kind) {
        case CellKind::CheckBox: {
            bool on = sheet_.data(col, row) == "1";
            PictureHandle h = on ? type.downPicture : type.upPicture;
            int box = 13;
            int x = (type.style & 0x100) ? r.left + (r.width() - box) / 2 : inner.left;
            // A caption needs the space to the right of the box, so the box goes to the left even
            // when centring is asked for, unless style bit 0x200 is set.
            if (!type.text.empty() && !(type.style & 0x200)) x = inner.left;
            ui::Point at{x, r.top + (r.height() - box) / 2};
            // Picture handles of check boxes name bitmaps of the sheet's table.
            if (const auto* pic = dynamic_cast<const BitmapPicture*>(sheet_.picture(h))) {
                dc.drawBitmap(pic->bitmap(), at);
            } else {
                // Without a bitmap for this state the box is drawn by hand: a white square with a
                // dark frame and, when on, a tick made of two lines.
                ui::Rect b = ui::Rect::fromSize(at.x, at.y, box, box);
                dc.fillRect(b, ui::Color::fromRgb(0xFFFFFF));
                dc.frameRect(b, ui::Color::fromRgb(0x404040));
                if (on) {
                    dc.line({b.left + 3, b.top + 6}, {b.left + 5, b.top + 9}, ui::Color::fromRgb(0));
                    dc.line({b.left + 5, b.top + 9}, {b.left + 10, b.top + 3}, ui::Color::fromRgb(0));
                }
            }
            if (!type.text.empty()) dc.drawText(ui::Rect{x + box + 4, inner.top, inner.right, inner.bottom}, type.text, font, fore);
            break;
        }
        case CellKind::Button: {
            ui::Rect b = r.inflate(-1, -1);
            dc.fillRect(b, ui::systemColor(ui::SystemColor::buttonFace));
            dc.draw3dRect(b, ui::systemColor(ui::SystemColor::buttonHighlight), ui::systemColor(ui::SystemColor::buttonDarkShadow));
            // The caption set with the cell type comes first; the cell's data is shown only when
            // there is none.
            const std::string& caption = type.text.empty() ? sheet_.data(col, row) : type.text;
            dc.drawText(b, caption, font, ui::systemColor(ui::SystemColor::buttonText), ui::TextAlign::center);
            break;
        }
        case CellKind::ComboBox: {
            // The button is 16 pixels wide, or half the cell when the cell is narrower than 32: a
            // cell of 20 gets 10. onMouseDown() uses the same formula to find a press on it, so
            // the two must be changed together.
            int bw = std::min(16, r.width() / 2);
            ui::Rect button{r.right - bw, r.top + 1, r.right - 1, r.bottom - 1};
            dc.drawText(ui::Rect{inner.left, inner.top, button.left - 2, inner.bottom}, sheet_.data(col, row), font, fore);
            dc.fillRect(button, ui::systemColor(ui::SystemColor::buttonFace));
            dc.draw3dRect(button, ui::systemColor(ui::SystemColor::buttonHighlight), ui::systemColor(ui::SystemColor::buttonShadow));
            ui::Point c = button.center();
            // Four lines, each a pixel shorter at both ends than the one above, make a triangle
            // pointing down.
            for (int k = 0; k < 4; ++k) dc.line({c.x - 3 + k, c.y - 1 + k}, {c.x + 4 - k, c.y - 1 + k}, ui::Color::fromRgb(0));
            break;
        }
        default: {
            // There is no separate edit window: the editor is painted here from the sheet's edit
            // text and selection.
            if (active && sheet_.editMode()) {
                const std::string& t = sheet_.editText();
                int s = 0, e = 0;
                sheet_.getSel(s, e);
                dc.fillRect(r.inflate(-1, -1), ui::Color::fromRgb(0xFFFFFF));
                // The start and end of the selection are turned into pixels by measuring the text
                // before each. The caret line stands at the end of the selection, which is also
                // where it belongs when nothing is selected.
                int x0 = inner.left + dc.textExtent(std::string_view(t).substr(0, s), font).width;
                int x1 = inner.left + dc.textExtent(std::string_view(t).substr(0, e), font).width;
                if (e > s) dc.fillRect(ui::Rect{x0, inner.top, x1, inner.bottom}, ui::systemColor(ui::SystemColor::highlight));
                dc.drawText(inner, t, font, ui::Color::fromRgb(0));
                dc.line({x1, inner.top + 1}, {x1, inner.bottom - 1}, ui::Color::fromRgb(0));
                break;
            }
            bool number = type.kind == CellKind::Number || type.kind == CellKind::Integer ||
                          type.kind == CellKind::Currency || type.kind == CellKind::Percent;
            std::string text = number ? sheet_.value(col, row) : sheet_.data(col, row);
            // Numbers go to the right unless the style centres them, so a left aligned style has
            // no effect on them.
            if (number && !(type.style & 0x1)) align = ui::TextAlign::right;
            dc.drawText(inner, text, font, fore, align);
            break;
        }
    }
    dc.restore();
    // The active cell: a heavy frame while the grid has the focus, a thin
    // grey one otherwise.
    if (active && hasFocus()) dc.frameRect(r, ui::Color::fromRgb(0), 2);
    else if (active) dc.frameRect(r, ui::Color::fromRgb(0x808080), 1);
}

// ---- Actions ------------------------------------------------------------------------------

bool GridWindow::isFree(int col, int row) const {
    // A free cell is one the user may enter or change. A cell covered by a span is also closed
    // when the span's anchor is locked, since the anchor holds the contents.
    if (sheet_.isLocked(col, row)) return false;
    Span sp;
    if (sheet_.spanAt(col, row, sp) && sheet_.isLocked(sp.col, sp.row)) return false;
    return true;
}

// Moves the active cell in one direction to the next free cell, stepping over locked ones. Without
// an active cell it starts from the first one. At the edge of the sheet it returns false and the
// active cell stays. The step must not be (0, 0), as only moving on brings the loop to its end.
bool GridWindow::moveActive(int dCol, int dRow) {
    int c = 0, r = 0;
    if (!sheet_.activeCell(c, r)) {
        c = r = 1;
        if (!sheet_.setActiveCell(1, 1)) return false;
    }
    Span here;
    int anchorC = c, anchorR = r;
    if (sheet_.spanAt(c, r, here)) { anchorC = here.col; anchorR = here.row; }
    int x = c, y = r;
    for (;;) {
        x += dCol;
        y += dRow;
        if (x < 1 || y < 1 || x > sheet_.maxCols() || y > sheet_.maxRows()) return false;
        int tc = x, tr = y;
        Span sp;
        if (sheet_.spanAt(x, y, sp)) {
            // From an anchor in column 2 of a span three wide, columns 3 and 4 belong to the same
            // span and are passed, so one step right lands in column 5.
            if (sp.col == anchorC && sp.row == anchorR) continue;  // still inside the span we leave
            tc = sp.col;
            tr = sp.row;
        }
        if (tc < 1 || tr < 1 || !isFree(tc, tr)) continue;
        // The edit is closed only once there is a target. The steps that follow depend on this
        // order, as the edit belongs to the cell that is still active.
        endEdit(true);
        sheet_.clearSelection();
        sheet_.setActiveCell(tc, tr);
        showCell(tc, tr);
        return true;
    }
}

bool GridWindow::moveToNextFree(bool backwards) {
    int c = 0, r = 0;
    // Without an active cell the start lies just outside the sheet: index -1 going forwards, or
    // one past the last cell going backwards. The first step then lands on the first or the last
    // cell.
    if (!sheet_.activeCell(c, r)) { c = backwards ? sheet_.maxCols() + 1 : 0; r = backwards ? sheet_.maxRows() : 1; }
    int cols = sheet_.maxCols();
    // Cells are numbered row by row from 0, which carries the move from one row's end to the next
    // row's start. With 5 columns, column 2 of row 3 is 11; the next, 12, is column 3 of row 3.
    // Past either end the move fails instead of wrapping round. The wide type keeps large sheets
    // from overflowing.
    long long index = static_cast<long long>(r - 1) * cols + (c - 1);
    long long total = static_cast<long long>(cols) * sheet_.maxRows();
    for (long long i = index + (backwards ? -1 : 1); i >= 0 && i < total; i += backwards ? -1 : 1) {
        int x = static_cast<int>(i % cols) + 1, y = static_cast<int>(i / cols) + 1;
        Span sp;
        if (sheet_.spanAt(x, y, sp) && (sp.col != x || sp.row != y)) continue;  // the anchor stands for the span
        if (!isFree(x, y)) continue;
        endEdit(true);
        sheet_.clearSelection();
        sheet_.setActiveCell(x, y);
        showCell(x, y);
        return true;
    }
    return false;
}

bool GridWindow::toggleCheckBox(int col, int row) {
    if (sheet_.cellTypeCode(col, row) != static_cast<int>(CellKind::CheckBox) || !isFree(col, row)) return false;
    // Anything other than "1" counts as off, so an empty check box is switched on by its first
    // press.
    bool on = sheet_.data(col, row) != "1";
    userSwitch_ = true;
    sheet_.setData(col, row, on ? "1" : "0");
    // The observer normally clears the flag itself. Clearing it here too covers the case where the
    // write did not reach the observer, so a later switch by the program is not taken for the
    // user's.
    userSwitch_ = false;
    sheet_.setBool(option::Changed, true);
    // The notification comes last, as the parent may do anything in its answer; nothing of the
    // grid is used after it.
    tell(on ? notify::Checked : notify::Unchecked);
    return true;
}

bool GridWindow::dropDownCombo() {
    int c = 0, r = 0;
    if (!sheet_.activeCell(c, r) || !isFree(c, r)) return false;
    const CellType& type = sheet_.cellType(c, r);
    if (type.kind != CellKind::ComboBox || type.items.empty()) return false;
    endEdit(true);
    ui::PopupMenu menu;
    // The value of a combo box cell is the index of its item, counted from 0 and written as text.
    // Menu entries use that index plus 1, because a result below 1 means nothing was chosen.
    std::string current = sheet_.value(c, r);
    for (std::size_t i = 0; i < type.items.size(); ++i)
        menu.append(static_cast<int>(i) + 1, type.items[i],
                    std::to_string(i) == current ? ui::MenuItemState::checked : ui::MenuItemState::normal);
    ui::Rect cell = cellRect(c, r);
    const ui::WindowHandle self = handle();
    int chosen = menu.track(this, clientToScreen(ui::Point{cell.left, cell.bottom}));
    // Timers run while the list is open; the grid may be gone since.
    if (!self.isWindow() || chosen < 1 || std::to_string(chosen - 1) == current) return false;
    sheet_.setValue(c, r, std::to_string(chosen - 1));
    sheet_.setBool(option::Changed, true);
    tell(notify::ComboChange);
    tell(notify::Change);
    return true;
}

bool GridWindow::setAutoSizeVisible(int cols, int rows) {
    if (cols < 1 || rows < 1) return false;
    sheet_.setAutoSizeVisible(cols, rows);
    int w = headerWidth(), h = headerHeight();
    // Columns asked for beyond the sheet are counted with the width of the last one. With 3
    // columns, the view starting at column 2 and 4 asked for, the widths of columns 2, 3, 3 and 3
    // are added. Rows are treated the same way.
    for (int c = sheet_.leftCol(); c < sheet_.leftCol() + cols; ++c) w += sheet_.colWidthInPixels(c <= sheet_.maxCols() ? c : sheet_.maxCols());
    for (int r = sheet_.topRow(); r < sheet_.topRow() + rows; ++r) h += sheet_.rowHeightInPixels(r <= sheet_.maxRows() ? r : sheet_.maxRows());
    // The bars the new size shows depend on the size: a few rounds settle it.
    for (int round = 0; round < 3; ++round) {
        ui::Rect outer = nonClientInsets();
        ui::Size want{w + outer.left + outer.right, h + outer.top + outer.bottom};
        if (rect().size() == want) break;
        resize(want);
    }
    return true;
}

bool GridWindow::setEditMode(bool on, bool commit) {
    if (on) return beginEdit(true);
    endEdit(commit);
    return true;
}

bool GridWindow::copyToClipboard() {
    int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
    if (sheet_.selectBlock(c1, r1, c2, r2)) {
        // A selection of whole rows or columns has -1 at its open ends. Those become the first and
        // last cell of the sheet, leaving the headers out of the copied text.
        if (c1 < 1) c1 = 1;
        if (r1 < 1) r1 = 1;
        if (c2 < 0) c2 = sheet_.maxCols();
        if (r2 < 0) r2 = sheet_.maxRows();
    } else if (sheet_.activeCell(c1, r1)) {
        c2 = c1;
        r2 = r1;
    } else {
        return false;
    }
    ui::desktop().setClipboardText(sheet_.clipText(c1, r1, c2, r2));
    return true;
}

bool GridWindow::pasteFromClipboard() {
    int c = 0, r = 0, c2 = 0, r2 = 0;
    if (!sheet_.selectBlock(c, r, c2, r2) && !sheet_.activeCell(c, r)) return false;
    // A whole column or row selected starts at -1, so the paste begins at the first cell instead.
    c = std::max(c, 1);
    r = std::max(r, 1);
    // An open editor is closed first. Left open, it would write its own text over what was pasted
    // when it closed later.
    endEdit(true);
    if (!sheet_.pasteText(c, r, ui::desktop().clipboardText())) return false;
    sheet_.setBool(option::Changed, true);
    tell(notify::Change);
    return true;
}

// Opens the editor on the active cell in one of three ways: replace puts in the given text with
// the caret at its end, selectAll leaves the selection as the sheet made it, and otherwise the
// caret goes behind the present text. If an edit is already open, it returns true and leaves the
// text alone.
bool GridWindow::beginEdit(bool selectAll, std::string_view initial, bool replace) {
    if (sheet_.editMode()) return true;
    if (!sheet_.setEditMode(true)) return false;
    if (replace) {
        sheet_.setEditText(initial);
        int n = static_cast<int>(sheet_.editText().size());
        sheet_.setSel(n, n);
    } else if (!selectAll) {
        int n = static_cast<int>(sheet_.editText().size());
        sheet_.setSel(n, n);
    }
    int c = 0, r = 0;
    sheet_.activeCell(c, r);
    // Sent after text and caret are in place, so whoever handles it can already read or change
    // them. endEdit() sends the matching close message.
    send(kEditOpenMessage, static_cast<std::uint64_t>(c), r);
    return true;
}

// May be called at any time, as it does nothing without an open edit. With commit false the text
// typed is dropped.
void GridWindow::endEdit(bool commit) {
    if (!sheet_.editMode()) return;
    int c = 0, r = 0;
    sheet_.activeCell(c, r);
    // For a cell with a formula the formula is compared, not its result, so that editing it counts
    // as a change even if the result stays the same.
    std::string before = sheet_.hasFormula(c, r) ? sheet_.formula(c, r) : sheet_.data(c, r);
    bool wasChanged = sheet_.getBool(option::Changed);
    // The flag is lowered for a moment so that, after closing, it tells whether this edit changed
    // something. It is then joined with the old state: if it was already set, it stays set even
    // when this edit changed nothing.
    sheet_.setBool(option::Changed, false);
    sheet_.setEditMode(false, commit);
    bool changed = sheet_.getBool(option::Changed);
    sheet_.setBool(option::Changed, wasChanged || changed);
    send(kEditCloseMessage, static_cast<std::uint64_t>(c), r);
    // Typing the same text again leaves the cell as it was and is not reported.
    if (changed && before != (sheet_.hasFormula(c, r) ? sheet_.formula(c, r) : sheet_.data(c, r))) tell(notify::Change);
}

// ---- Input ----------------------------------------------------------------------------------

void GridWindow::onCreate() { toldClient_ = clientRect().size(); }

// Storing the size here is what lets syncScrollBars() see whether the sheet knows the present
// client area.
void GridWindow::onSize(ui::Size size) {
    toldClient_ = size;
    sheet_.setClientSize(size.width, size.height);
}

void GridWindow::onSetFocus(ui::Window*) {
    int c = 0, r = 0;
    if (sheet_.activeCell(c, r) || sheet_.maxRows() < 1 || sheet_.maxCols() < 1) return;
    // The first free cell in view, else the first cell. The view stays: a
    // click that brought the focus acts on the cell under the pointer, and
    // typing scrolls to the active cell before it edits.
    for (int y = sheet_.topRow(); y < sheet_.topRow() + visibleRows() && y <= sheet_.maxRows(); ++y)
        for (int x = sheet_.leftCol(); x < sheet_.leftCol() + visibleCols() && x <= sheet_.maxCols(); ++x) {
            Span sp;
            if (sheet_.spanAt(x, y, sp) && (sp.col != x || sp.row != y)) continue;
            if (isFree(x, y)) {
                sheet_.setActiveCell(x, y);
                return;
            }
        }
    // An active cell is set even if it is locked, because the page, home and end keys do nothing
    // without one.
    sheet_.setActiveCell(sheet_.leftCol(), sheet_.topRow());
}

void GridWindow::onKillFocus(ui::Window*) {
    // This also stops the repeat timer, so a held arrow does not go on scrolling a grid that has
    // lost the focus.
    endMouseTracking();
    // The editor closes with the focus, as a cell editor does, unless it
    // is meant to stay open.
    if (!sheet_.getBool(option::EditModePermanent)) endEdit(true);
}

void GridWindow::onMouseDown(ui::MouseButton button, ui::Point p, ui::Modifiers m) {
    // Taking the focus and telling the parent both run other code that may destroy this window.
    // The handle is tested after such calls, before any member is touched again.
    ui::WindowHandle self = handle();
    syncScrollBars();
    if (!hasFocus()) setFocus();
    if (!self.isWindow()) return;
    // Bars come before borders, and borders before cells. A border lies inside a header cell, so
    // testing cells first would make it impossible to grab.
    if (button == ui::MouseButton::left && scrollBarPress(p)) return;
    if (button == ui::MouseButton::left && sheet_.getBool(option::UserResize)) {
        int border = columnBorderAt(p);
        if (border >= 0) {
            endEdit(true);
            resizing_ = border;
            // The starting point and width are kept, and each move works out the new width from
            // them. Adding up single moves would let the border drift away from the pointer.
            resizeFromX_ = p.x;
            resizeFromWidth_ = sheet_.colWidthInPixels(border);
            ui::desktop().setCapture(this);
            requestCursor(ui::Cursor::sizeWE);
            return;
        }
    }
    int col = 0, row = 0;
    if (!cellAt(p, col, row)) return;
    if (col == 0 || row == 0) {
        if (col == 0 && row == 0) return;
        endEdit(true);
        if (button == ui::MouseButton::left) {
            // -1 stands for the open direction, so a click on a column header selects the whole
            // column and one on a row header the whole row.
            if (row == 0) sheet_.setSelectBlock(col, -1, col, -1);
            else sheet_.setSelectBlock(-1, row, -1, row);
            sheet_.setActiveCell(col == 0 ? 1 : col, row == 0 ? 1 : row);
            tell(notify::HeaderClick);
        } else {
            tell(notify::RightClick);
        }
        return;
    }
    Span sp;
    // A press anywhere on a span counts as one on its anchor.
    if (sheet_.spanAt(col, row, sp)) { col = sp.col; row = sp.row; }
    int ac = 0, ar = 0;
    bool hadActive = sheet_.activeCell(ac, ar);
    // A press inside the cell being edited keeps the editor open; one on any other cell commits it
    // first.
    if (!(hadActive && ac == col && ar == row)) endEdit(true);
    if (button == ui::MouseButton::left && m.shift && hadActive) {
        sheet_.setSelectBlock(ac, ar, col, row);
        // The first corner is made active again, so that another press with Shift extends the
        // selection from the same cell.
        sheet_.setActiveCell(ac, ar);
        return;
    }
    sheet_.clearSelection();
    sheet_.setActiveCell(col, row);
    showCell(col, row);
    if (button == ui::MouseButton::right) {
        tell(notify::RightClick);
        return;
    }
    // A copy and not a reference: the notifications below may change the sheet or destroy the
    // grid, and the kind is still needed afterwards.
    const CellType type = sheet_.cellType(col, row);
    if (type.kind == CellKind::CheckBox) toggleCheckBox(col, row);
    else if (type.kind == CellKind::Button && isFree(col, row)) tell(notify::ButtonClicked);
    // The parent's answer may have run a modal loop (a button cell opens a
    // dialog) in which the grid went away.
    if (!self.isWindow()) return;
    tell(notify::Click);
    if (!self.isWindow()) return;
    // The drop-down button is the right end of the cell, as it is drawn.
    ui::Rect rect = cellRect(col, row);
    // The same width as in paintCell(): a cell of width 80 that ends at 200 has its button from
    // 184 on.
    if (type.kind == CellKind::ComboBox && p.x >= rect.right - std::min(16, rect.width() / 2)) {
        dropDownCombo();
        return;
    }
    if (sheet_.getBool(option::EditModePermanent)) beginEdit(true);
}

void GridWindow::onMouseMove(ui::Point p, ui::Modifiers) {
    if (barHeld_) {
        layoutBars();
        ui::ScrollBar& bar = barHeld_ == 1 ? vbar_ : hbar_;
        bar.pointerAt(p);
        // While an arrow or the track is held, telling the bar where the pointer is suffices; the
        // timer does the scrolling.
        if (!bar.isDragging()) return;
        int to = bar.dragTo(p) + 1;
        barHeld_ == 1 ? scrollTo(sheet_.leftCol(), to) : scrollTo(to, sheet_.topRow());
        return;
    }
    if (resizing_ >= 0) {
        // With a drag begun at 120 on a column 50 wide, the pointer at 100 gives 30. At 60 it
        // would give -10, which is held at 0, so the column closes but keeps its place.
        sheet_.setColWidthInPixels(resizing_ == 0 ? kHeader : resizing_, std::max(0, resizeFromWidth_ + p.x - resizeFromX_));
        requestCursor(ui::Cursor::sizeWE);
        return;
    }
    bool over = sheet_.getBool(option::UserResize) && columnBorderAt(p) >= 0;
    // The cursor is asked for only when the pointer crosses onto or off a border, not on every
    // move.
    if (over != overBorder_) requestCursor(over ? ui::Cursor::sizeWE : ui::Cursor::arrow);
    overBorder_ = over;
}

void GridWindow::onMouseUp(ui::MouseButton, ui::Point, ui::Modifiers) { endMouseTracking(); }

bool GridWindow::onSetCursor(ui::Window* over) {
    // The move that follows decides anew; until then the last shape stays.
    if (resizing_ >= 0 || overBorder_) {
        requestCursor(ui::Cursor::sizeWE);
        return true;
    }
    return ui::Window::onSetCursor(over);
}

void GridWindow::onDoubleClick(ui::MouseButton button, ui::Point p, ui::Modifiers m) {
    // Other buttons have no double click action here, so the second press is handled like a first
    // one.
    if (button != ui::MouseButton::left) { onMouseDown(button, p, m); return; }
    if (sheet_.getBool(option::UserResize)) {
        int border = columnBorderAt(p);
        if (border >= 0) {
            // The press before the double click started a drag; it ends here.
            endMouseTracking();
            fitColumn(border);
            return;
        }
    }
    // A fast second press on an arrow or the track arrives as a double click and has to scroll
    // like the first.
    if (scrollBarPress(p)) return;
    int col = 0, row = 0;
    if (!cellAt(p, col, row) || col == 0 || row == 0) return;
    Span sp;
    if (sheet_.spanAt(col, row, sp)) { col = sp.col; row = sp.row; }
    sheet_.setActiveCell(col, row);
    const CellType& type = sheet_.cellType(col, row);
    // A check box flips on every press, the second press of a double click too.
    if (type.kind == CellKind::CheckBox) toggleCheckBox(col, row);
    tell(notify::DoubleClick);
    beginEdit(true);
}

// Clipboard keys and Tab are handled first, in or out of an edit. An open edit then takes the
// remaining keys, and only without one do they move through the sheet.
void GridWindow::onKeyDown(ui::Key key, ui::Modifiers m) {
    using ui::Key;
    if (m.ctrl && sheet_.getBool(option::AutoClipboard)) {
        if (key == Key('C')) { copyToClipboard(); return; }
        if (key == Key('V')) { pasteFromClipboard(); return; }
    }
    if (key == Key::tab) {
        if (sheet_.getBool(option::ProcessTab)) moveToNextFree(m.shift);
        return;
    }
    if (sheet_.editMode()) {
        int s = 0, e = 0;
        sheet_.getSel(s, e);
        std::string t = sheet_.editText();
        int n = static_cast<int>(t.size());
        switch (key) {
            case Key::enter: {
                // The edit is closed before the move, since a move that finds no free cell would
                // leave it open.
                endEdit(true);
                switch (sheet_.editEnterAction()) {
                    case 1: moveActive(0, -1); break;
                    case 2: moveActive(0, 1); break;
                    case 3: moveActive(-1, 0); break;
                    case 4: moveActive(1, 0); break;
                    case 5: moveToNextFree(false); break;
                    case 6: moveToNextFree(true); break;
                    case 8: {
                        int c = 0, r = 0;
                        // Goes to the first column of the next row; on the last row the active
                        // cell stays where it is.
                        if (sheet_.activeCell(c, r) && r < sheet_.maxRows()) {
                            sheet_.setActiveCell(1, r + 1);
                            showCell(1, r + 1);
                        }
                        break;
                    }
                    default: break;
                }
                return;
            }
            case Key::escape: endEdit(false); return;
            case Key::up: endEdit(true); moveActive(0, -1); return;
            case Key::down: endEdit(true); moveActive(0, 1); return;
            case Key::left: case Key::right:
                if (sheet_.getBool(option::ArrowsExitEdit)) {
                    endEdit(true);
                    moveActive(key == Key::left ? -1 : 1, 0);
                } else {
                    // With text selected the arrow only drops the selection to its left or right
                    // end: 2 to 5 becomes 2 or 5. A bare caret moves by one and stops at the ends
                    // of the text.
                    int pos = key == Key::left ? (s != e ? s : std::max(0, s - 1)) : (s != e ? e : std::min(n, e + 1));
                    sheet_.setSel(pos, pos);
                }
                return;
            case Key::home: sheet_.setSel(0, 0); return;
            case Key::end: sheet_.setSel(n, n); return;
            case Key::backspace: case Key::del: {
                // Without a selection the range is widened by one character, so both cases share
                // one erase. In "abcd" with the caret at 2, Backspace leaves "acd" and the caret
                // at 1, while Delete leaves "abd" and the caret at 2. At the ends of the text the
                // range stays empty.
                if (s == e) {
                    if (key == Key::backspace && s > 0) --s;
                    else if (key == Key::del && e < n) ++e;
                }
                t.erase(static_cast<std::size_t>(s), static_cast<std::size_t>(e - s));
                sheet_.setEditText(t);
                sheet_.setSel(s, s);
                return;
            }
            default: return;
        }
    }
    // Page and end keys jump, then pass over locked cells the way they went.
    auto jump = [&](int col, int row, int dCol, int dRow) {
        int c = 0, r = 0;
        if (!sheet_.activeCell(c, r)) return;
        col = std::clamp(col, 1, sheet_.maxCols());
        row = std::clamp(row, 1, sheet_.maxRows());
        // The search for a free cell goes back from the target: Page Down that lands on a locked
        // row 14 tries 13, then 12. If it runs off the sheet, the active cell stays.
        while (!isFree(col, row)) {
            col += dCol;
            row += dRow;
            if (col < 1 || row < 1 || col > sheet_.maxCols() || row > sheet_.maxRows() || (dCol == 0 && dRow == 0)) return;
        }
        sheet_.clearSelection();
        sheet_.setActiveCell(col, row);
        showCell(col, row);
    };
    int ac = 0, ar = 0;
    sheet_.activeCell(ac, ar);
    int page = std::max(1, visibleRows() - 1);
    switch (key) {
        case Key::pageDown: jump(ac, ar + page, 0, -1); return;
        case Key::pageUp: jump(ac, ar - page, 0, 1); return;
        case Key::home: m.ctrl ? jump(1, 1, 1, 0) : jump(1, ar, 1, 0); return;
        case Key::end: m.ctrl ? jump(sheet_.maxCols(), sheet_.maxRows(), -1, 0) : jump(sheet_.maxCols(), ar, -1, 0); return;
        case Key::up: moveActive(0, -1); return;
        case Key::down: moveActive(0, 1); return;
        case Key::left: moveActive(-1, 0); return;
        case Key::right: moveActive(1, 0); return;
        case Key::enter: case Key::f2: beginEdit(false); return;
        case Key::f4: dropDownCombo(); return;
        case Key::del: {
            int c = 0, r = 0;
            // An empty cell is left alone, so the changed flag and the parent hear only of text
            // really removed.
            if (sheet_.activeCell(c, r) && isFree(c, r) && !sheet_.data(c, r).empty()) {
                const CellType& type = sheet_.cellType(c, r);
                if (type.kind == CellKind::CheckBox || type.kind == CellKind::Button || type.kind == CellKind::StaticText) return;
                sheet_.setData(c, r, "");
                sheet_.setBool(option::Changed, true);
                tell(notify::Change);
            }
            return;
        }
        default: return;
    }
}

void GridWindow::onChar(char32_t ch, ui::Modifiers m) {
    // A character message carries one Windows-1252 byte, the cells' code page.
    if (ch < 0x20 || ch == 0x7F || ch > 0xFF || m.ctrl) return;
    int c = 0, r = 0;
    if (!sheet_.activeCell(c, r)) return;
    if (!sheet_.editMode()) {
        // Space flips a check box; toggleCheckBox() does its own test for locked cells.
        if (ch == U' ' && sheet_.cellTypeCode(c, r) == static_cast<int>(CellKind::CheckBox)) {
            toggleCheckBox(c, r);
            return;
        }
        // A locked cell, or one under a locked span anchor, takes no typing.
        if (!isFree(c, r)) return;
        // The active cell may be scrolled away, and typing into a cell out of sight would show
        // nothing.
        showCell(c, r);
        std::string first(1, static_cast<char>(ch));
        beginEdit(false, first, true);  // typing replaces the cell's text
        return;
    }
    int s = 0, e = 0;
    sheet_.getSel(s, e);
    std::string t = sheet_.editText();
    std::string add(1, static_cast<char>(ch));
    // The typed character replaces the selection, or is inserted when there is none. In "abcd"
    // with 1 to 3 selected, "x" gives "axd" and the caret goes to 2.
    t.replace(static_cast<std::size_t>(s), static_cast<std::size_t>(e - s), add);
    sheet_.setEditText(t);
    // The length is read back from the sheet, so the caret stays inside the text even if the sheet
    // keeps less than it was given.
    int pos = std::min<int>(s + static_cast<int>(add.size()), static_cast<int>(sheet_.editText().size()));
    sheet_.setSel(pos, pos);
}

}  // namespace spread
