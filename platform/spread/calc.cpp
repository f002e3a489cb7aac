// Formula evaluation: the formula table, who-reads-what, dependency-ordered
// recalculation without recursion, the stack machine and the function library.
//
// Sections: formula table - dependents - ordering - stack machine - decimal rounding -
// functions
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

#include "spread/builtins.h"
#include "spread/sheet.h"

namespace spread {

namespace {

// Packs a storage column and row into one hash key, column in the high 32 bits and row in the low
// ones: column 2, row 5 gives 0x0000000200000005. Both go through a 32-bit unsigned cast first, so
// a negative row cannot spill sign bits into the column half.
std::uint64_t cellKey(int col, int row) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(col)) << 32) | static_cast<std::uint32_t>(row);
}

// Custom functions may evaluate further grids from inside an evaluation;
// this bounds how deep such calls nest (all grids share the one thread).
thread_local int customDepth = 0;

}  // namespace

// ---- Formula table ----------------------------------------------------------------------

std::uint32_t Sheet::newSlot() {
    // The slot freed last is reused first. It keeps the generation that freeSlot raised, so index
    // entries made for the previous formula in that slot do not match the new one.
    if (!freeSlots_.empty()) {
        std::uint32_t s = freeSlots_.back();
        freeSlots_.pop_back();
        return s;
    }
    slots_.emplace_back();
    return static_cast<std::uint32_t>(slots_.size() - 1);
}

// Empties the slot but keeps it in the table, so ids held elsewhere stay valid indexes. The id may
// still stand in pending_; calculatePending skips it because `pending` is off. The owning cell's
// link is not cleared here, removeFormula does that.
void Sheet::freeSlot(std::uint32_t slot) {
    FormulaSlot& s = slots_[slot];
    s.alive = false;
    s.pending = false;
    ++s.generation;  // entries of the dependents index that name it go stale
    s.program = Program{};
    s.source.clear();
    s.result = Value{};
    freeSlots_.push_back(slot);
}

// A cell stores its slot id plus one, so that 0 can mean "no formula". The text last written into
// the cell stays in place; a caller that wants it gone must replace it.
void Sheet::removeFormula(Cell& cell) {
    if (!cell.formula) return;
    freeSlot(cell.formula - 1);
    cell.formula = 0;
}

// Puts a compiled program into a cell and replaces any formula already there. The value is not
// computed here: until an evaluation runs, the cell holds an empty result, or #NAME? when `broken`
// is set.
void Sheet::installFormula(int ci, int ri, Program program, std::string source, bool broken) {
    Cell& cell = touchCell(ci, ri);
    // The old formula goes first, which puts its slot on the free list; newSlot then hands back
    // that same slot under a higher generation.
    removeFormula(cell);
    std::uint32_t id = newSlot();
    FormulaSlot& s = slots_[id];
    s.program = std::move(program);
    s.source = std::move(source);
    s.broken = broken;
    s.col = ci;
    s.row = ri;
    s.alive = true;
    s.result = broken ? Value::makeError(ErrorCode::Name) : Value{};
    cell.formula = id + 1;
    cell.data = valueToText(s.result);
    cell.dataChanged();
    // Keeping the index current costs a hash insert per reference; while
    // nothing recalculates automatically it is cheaper to rebuild it once
    // when it is next needed.
    if (dependentsValid_ && options_[option::AutoCalc]) addDependents(id);
    else dependentsValid_ = false;
}

// Holds because a slot is either alive or on the free list; newSlot and freeSlot must keep the two
// in step.
int Sheet::formulaCount() const {
    return static_cast<int>(slots_.size() - freeSlots_.size());
}

// Copies the result into the cell as text. Formulas that read this cell take the typed result from
// the slot instead, so neither type nor precision is lost on the way through text. If no cell is
// stored at the position, nothing is written.
void Sheet::writeResult(FormulaSlot& slot) {
    if (Cell* cell = const_cast<Cell*>(findCell(slot.col, slot.row))) {
        cell->data = valueToText(slot.result);
        cell->dataChanged();
    }
}

// Rewrites the stored coordinates of all live formulas after `count` rows or columns were inserted
// or deleted at `at`. Both a formula's own position and the references in its program move. A
// reference that cannot survive turns into #REF!.
void Sheet::adjustFormulas(bool rows, int at, int count, bool insert) {
    // Moves one coordinate and tells whether it still exists. With at = 3 and count = 2, an
    // insertion takes 5 to 7 and leaves 2 alone, and fails past the grid's limit. A deletion takes
    // 5 to 3, leaves 2 alone, and fails for 3 and 4, which are gone.
    auto moveCoord = [&](std::int32_t& v) {
        if (insert) { if (v >= at) v += count; return v <= (rows ? kMaxRows : kMaxCols); }
        if (v >= at + count) { v -= count; return true; }
        return v < at;
    };
    bool changed = false;
    for (std::uint32_t i = 0; i < slots_.size(); ++i) {
        FormulaSlot& s = slots_[i];
        if (!s.alive) continue;
        int& home = rows ? s.row : s.col;
        if (insert ? home >= at : home >= at + count) home += insert ? count : -count;
        for (Token& t : s.program.code) {
            if (t.op != Op::Ref && t.op != Op::Range) continue;
            std::int32_t& a = rows ? t.r1 : t.c1;
            bool ok;
            if (t.op == Op::Ref) {
                ok = moveCoord(a);
            } else {
                std::int32_t& b = rows ? t.r2 : t.c2;
                // The two corners of a block may be stored in either order. Working through
                // references to the lower and the higher one writes the new values back into the
                // right fields and keeps the order as it was.
                bool swapped = a > b;
                std::int32_t& lo = swapped ? b : a;
                std::int32_t& hi = swapped ? a : b;
                if (insert) {
                    ok = moveCoord(lo) && moveCoord(hi);
                } else {
                    // A block loses the deleted part and is gone when nothing is left.
                    int newLo = lo < at ? lo : (lo >= at + count ? lo - count : at);
                    // A deleted last line falls back to at - 1 and a deleted first line moves up
                    // to `at`, so an empty remainder shows as last < first. Deleting 3 and 4 turns
                    // 2..6 into 2..4 and 4..6 into 3..4, while 3..4 becomes 3..2 and is gone.
                    int newHi = hi < at ? hi : (hi >= at + count ? hi - count : at - 1);
                    ok = newHi >= newLo;
                    lo = newLo;
                    hi = newHi;
                }
            }
            // Any reference seen during a deletion asks for a full recalculation, even one whose
            // coordinates stayed the same.
            if (!insert) changed = true;
            if (!ok) {
                // The error token pushes one value just as the reference did, so the stack depth
                // that the following operators expect is unchanged.
                Token e;
                e.op = Op::Error;
                e.index = static_cast<std::uint32_t>(ErrorCode::Ref);
                t = e;
            }
        }
    }
    // The index is keyed by coordinates, and those have just moved, so it must be rebuilt before
    // it is used again.
    dependentsValid_ = false;
    // An insertion moves every reference with its cell (a block that grows
    // takes in only empty cells), so no value changes; a deletion can.
    if (changed && options_[option::AutoCalc]) recalc();
}

// ---- Dependents -------------------------------------------------------------------------

bool Sheet::unreadReferences(const Program& program, std::vector<std::uint8_t>& unread) const {
    // A first pass looks for a custom function that can say which arguments it reads. Without one
    // the method returns false and leaves `unread` untouched, so callers must test the result
    // before they index the vector.
    bool any = false;
    for (const Token& t : program.code)
        if (t.op == Op::Call && t.function < 0) {
            const CustomEntry* e = findCustom(program.texts[t.index]);
            if (e && e->readsCaller) any = true;
        }
    if (!any) return false;
    // Replays the stack of the program: each entry remembers the Ref or Range
    // token that pushed it, or -1 for a computed value.
    unread.assign(program.code.size(), 0);
    // For a call F(A1, B1:B3) the tokens are Ref, Range, Call. The stack holds 0 and 1 when the
    // call is reached, and if readsCaller(2, 1) is false, token 1 is marked and the block is no
    // dependency of this formula.
    std::vector<std::int64_t> stack;
    any = false;
    for (std::size_t i = 0; i < program.code.size(); ++i) {
        const Token& t = program.code[i];
        switch (t.op) {
            case Op::Ref: case Op::Range: stack.push_back(static_cast<std::int64_t>(i)); break;
            case Op::Number: case Op::Text: case Op::Bool: case Op::Error: case Op::Missing: stack.push_back(-1); break;
            // Parentheses leave the entry alone, as in Evaluator::run, so a reference in
            // parentheses still counts as a bare one.
            case Op::Paren: break;
            case Op::Neg: case Op::Plus: case Op::Percent:
                // A program that would underflow the stack ends the replay with what was found so
                // far; run gives #VALUE! for the same program.
                if (stack.empty()) return any;
                stack.back() = -1;
                break;
            case Op::Call: {
                if (stack.size() < t.argc) return any;
                const std::size_t first = stack.size() - t.argc;
                const CustomEntry* e = t.function < 0 ? findCustom(program.texts[t.index]) : nullptr;
                if (e && e->readsCaller)
                    for (int a = 0; a < t.argc; ++a) {
                        const std::int64_t from = stack[first + static_cast<std::size_t>(a)];
                        if (from < 0) continue;
                        const Token& arg = program.code[static_cast<std::size_t>(from)];
                        // A bare reference reaches the function unevaluated only
                        // with PassReferences; a range always does.
                        const bool passed = arg.op == Op::Range || (e->flags & PassReferences);
                        // A reference that is not passed on is evaluated before the call, so the
                        // formula depends on its value whatever the function says. That is why
                        // such an argument is not marked here.
                        if (passed && !e->readsCaller(t.argc, a)) {
                            unread[static_cast<std::size_t>(from)] = 1;
                            any = true;
                        }
                    }
                stack.resize(first);
                stack.push_back(-1);
                break;
            }
            // The remaining operators take two operands and leave one computed value.
            default:
                if (stack.size() < 2) return any;
                stack.pop_back();
                stack.back() = -1;
                break;
        }
    }
    return any;
}

// Enters one formula in the index under what it reads, stamped with the slot's current generation.
// Old entries are not searched for and removed: a changed generation makes them stale, and
// rebuildDependents drops them.
void Sheet::addDependents(std::uint32_t id) {
    const FormulaSlot& s = slots_[id];
    std::vector<std::uint8_t> unread;
    const bool skip = unreadReferences(s.program, unread);
    for (std::size_t i = 0; i < s.program.code.size(); ++i) {
        const Token& t = s.program.code[i];
        if (skip && unread[i]) continue;
        if (t.op == Op::Ref) {
            // A formula that names the same cell twice is entered twice; the mark set in
            // afterChange keeps it from being collected twice.
            cellDependents_[cellKey(t.c1, t.r1)].push_back(Dependent{id, s.generation});
        } else if (t.op == Op::Range) {
            const RangeDependent d{std::min(t.c1, t.c2), std::min(t.r1, t.r2), std::max(t.c1, t.c2),
                                   std::max(t.r1, t.r2), id, s.generation};
            // The block lists hold positions in rangeDependents_, so the position is taken before
            // the entry is appended.
            const auto at = static_cast<std::uint32_t>(rangeDependents_.size());
            rangeDependents_.push_back(d);
            // Ranges are filed by bands of rows, so that a change looks at the ranges near its row
            // and not at all of them. If a band had 100 rows, a range over rows 150 to 320 would
            // be listed in bands 1, 2 and 3.
            const int first = std::max(d.r1, 0) / kRangeBlockRows, last = std::max(d.r2, 0) / kRangeBlockRows;
            // A range over too many bands would cost an entry in each, so it goes to a separate
            // list that is checked for every changed cell.
            if (last - first >= kMaxRangeBlocks) {
                wideRanges_.push_back(at);
                continue;
            }
            if (static_cast<std::size_t>(last) >= rangeBlocks_.size()) rangeBlocks_.resize(static_cast<std::size_t>(last) + 1);
            for (int b = first; b <= last; ++b) rangeBlocks_[static_cast<std::size_t>(b)].push_back(at);
        }
    }
}

// The four containers are cleared together because the band lists and the wide list refer to
// positions in rangeDependents_. The valid flag is set last, once all live formulas are entered.
void Sheet::rebuildDependents() {
    cellDependents_.clear();
    rangeDependents_.clear();
    rangeBlocks_.clear();
    wideRanges_.clear();
    for (std::uint32_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].alive) addDependents(i);
    dependentsValid_ = true;
}

// Appends the slot ids of the formulas that this one reads, the opposite direction of the index.
// It skips the same unread arguments as addDependents, so the order of evaluation and the spread
// of a change rest on the same edges. An id may appear more than once.
void Sheet::precedents(const FormulaSlot& slot, std::vector<std::uint32_t>& out) const {
    std::vector<std::uint8_t> unread;
    const bool skip = unreadReferences(slot.program, unread);
    for (std::size_t i = 0; i < slot.program.code.size(); ++i) {
        const Token& t = slot.program.code[i];
        if (skip && unread[i]) continue;
        if (t.op == Op::Ref) {
            const Cell* c = findCell(t.c1, t.r1);
            if (c && c->formula) out.push_back(c->formula - 1);
        } else if (t.op == Op::Range) {
            int c1 = std::min(t.c1, t.c2), c2 = std::max(t.c1, t.c2);
            int r1 = std::min(t.r1, t.r2), r2 = std::max(t.r1, t.r2);
            // Blocks are cut to the rows and cells actually stored, so a reference to a million
            // rows in a grid with twenty stored rows visits twenty.
            int rEnd = std::min<int>(r2, static_cast<int>(rows_.size()) - 1);
            for (int r = r1; r <= rEnd; ++r) {
                const Row* row = &rows_[r];
                int cEnd = std::min<int>(c2, static_cast<int>(row->cells.size()) - 1);
                for (int c = c1; c <= cEnd; ++c)
                    if (row->cells[c].formula) out.push_back(row->cells[c].formula - 1);
            }
        }
    }
}

// ---- Ordering ------------------------------------------------------------------------------
//
// Tarjan's strongly connected components with an explicit stack. Edges run
// from a formula to the formulas it reads, so components come out with
// everything they read before them: that is the evaluation order. A
// component of more than one formula, or a formula reading itself, is a
// cycle.

bool Sheet::evaluateOrder(const std::vector<std::uint32_t>& roots, bool all, std::vector<std::uint32_t>& order,
                          std::vector<std::uint8_t>& cyclic) {
    // The membership mark must be the walk number directly before this one. A caller that passes
    // all = false therefore raises walkMark_, stores it in `low` of the formulas to be ordered,
    // and calls this before any other walk takes a number. With all = true, the marks are not
    // looked at.
    std::uint32_t walk = ++walkMark_;
    std::uint32_t member = walk - 1;  // affected formulas were marked with the previous walk number
    auto isMember = [&](std::uint32_t id) { return slots_[id].alive && (all || slots_[id].low == member); };
    // When only the affected part is walked, `low` holds the membership
    // mark until the walk visits the formula; keep it aside.
    std::vector<std::uint32_t> edges;
    // The edges of all open nodes share one vector, and a frame keeps its own part of it as
    // indexes next to end. Indexes stay valid when the vector grows, which pointers would not.
    struct Frame { std::uint32_t node; std::size_t next, end; bool self; };
    std::vector<Frame> frames;
    std::vector<std::uint32_t> stack;
    std::uint32_t counter = 0;
    std::vector<std::uint32_t> lowOf;  // indexed by visit order
    // Opens a formula: numbers it, puts it on the component stack and gathers its edges. The edge
    // list is filtered in place between `begin` and `w`.
    auto visit = [&](std::uint32_t id) {
        FormulaSlot& s = slots_[id];
        s.mark = walk;
        s.index = counter++;
        lowOf.push_back(s.index);
        s.onStack = true;
        stack.push_back(id);
        std::size_t begin = edges.size();
        precedents(s, edges);
        bool self = false;
        std::size_t w = begin;
        for (std::size_t i = begin; i < edges.size(); ++i) {
            // A reference to itself is no edge to follow, but it makes the formula a cycle of one,
            // which the size of the component alone would not show.
            if (edges[i] == id) { self = true; continue; }
            // Formulas outside the affected set are dropped, since their present results are used
            // as they stand.
            if (isMember(edges[i])) edges[w++] = edges[i];
        }
        edges.resize(w);
        frames.push_back(Frame{id, begin, w, self});
    };
    // With A1 reading B1 and B1 reading C1, starting at A1 opens A1, B1, C1 as 0, 1, 2 and closes
    // them in reverse, so the order is C1, B1, A1.
    for (std::uint32_t root : roots) {
        if (!isMember(root) || slots_[root].mark == walk) continue;
        visit(root);
        while (!frames.empty()) {
            Frame& f = frames.back();
            if (f.next < f.end) {
                // The position advances before visit is called, because visit appends to `frames`
                // and may leave `f` dangling; nothing uses `f` after that call.
                std::uint32_t w = edges[f.next++];
                FormulaSlot& ws = slots_[w];
                if (ws.mark != walk) {
                    visit(w);
                } else if (ws.onStack) {
                    std::uint32_t v = f.node;
                    // The target is open and still on the component stack, so this node can reach
                    // back to it and belongs to the same component. A visited target off the stack
                    // is finished and needs nothing.
                    lowOf[slots_[v].index] = std::min(lowOf[slots_[v].index], ws.index);
                }
                continue;
            }
            std::uint32_t v = f.node;
            bool self = f.self;
            frames.pop_back();
            std::uint32_t vi = slots_[v].index;
            // A node that reaches nothing older than itself is the root of a component, made up of
            // all entries from it to the top of the stack.
            if (lowOf[vi] == vi) {
                std::size_t first = stack.size();
                do { --first; } while (stack[first] != v);
                bool cycle = self || stack.size() - first > 1;
                for (std::size_t i = first; i < stack.size(); ++i) {
                    slots_[stack[i]].onStack = false;
                    // Inside a cycle the order has no meaning, because evaluateSlots gives its
                    // members the circular error without running them.
                    order.push_back(stack[i]);
                    cyclic.push_back(cycle ? 1 : 0);
                }
                stack.resize(first);
            }
            if (!frames.empty()) {
                std::uint32_t p = frames.back().node;
                // The parent inherits how far back its child could reach. If the child closed a
                // component of its own, its number is higher than the parent's and the minimum
                // stays as it was.
                lowOf[slots_[p].index] = std::min(lowOf[slots_[p].index], lowOf[vi]);
                // The finished child's edges lie behind the parent's in the shared vector, so
                // cutting at the parent's end frees them.
                edges.resize(frames.back().end);
            } else {
                edges.clear();
            }
        }
    }
    return true;
}

// Call this after the cell at storage position (ci, ri) has changed. It finds the formulas that
// depend on the cell directly or through others, then evaluates them at once or puts them on the
// waiting list.
void Sheet::afterChange(int ci, int ri) {
    // Nothing happens while an evaluation is running, so a change made from inside one cannot
    // start a second, nor without automatic calculation or when no slot holds a formula.
    if (!options_[option::AutoCalc] || recalculating_ || slots_.size() == freeSlots_.size()) return;
    if (!dependentsValid_) rebuildDependents();
    // Collect what depends on the changed cell, breadth first. A formula
    // that waits already has everything that reads it waiting too, so the
    // walk ends there.
    std::uint32_t member = ++walkMark_;
    std::vector<std::uint32_t> affected;
    // This list is the queue of the breadth-first walk: it starts with the changed cell, and the
    // position of each formula added is appended to it.
    std::vector<std::pair<int, int>> changed{{ci, ri}};
    auto add = [&](std::uint32_t id) {
        FormulaSlot& s = slots_[id];
        // `low` equal to the current mark means already collected, which ends the walk on cycles
        // and on formulas reached by several ways.
        if (!s.alive || s.low == member || s.pending) return;
        s.low = member;
        affected.push_back(id);
        changed.emplace_back(s.col, s.row);
    };
    // A formula in the changed cell needs evaluating too. It is not queued again, because its
    // position is already the first entry of the queue.
    if (const Cell* c = findCell(ci, ri); c && c->formula) {
        FormulaSlot& s = slots_[c->formula - 1];
        if (s.alive && !s.pending) {
            s.low = member;
            affected.push_back(c->formula - 1);
        }
    }
    std::size_t stale = 0;
    auto reach = [&](const RangeDependent& d, int col, int row) {
        // The band lists tell about rows only, and roughly, so the exact rectangle is tested here.
        if (col < d.c1 || col > d.c2 || row < d.r1 || row > d.r2) return;
        if (slots_[d.slot].generation != d.generation) { ++stale; return; }
        add(d.slot);
    };
    for (std::size_t i = 0; i < changed.size(); ++i) {
        // The pair is copied, not referenced: add appends to `changed` and may move its elements
        // while this round still uses them.
        auto [col, row] = changed[i];
        if (auto it = cellDependents_.find(cellKey(col, row)); it != cellDependents_.end()) {
            for (const Dependent& d : it->second) {
                if (slots_[d.slot].generation != d.generation) { ++stale; continue; }
                add(d.slot);
            }
        }
        const std::size_t block = static_cast<std::size_t>(std::max(row, 0) / kRangeBlockRows);
        if (block < rangeBlocks_.size())
            for (std::uint32_t at : rangeBlocks_[block]) reach(rangeDependents_[at], col, row);
        for (std::uint32_t at : wideRanges_) reach(rangeDependents_[at], col, row);
    }
    // When dead entries outnumber the useful ones, the index is given up and rebuilt on the next
    // change. With 100 stale entries, 40 affected formulas lead to a rebuild and 300 do not. What
    // was collected in this call remains valid.
    if (stale > 64 && stale > affected.size()) dependentsValid_ = false;
    if (affected.empty()) return;
    // Small sets are evaluated immediately, but not while others wait: a new formula could read a
    // waiting one and would take its old result. In that case it joins the waiting list and all
    // are ordered together.
    if (pending_.empty() && affected.size() <= kImmediateRecalc) {
        std::vector<std::uint32_t> order;
        std::vector<std::uint8_t> cyclic;
        evaluateOrder(affected, false, order, cyclic);
        evaluateSlots(order, cyclic);
        return;
    }
    for (std::uint32_t id : affected) {
        slots_[id].pending = true;
        pending_.push_back(id);
    }
    // Custom functions may open windows or write into grids; their calls
    // stay with the change that causes them.
    if (std::any_of(custom_.begin(), custom_.end(), [](const CustomEntry& e) { return bool(e.function); }))
        calculatePending();
}

// Evaluates the waiting formulas in one ordered run. The walk mark is raised and written to `low`
// first, as evaluateOrder requires for a partial walk.
void Sheet::calculatePending() {
    if (recalculating_) return;
    std::uint32_t member = ++walkMark_;
    std::vector<std::uint32_t> roots;
    roots.reserve(pending_.size());
    for (std::uint32_t id : pending_) {
        FormulaSlot& s = slots_[id];
        // An id can be listed twice when its slot was freed and reused while waiting. The first
        // entry switches `pending` off, so the second is skipped, as is a slot that no longer
        // holds a formula.
        if (!s.alive || !s.pending) continue;
        s.pending = false;
        s.low = member;
        roots.push_back(id);
    }
    pending_.clear();
    if (roots.empty()) return;
    std::vector<std::uint32_t> order;
    std::vector<std::uint8_t> cyclic;
    evaluateOrder(roots, false, order, cyclic);
    evaluateSlots(order, cyclic);
}

void Sheet::clearPending() {
    for (std::uint32_t id : pending_) slots_[id].pending = false;
    pending_.clear();
}

// Evaluates all live formulas whatever their state, and returns false when called from inside a
// running evaluation. The waiting list is emptied first, as this run covers it.
bool Sheet::recalc() {
    if (recalculating_) return false;
    clearPending();
    std::vector<std::uint32_t> roots;
    roots.reserve(slots_.size());
    for (std::uint32_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].alive) roots.push_back(i);
    std::vector<std::uint32_t> order;
    std::vector<std::uint8_t> cyclic;
    order.reserve(roots.size());
    cyclic.reserve(roots.size());
    evaluateOrder(roots, true, order, cyclic);
    evaluateSlots(order, cyclic);
    return true;
}

// Evaluates one formula together with everything it reads, directly or through others; formulas
// that read this cell are not touched. A stored cell without a formula counts as success, a cell
// that is not stored as failure.
bool Sheet::recalcCell(int col, int row) {
    if (recalculating_) return false;
    const Cell* c = findCell(colIndex(col), rowIndex(row));
    if (!c || colIndex(col) < 0 || rowIndex(row) < 0) return false;
    if (!c->formula) return true;
    std::vector<std::uint32_t> order;
    std::vector<std::uint8_t> cyclic;
    evaluateOrder({c->formula - 1}, true, order, cyclic);
    evaluateSlots(order, cyclic);
    return true;
}

// ---- Stack machine --------------------------------------------------------------------------

namespace {

// An entry of the evaluation stack. References stay unresolved so that functions can tell a cell
// from a value given directly, as SUM and COUNT need. For Ref only c1 and r1 are set; c2 and r2
// stay 0 until a function builds a one-cell block.
struct Operand {
    enum Kind : std::uint8_t { Val, Ref, Range } kind = Val;
    Value value;
    int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
};

char up(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Compares without regard to the case of A to Z and byte by byte otherwise. Bytes are compared as
// unsigned, so those above 127 sort after the plain letters, and a text sorts before a longer one
// that starts with it.
int compareText(const std::string& a, const std::string& b) {
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        char x = up(a[i]), y = up(b[i]);
        if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y) ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Returns None when `out` holds the number. An error value passes its own code through, so a #REF!
// in an operand is still #REF! in the result.
ErrorCode toNumber(const Value& v, double& out) {
    switch (v.type) {
        case Value::Type::Number: case Value::Type::Bool: out = v.number; return ErrorCode::None;
        case Value::Type::Empty: out = 0; return ErrorCode::None;
        case Value::Type::Text: return parseNumber(v.text, out) ? ErrorCode::None : ErrorCode::Value;
        case Value::Type::Error: return v.error;
    }
    return ErrorCode::Value;
}

// Numbers are true when not 0, but a text must spell TRUE or FALSE in any case: the number 1 is
// true, the text "1" gives #VALUE!.
ErrorCode toBool(const Value& v, bool& out) {
    switch (v.type) {
        case Value::Type::Number: case Value::Type::Bool: out = v.number != 0; return ErrorCode::None;
        case Value::Type::Empty: out = false; return ErrorCode::None;
        case Value::Type::Text:
            if (compareText(v.text, "TRUE") == 0) { out = true; return ErrorCode::None; }
            if (compareText(v.text, "FALSE") == 0) { out = false; return ErrorCode::None; }
            return ErrorCode::Value;
        case Value::Type::Error: return v.error;
    }
    return ErrorCode::Value;
}

// Results pass through here so that overflow and undefined operations end as #NUM! and no infinity
// or NaN reaches a cell; 1E308*10 is such a case.
Value numberResult(double v) {
    if (!std::isfinite(v)) return Value::makeError(ErrorCode::Num);
    return Value::makeNumber(v);
}

// ---- Decimal rounding ---------------------------------------------------------------------
//
// Numbers are rounded on their decimal digits, not by scaling the binary
// value: x * 10^n is inexact once it passes 2^53, and any tolerance that
// grows with it moves results that are no halves at all.

// |x| as the integer `digits` times 10^`scale`; "" is zero.
struct Decimal {
    std::string digits;
    int scale = 0;
};

// The shortest decimal that reads back as |x| (finite, not zero): what the
// user typed for a number entered as text.
Decimal shortestDecimal(double x) {
    // Scientific form gives one digit, a point, more digits and a signed exponent. The shortest
    // form of a double has at most 17 digits, so the buffer is ample.
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific);
    std::string_view text(buf, static_cast<std::size_t>(r.ptr - buf));
    std::size_t e = text.find('e');
    Decimal d;
    for (char c : text.substr(0, e))
        if (c != '.') d.digits += c;
    std::string_view exp = text.substr(e + 1);
    bool negative = exp.front() == '-';
    int power = 0;
    // Parsing starts behind the sign, because from_chars does not accept a leading plus.
    std::from_chars(exp.data() + 1, exp.data() + exp.size(), power);
    if (negative) power = -power;
    while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
    // The exponent belongs to the first digit, while `scale` belongs to the last. 2.675 has digits
    // 2675 and power 0, so the scale is 0 - 4 + 1 = -3; 1500 has digits 15 and power 3, so it is
    // 2.
    d.scale = power - static_cast<int>(d.digits.size()) + 1;
    return d;
}

// Rounds half away from zero to a multiple of 10^q.
void roundAt(Decimal& d, int q) {
    if (d.scale >= q) return;
    std::int64_t drop = std::int64_t(q) - d.scale;
    std::int64_t length = static_cast<std::int64_t>(d.digits.size());
    // The first dropped digit alone decides, as the value has no sign here and 5 or more means at
    // least half. Digits 2675 at scale -3 cut at q = -2 drop the 5 and become 268, that is 2.68.
    // If more places are dropped than there are digits, the value is below a tenth of the unit and
    // becomes zero.
    bool up = drop <= length && d.digits[static_cast<std::size_t>(length - drop)] >= '5';
    d.digits.resize(static_cast<std::size_t>(std::max<std::int64_t>(0, length - drop)));
    d.scale = q;
    if (!up) return;
    std::size_t i = d.digits.size();
    while (i > 0 && d.digits[i - 1] == '9') d.digits[--i] = '0';
    // The carry ran through all digits, so a leading 1 is added: 99 becomes 00 and then 100. The
    // same line handles a number whose digits were all dropped but which rounds up, such as 0.7 to
    // 1.
    if (i == 0) d.digits.insert(d.digits.begin(), '1');
    else ++d.digits[i - 1];
}

// The nearest double to the decimal; past the largest double it is infinite.
double toDouble(const Decimal& d, bool negative) {
    // An empty digit string is zero, and the sign is dropped with it, so rounding -0.2 to a whole
    // number gives plain 0.
    if (d.digits.empty()) return 0.0;
    std::string text = d.digits + "e" + std::to_string(d.scale);
    double v = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars leaves `v` unchanged when the value is out of range, so the scale tells which end
    // was passed: infinity above, zero below.
    if (r.ec == std::errc::result_out_of_range) v = d.scale > 0 ? HUGE_VAL : 0.0;
    return negative ? -v : v;
}

// A cell shows at most 15 significant digits, and that is the precision of
// the grid's numbers.
constexpr int kShownDigits = 15;

double roundSignificant(double x, int significant) {
    if (!std::isfinite(x) || x == 0) return x;
    // 0.1+0.2 has the 17 digits 30000000000000004 at scale -17. Cutting at -17 + 17 - 15 = -15
    // leaves 0.3. A number with no more digits than asked for is returned bit for bit.
    Decimal d = shortestDecimal(x);
    if (d.digits.size() <= static_cast<std::size_t>(significant)) return x;
    roundAt(d, d.scale + static_cast<int>(d.digits.size()) - significant);
    return toDouble(d, x < 0);
}

// ROUND: half away from zero on the decimal the user sees, so 2.675 and
// 1.005 round up as the decimals they were typed as, and the result is the
// double nearest to the rounded decimal. A fraction is first cut to the 15
// digits a cell shows when fewer are asked for (0.145*100 shows and rounds
// as 14.5); integers are exact and keep all their digits.
double roundHalfAway(double x, int digits) {
    if (!std::isfinite(x) || x == 0) return x;
    Decimal d = shortestDecimal(x);
    int q = -digits;
    if (d.scale >= q) return x;
    if (x != std::trunc(x)) {
        // Traced for 0.145*100 = 14.499999999999998 and digits = 0: scale -15 with 17 digits gives
        // shown = -13, the first cut makes it 14.5 and the second makes it 15. Cutting straight to
        // whole numbers would give 14. When as many or more decimals are asked for, the first cut
        // is skipped, since it would lose digits.
        int shown = d.scale + static_cast<int>(d.digits.size()) - kShownDigits;
        if (q > shown) roundAt(d, shown);
    }
    roundAt(d, q);
    return toDouble(d, x < 0);
}

// The values index kBuiltins, so the two lists must keep the same order and a new function must be
// added at the same place in both.
enum Builtin : int {
    B_SUM, B_MIN, B_MAX, B_AVERAGE, B_COUNT, B_COUNTA, B_PRODUCT, B_IF, B_AND, B_OR, B_NOT, B_ABS,
    B_ROUND, B_INT, B_MOD, B_SQRT, B_LEN, B_LEFT, B_RIGHT, B_MID, B_CONCATENATE, B_VALUE, B_POWER,
    B_PI, B_UPPER, B_LOWER, B_TRIM, B_ISBLANK, B_ISNUMBER, B_ISTEXT, B_ISERROR, B_TRUE, B_FALSE,
    B_COUNT_OF
};

struct BuiltinInfo { const char* name; int minArgs, maxArgs; };
constexpr BuiltinInfo kBuiltins[B_COUNT_OF] = {
    {"SUM", 1, 255}, {"MIN", 1, 255}, {"MAX", 1, 255}, {"AVERAGE", 1, 255}, {"COUNT", 1, 255},
    {"COUNTA", 1, 255}, {"PRODUCT", 1, 255}, {"IF", 2, 3}, {"AND", 1, 255}, {"OR", 1, 255},
    {"NOT", 1, 1}, {"ABS", 1, 1}, {"ROUND", 1, 2}, {"INT", 1, 1}, {"MOD", 2, 2}, {"SQRT", 1, 1},
    {"LEN", 1, 1}, {"LEFT", 1, 2}, {"RIGHT", 1, 2}, {"MID", 3, 3}, {"CONCATENATE", 1, 255},
    {"VALUE", 1, 1}, {"POWER", 2, 2}, {"PI", 0, 0}, {"UPPER", 1, 1}, {"LOWER", 1, 1}, {"TRIM", 1, 1},
    {"ISBLANK", 1, 1}, {"ISNUMBER", 1, 1}, {"ISTEXT", 1, 1}, {"ISERROR", 1, 1}, {"TRUE", 0, 0},
    {"FALSE", 0, 0},
};

}  // namespace

// Exact comparison, so the name must already be in upper case. The index found is the id that
// Evaluator::builtin switches on.
int builtinId(std::string_view name) {
    for (int i = 0; i < B_COUNT_OF; ++i)
        if (name == kBuiltins[i].name) return i;
    return -1;
}

// Runs one formula program at a time on a value stack. Results of other formulas are read from
// their slots without checking whether they are current, so evaluateSlots must run the slots in
// the order that evaluateOrder gave. One object serves a whole run and reuses its stack.
class Evaluator {
public:
    explicit Evaluator(Sheet& sheet) : sheet_(sheet) {}

    Value run(std::uint32_t slotId) {
        stack_.clear();
        // The program is copied out only when custom functions could change
        // the formula table under it; they cannot (see setFormula), so a
        // reference into the table is safe while this runs.
        const Program& program = sheet_.slots_[slotId].program;
        // Programs are in postfix order: =A1+2*3 comes as Ref, 2, 3, Mul, Add. The product leaves
        // 6 above the reference, and Add then resolves the reference and leaves one value.
        for (const Token& t : program.code) {
            switch (t.op) {
                case Op::Number: push(Value::makeNumber(t.number)); break;
                case Op::Bool: push(Value::makeBool(t.number != 0)); break;
                case Op::Text: push(Value::makeText(program.texts[t.index])); break;
                case Op::Error: push(Value::makeError(static_cast<ErrorCode>(t.index))); break;
                // An omitted argument is an empty value given directly; SUM and AND skip it and
                // COUNTA does not count it.
                case Op::Missing: push(Value{}); break;
                case Op::Ref: { Operand o; o.kind = Operand::Ref; o.c1 = t.c1; o.r1 = t.r1; stack_.push_back(std::move(o)); break; }
                case Op::Range: {
                    Operand o;
                    o.kind = Operand::Range;
                    o.c1 = std::min(t.c1, t.c2); o.c2 = std::max(t.c1, t.c2);
                    o.r1 = std::min(t.r1, t.r2); o.r2 = std::max(t.r1, t.r2);
                    stack_.push_back(std::move(o));
                    break;
                }
                case Op::Paren: break;
                case Op::Neg: case Op::Plus: case Op::Percent: {
                    if (stack_.empty()) return Value::makeError(ErrorCode::Value);
                    Value v = scalar(stack_.back());
                    stack_.pop_back();
                    // Unary plus converts nothing, so +"abc" stays text. It does resolve a
                    // reference, and what follows sees a plain value.
                    if (t.op == Op::Plus) { push(std::move(v)); break; }
                    double d = 0;
                    ErrorCode e = toNumber(v, d);
                    push(e != ErrorCode::None ? Value::makeError(e) : numberResult(t.op == Op::Neg ? -d : d / 100));
                    break;
                }
                case Op::Call: {
                    if (stack_.size() < t.argc) return Value::makeError(ErrorCode::Value);
                    std::size_t first = stack_.size() - t.argc;
                    // The arguments stay on the stack during the call, since the function reads
                    // them there; they are removed once the result is in `v`.
                    Value v = t.function >= 0 ? builtin(t.function, first, t.argc)
                                              : custom(program.texts[t.index], first, t.argc);
                    stack_.resize(first);
                    push(std::move(v));
                    break;
                }
                default: {
                    if (stack_.size() < 2) return Value::makeError(ErrorCode::Value);
                    // The right operand was pushed last and comes off first, which matters for
                    // subtraction, division, powers and comparisons.
                    Value b = scalar(stack_.back());
                    stack_.pop_back();
                    Value a = scalar(stack_.back());
                    stack_.pop_back();
                    push(binary(t.op, a, b));
                    break;
                }
            }
        }
        if (stack_.size() != 1) return Value::makeError(ErrorCode::Value);
        // The operand is left on the stack because the next check still needs its kind. A block of
        // several cells as the final result becomes #VALUE! in scalar.
        Value r = scalar(stack_.back());
        // A formula that is a bare reference to an empty cell shows 0, as in
        // spreadsheets; a function that gave no value leaves the cell empty.
        if (r.type == Value::Type::Empty && stack_.back().kind != Operand::Val) r = Value::makeNumber(0);
        return r;
    }

private:
    void push(Value v) { Operand o; o.value = std::move(v); stack_.push_back(std::move(o)); }

    // References hold storage coordinates, so they are read directly: a
    // cell kept beyond the counts reads the same through a reference as
    // through a block.
    Value cell(int col, int row) const {
        const Sheet::Cell* c = sheet_.findCell(col, row);
        if (!c) return Value{};
        // The typed result is used, not the cell's text, so a formula that gives the text "3" is
        // read as text and not as a number.
        if (c->formula) return sheet_.slots_[c->formula - 1].result;
        return sheet_.dataValue(*c);
    }

    // Reduces an operand to one value. A block of a single cell counts as that cell; a larger one
    // has no single value and gives #VALUE!.
    Value scalar(const Operand& o) const {
        if (o.kind == Operand::Ref) return cell(o.c1, o.r1);
        if (o.kind == Operand::Range) {
            if (o.c1 == o.c2 && o.r1 == o.r2) return cell(o.c1, o.r1);
            return Value::makeError(ErrorCode::Value);
        }
        return o.value;
    }

    // Visits the stored cells of a block; cells never written are empty and
    // every function below ignores empty cells in blocks.
    template <class F>
    void forEachCell(const Operand& o, F f) const {
        int rEnd = std::min<int>(o.r2, static_cast<int>(sheet_.rows_.size()) - 1);
        for (int r = o.r1; r <= rEnd; ++r) {
            const Sheet::Row* row = &sheet_.rows_[r];
            int cEnd = std::min<int>(o.c2, static_cast<int>(row->cells.size()) - 1);
            for (int c = o.c1; c <= cEnd; ++c) {
                const Sheet::Cell& cellRef = row->cells[c];
                if (cellRef.formula) {
                    // Formula results are passed on even when empty, so callbacks must test the
                    // type themselves.
                    f(sheet_.slots_[cellRef.formula - 1].result);
                } else if (!cellRef.data.empty()) {
                    // Most cells of a block are plain numbers: no value is built for them.
                    if (sheet_.plainNumber(cellRef, number_.number)) f(number_);
                    else f(sheet_.dataValue(cellRef));
                }
            }
        }
    }

    Value binary(Op op, const Value& a, const Value& b) {
        if (op == Op::Concat) {
            if (a.isError()) return a;
            if (b.isError()) return b;
            return Value::makeText(valueToText(a) + valueToText(b));
        }
        // Relies on the six comparison operators standing together in Op, from Eq to Ge.
        if (op >= Op::Eq && op <= Op::Ge) {
            if (a.isError()) return a;
            if (b.isError()) return b;
            int c = compare(a, b);
            bool r = false;
            switch (op) {
                case Op::Eq: r = c == 0; break;
                case Op::Ne: r = c != 0; break;
                case Op::Lt: r = c < 0; break;
                case Op::Le: r = c <= 0; break;
                case Op::Gt: r = c > 0; break;
                default: r = c >= 0; break;
            }
            return Value::makeBool(r);
        }
        double x = 0, y = 0;
        // The left operand is converted first, so when both fail its error is the one reported.
        if (ErrorCode e = toNumber(a, x); e != ErrorCode::None) return Value::makeError(e);
        if (ErrorCode e = toNumber(b, y); e != ErrorCode::None) return Value::makeError(e);
        switch (op) {
            case Op::Add: return numberResult(x + y);
            case Op::Sub: return numberResult(x - y);
            case Op::Mul: return numberResult(x * y);
            case Op::Div: return y == 0 ? Value::makeError(ErrorCode::Div0) : numberResult(x / y);
            case Op::Pow:
                // std::pow would give infinity for 0^-1 and 1 for 0^0; the formula language
                // reports #DIV/0! and #NUM! instead. A negative base with a fractional exponent
                // gives NaN, which numberResult turns into #NUM!.
                if (x == 0 && y < 0) return Value::makeError(ErrorCode::Div0);
                if (x == 0 && y == 0) return Value::makeError(ErrorCode::Num);
                return numberResult(std::pow(x, y));
            default: return Value::makeError(ErrorCode::Value);
        }
    }

    // Order of mixed types as spreadsheets sort them: numbers, then texts,
    // then booleans; an empty cell is 0, "" or FALSE as its partner needs.
    static int compare(Value a, Value b) {
        // Different types are ordered by rank alone, so any text is greater than any number and
        // FALSE is greater than any text.
        auto rank = [](Value::Type t) { return t == Value::Type::Number ? 0 : t == Value::Type::Text ? 1 : 2; };
        if (a.type == Value::Type::Empty && b.type == Value::Type::Empty) return 0;
        if (a.type == Value::Type::Empty) a = emptyLike(b.type);
        if (b.type == Value::Type::Empty) b = emptyLike(a.type);
        if (rank(a.type) != rank(b.type)) return rank(a.type) < rank(b.type) ? -1 : 1;
        if (a.type == Value::Type::Text) return compareText(a.text, b.text);
        // Numbers compare as cells show them: each rounded to 15 significant
        // digits first, so binary noise never decides (0.1+0.2 = 0.3 holds)
        // and a difference below the 15th digit counts as equal for all six
        // operators alike. Rounding moves a number by at most 5e-15 of itself
        // and keeps the order, so numbers further apart keep theirs unrounded.
        double x = a.number, y = b.number;
        if (x == y) return 0;
        // The decimal conversion is needed for close numbers alone. Rounding moves each by at most
        // 5e-15 of itself, both together by 1e-14, so a gap above 2e-14 cannot close or turn
        // round. The larger of the two sizes makes the limit relative.
        if (!(std::fabs(x - y) > 2e-14 * std::max(std::fabs(x), std::fabs(y)))) {
            x = roundSignificant(x, kShownDigits);
            y = roundSignificant(y, kShownDigits);
        }
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    static Value emptyLike(Value::Type t) {
        if (t == Value::Type::Text) return Value::makeText("");
        if (t == Value::Type::Bool) return Value::makeBool(false);
        return Value::makeNumber(0);
    }

    Value builtin(int id, std::size_t first, int argc) {
        const BuiltinInfo& info = kBuiltins[id];
        if (argc < info.minArgs || argc > info.maxArgs) return Value::makeError(ErrorCode::Value);
        // Points into the stack, so nothing may be pushed while a function still uses its
        // arguments.
        Operand* args = stack_.data() + first;
        switch (id) {
            case B_SUM: case B_MIN: case B_MAX: case B_AVERAGE: case B_PRODUCT: return aggregate(id, args, argc);
            case B_COUNT: case B_COUNTA: {
                double n = 0;
                for (int i = 0; i < argc; ++i) {
                    const Operand& o = args[i];
                    if (o.kind == Operand::Val) {
                        double d = 0;
                        // Values given directly are converted and cells are not: COUNT("3") and
                        // COUNT(TRUE) give 1, while a cell that holds TRUE adds nothing. COUNTA
                        // counts whatever is not empty, errors included.
                        if (id == B_COUNTA ? o.value.type != Value::Type::Empty
                                           : (o.value.type != Value::Type::Error && toNumber(o.value, d) == ErrorCode::None &&
                                              o.value.type != Value::Type::Empty))
                            ++n;
                        continue;
                    }
                    Operand block = o;
                    // A Ref leaves its second corner at 0, so it is set here to make a block of
                    // one cell for forEachCell.
                    if (o.kind == Operand::Ref) { block.c2 = o.c1; block.r2 = o.r1; }
                    forEachCell(block, [&](const Value& v) {
                        if (id == B_COUNTA ? v.type != Value::Type::Empty : v.type == Value::Type::Number) ++n;
                    });
                }
                return Value::makeNumber(n);
            }
            // The program has no jumps, so both branches are already on the stack. Only the chosen
            // one is returned, and an error in the other is dropped. Without a third argument a
            // false condition gives FALSE.
            case B_IF: {
                bool c = false;
                if (ErrorCode e = toBool(scalar(args[0]), c); e != ErrorCode::None) return Value::makeError(e);
                if (c) return emptyToZero(scalar(args[1]));
                if (argc < 3) return Value::makeBool(false);
                return emptyToZero(scalar(args[2]));
            }
            case B_AND: case B_OR: {
                // AND starts as true and OR as false, so the first value decides. `any` tells
                // whether a usable value was seen at all; a block of texts or empty cells alone
                // ends in #VALUE!.
                bool any = false, result = id == B_AND;
                for (int i = 0; i < argc; ++i) {
                    const Operand& o = args[i];
                    if (o.kind == Operand::Val) {
                        if (o.value.type == Value::Type::Empty) continue;
                        bool b = false;
                        if (ErrorCode e = toBool(o.value, b); e != ErrorCode::None) return Value::makeError(e);
                        any = true;
                        result = id == B_AND ? (result && b) : (result || b);
                        continue;
                    }
                    Operand block = o;
                    if (o.kind == Operand::Ref) { block.c2 = o.c1; block.r2 = o.r1; }
                    ErrorCode err = ErrorCode::None;
                    forEachCell(block, [&](const Value& v) {
                        // forEachCell cannot be stopped, so the first error is remembered and
                        // reported after the block, even if the logical result was already
                        // settled.
                        if (v.type == Value::Type::Error) { if (err == ErrorCode::None) err = v.error; return; }
                        if (v.type != Value::Type::Number && v.type != Value::Type::Bool) return;
                        any = true;
                        result = id == B_AND ? (result && v.number != 0) : (result || v.number != 0);
                    });
                    if (err != ErrorCode::None) return Value::makeError(err);
                }
                if (!any) return Value::makeError(ErrorCode::Value);
                return Value::makeBool(result);
            }
            case B_NOT: {
                bool b = false;
                if (ErrorCode e = toBool(scalar(args[0]), b); e != ErrorCode::None) return Value::makeError(e);
                return Value::makeBool(!b);
            }
            case B_ABS: case B_INT: case B_SQRT: {
                double d = 0;
                if (ErrorCode e = toNumber(scalar(args[0]), d); e != ErrorCode::None) return Value::makeError(e);
                if (id == B_ABS) return numberResult(std::fabs(d));
                // INT rounds down, not toward zero: -2.5 becomes -3.
                if (id == B_INT) return numberResult(std::floor(d));
                if (d < 0) return Value::makeError(ErrorCode::Num);
                return numberResult(std::sqrt(d));
            }
            case B_ROUND: {
                // `digits` stays 0 when the second argument is absent. It is clamped before the
                // cast, because converting a double outside the range of int is undefined.
                double d = 0, digits = 0;
                if (ErrorCode e = toNumber(scalar(args[0]), d); e != ErrorCode::None) return Value::makeError(e);
                if (argc > 1)
                    if (ErrorCode e = toNumber(scalar(args[1]), digits); e != ErrorCode::None) return Value::makeError(e);
                // Digits are cut toward zero; beyond 400 either way every double
                // is already whole or rounds to zero.
                return numberResult(roundHalfAway(d, static_cast<int>(std::trunc(std::clamp(digits, -400.0, 400.0)))));
            }
            case B_MOD: case B_POWER: {
                double a = 0, b = 0;
                if (ErrorCode e = toNumber(scalar(args[0]), a); e != ErrorCode::None) return Value::makeError(e);
                if (ErrorCode e = toNumber(scalar(args[1]), b); e != ErrorCode::None) return Value::makeError(e);
                if (id == B_POWER) return binary(Op::Pow, Value::makeNumber(a), Value::makeNumber(b));
                if (b == 0) return Value::makeError(ErrorCode::Div0);
                // The result takes the sign of the divisor: MOD(-3, 2) is -3 - 2 * -2 = 1, and
                // MOD(3, -2) is 3 - (-2) * (-2) = -1.
                return numberResult(a - b * std::floor(a / b));
            }
            case B_LEN: case B_UPPER: case B_LOWER: case B_TRIM: {
                Value v = scalar(args[0]);
                if (v.isError()) return v;
                std::string s = valueToText(v);
                // Numbers are measured by their text, and the length is in bytes.
                if (id == B_LEN) return Value::makeNumber(static_cast<double>(s.size()));
                if (id == B_UPPER) for (char& c : s) c = up(c);
                if (id == B_LOWER) for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                if (id == B_TRIM) {
                    std::string t;
                    for (char c : s) {
                        // Drops leading blanks and all but the first of a run, so at most one
                        // blank is left at the end for the loop below to remove: "  a   b "
                        // becomes "a b".
                        if (c == ' ' && (t.empty() || t.back() == ' ')) continue;
                        t += c;
                    }
                    while (!t.empty() && t.back() == ' ') t.pop_back();
                    s = std::move(t);
                }
                return Value::makeText(std::move(s));
            }
            case B_LEFT: case B_RIGHT: {
                Value v = scalar(args[0]);
                if (v.isError()) return v;
                double n = 1;
                if (argc > 1)
                    if (ErrorCode e = toNumber(scalar(args[1]), n); e != ErrorCode::None) return Value::makeError(e);
                if (n < 0) return Value::makeError(ErrorCode::Value);
                std::string s = valueToText(v);
                // The minimum is taken in double before the cast, as a huge count would not fit an
                // integer. It also keeps `k` within the text, so the subtraction for RIGHT cannot
                // wrap.
                std::size_t k = static_cast<std::size_t>(std::min<double>(std::trunc(n), static_cast<double>(s.size())));
                return Value::makeText(id == B_LEFT ? s.substr(0, k) : s.substr(s.size() - k));
            }
            case B_MID: {
                Value v = scalar(args[0]);
                if (v.isError()) return v;
                double start = 0, n = 0;
                if (ErrorCode e = toNumber(scalar(args[1]), start); e != ErrorCode::None) return Value::makeError(e);
                if (ErrorCode e = toNumber(scalar(args[2]), n); e != ErrorCode::None) return Value::makeError(e);
                if (start < 1 || n < 0) return Value::makeError(ErrorCode::Value);
                std::string s = valueToText(v);
                // Positions count from 1: MID("abcdef", 2, 3) starts at index 1 and gives "bcd". A
                // start behind the end gives an empty text and must be caught here, because substr
                // throws for it.
                double from = std::trunc(start) - 1;
                if (from >= static_cast<double>(s.size())) return Value::makeText("");
                return Value::makeText(s.substr(static_cast<std::size_t>(from),
                                                static_cast<std::size_t>(std::min<double>(std::trunc(n), 1e9))));
            }
            case B_CONCATENATE: {
                std::string s;
                for (int i = 0; i < argc; ++i) {
                    if (args[i].kind == Operand::Range && !(args[i].c1 == args[i].c2 && args[i].r1 == args[i].r2))
                        return Value::makeError(ErrorCode::Value);
                    Value v = scalar(args[i]);
                    if (v.isError()) return v;
                    s += valueToText(v);
                    // Checked inside the loop, so a long argument list cannot build a text far
                    // beyond the limit before it is refused.
                    if (s.size() > 32767) return Value::makeError(ErrorCode::Value);
                }
                return Value::makeText(std::move(s));
            }
            case B_VALUE: {
                Value v = scalar(args[0]);
                if (v.isError()) return v;
                if (v.type == Value::Type::Number) return v;
                double d = 0;
                if (v.type == Value::Type::Empty) return Value::makeNumber(0);
                if (v.type == Value::Type::Text && parseNumber(v.text, d)) return Value::makeNumber(d);
                // Booleans end here, so VALUE(TRUE) is #VALUE!, although arithmetic takes TRUE as
                // 1.
                return Value::makeError(ErrorCode::Value);
            }
            case B_PI: return Value::makeNumber(3.14159265358979323846);
            // These tests look at the type and pass no error on. A cell whose formula gave ""
            // holds a text, so ISBLANK is false for it.
            case B_ISBLANK: return Value::makeBool(scalar(args[0]).type == Value::Type::Empty);
            case B_ISNUMBER: return Value::makeBool(scalar(args[0]).type == Value::Type::Number);
            case B_ISTEXT: return Value::makeBool(scalar(args[0]).type == Value::Type::Text);
            case B_ISERROR: return Value::makeBool(scalar(args[0]).type == Value::Type::Error);
            case B_TRUE: return Value::makeBool(true);
            case B_FALSE: return Value::makeBool(false);
        }
        return Value::makeError(ErrorCode::Name);
    }

    // IF resolves its branch to a plain value, so run can no longer see that it came from a
    // reference to an empty cell. The change to 0 is therefore made here.
    static Value emptyToZero(Value v) {
        if (v.type == Value::Type::Empty) return Value::makeNumber(0);
        return v;
    }

    // SUM and friends: numbers in blocks and references count, texts and
    // booleans there are skipped; values given directly are converted, so
    // SUM("3", TRUE) is 4 and SUM("x") is #VALUE!.
    Value aggregate(int id, const Operand* args, int argc) {
        // All five results are gathered in one pass and the switch below picks one, so an overflow
        // in the product does not disturb a sum. The infinite starting values of `lo` and `hi`
        // give way to the first number taken.
        double sum = 0, product = 1, lo = HUGE_VAL, hi = -HUGE_VAL;
        double n = 0;
        ErrorCode err = ErrorCode::None;
        auto take = [&](double d) {
            sum += d; product *= d; lo = std::min(lo, d); hi = std::max(hi, d); ++n;
        };
        for (int i = 0; i < argc && err == ErrorCode::None; ++i) {
            const Operand& o = args[i];
            if (o.kind == Operand::Val) {
                if (o.value.type == Value::Type::Empty) continue;
                double d = 0;
                err = toNumber(o.value, d);
                if (err == ErrorCode::None) take(d);
                continue;
            }
            Operand block = o;
            if (o.kind == Operand::Ref) { block.c2 = o.c1; block.r2 = o.r1; }
            forEachCell(block, [&](const Value& v) {
                if (v.type == Value::Type::Error) { if (err == ErrorCode::None) err = v.error; return; }
                if (v.type == Value::Type::Number) take(v.number);
            });
        }
        if (err != ErrorCode::None) return Value::makeError(err);
        switch (id) {
            case B_SUM: return numberResult(sum);
            // Without any number, PRODUCT, MIN and MAX give 0, which hides the starting values 1
            // and infinity; AVERAGE gives #DIV/0!.
            case B_PRODUCT: return numberResult(n ? product : 0);
            case B_MIN: return numberResult(n ? lo : 0);
            case B_MAX: return numberResult(n ? hi : 0);
            default: return n ? numberResult(sum / n) : Value::makeError(ErrorCode::Div0);
        }
    }

    // Calls a registered function with its arguments turned into records. An unknown name is
    // #NAME?, a wrong number of arguments or too deep nesting is #VALUE!.
    Value custom(const std::string& name, std::size_t first, int argc) {
        const Sheet::CustomEntry* entry = sheet_.findCustom(name);
        if (!entry || !entry->function) return Value::makeError(ErrorCode::Name);
        if (argc < entry->minArgs || argc > entry->maxArgs) return Value::makeError(ErrorCode::Value);
        if (customDepth >= kMaxCustomDepth) return Value::makeError(ErrorCode::Value);
        std::vector<ValueRecord> records(argc);
        for (int i = 0; i < argc; ++i) {
            const Operand& o = stack_[first + i];
            ValueRecord& r = records[i];
            // Blocks are handed over as coordinates, even those of one cell. A single reference is
            // handed over that way only with PassReferences and is otherwise resolved to its
            // value.
            if (o.kind == Operand::Range) {
                r.type = ValueRecord::Range;
                r.col = o.c1; r.row = o.r1; r.col2 = o.c2; r.row2 = o.r2;
                continue;
            }
            if (o.kind == Operand::Ref && (entry->flags & PassReferences)) {
                r.type = ValueRecord::CellRef;
                r.col = o.c1; r.row = o.r1;
                continue;
            }
            toRecord(scalar(o), r);
        }
        // Copy the function: it may replace the registration of its own grid.
        CustomFunction fn = entry->function;
        ValueRecord result;
        // The function has to mark its result as valid. If it returns true and leaves the status
        // alone, the formula has no value and its cell stays empty.
        result.status = ValueRecord::NoValue;
        ++customDepth;
        bool ok = fn(sheet_, result, std::span<const ValueRecord>(records));
        --customDepth;
        if (!ok || result.status == ValueRecord::Failed) return Value::makeError(ErrorCode::Value);
        if (result.status != ValueRecord::Valid) return Value{};
        switch (result.type) {
            case ValueRecord::Long: return Value::makeNumber(result.longValue);
            case ValueRecord::Double: return numberResult(result.doubleValue);
            case ValueRecord::Text: return Value::makeText(result.text);
            // A returned reference is followed to the value of that cell at this moment. The
            // function's answer is no recorded dependency, so a later change of that cell does not
            // by itself reach this formula.
            case ValueRecord::CellRef: return cell(result.col, result.row);
            default: return Value::makeError(ErrorCode::Value);
        }
    }

    // Records have no type for booleans or empty cells: TRUE and FALSE arrive as the longs 1 and
    // 0, and an empty value as a text record with no text set. An error arrives with status Failed
    // and its text, and the function is still called.
    static void toRecord(const Value& v, ValueRecord& r) {
        switch (v.type) {
            case Value::Type::Number: r.type = ValueRecord::Double; r.doubleValue = v.number; break;
            case Value::Type::Bool: r.type = ValueRecord::Long; r.longValue = v.number != 0; break;
            case Value::Type::Text: r.type = ValueRecord::Text; r.text = v.text; break;
            case Value::Type::Empty: r.type = ValueRecord::Text; break;
            case Value::Type::Error: r.status = ValueRecord::Failed; r.type = ValueRecord::Text; r.text = valueToText(v); break;
        }
    }

    Sheet& sheet_;
    std::vector<Operand> stack_;
    // Scratch value that forEachCell refills for each plain number. Callbacks receive a reference
    // to it and must copy what they want to keep. It is mutable because forEachCell is const.
    mutable Value number_ = Value::makeNumber(0);
};

// Evaluates the slots in the given order; `cyclic` runs parallel to `order`. While the flag is
// set, afterChange, calculatePending, recalc and recalcCell refuse to start, so runs on one grid
// do not nest.
void Sheet::evaluateSlots(const std::vector<std::uint32_t>& order, const std::vector<std::uint8_t>& cyclic) {
    recalculating_ = true;
    Evaluator eval(*this);
    for (std::size_t i = 0; i < order.size(); ++i) {
        std::uint32_t id = order[i];
        if (!slots_[id].alive) continue;
        Value v;
        if (slots_[id].broken) v = Value::makeError(ErrorCode::Name);
        else if (cyclic[i]) v = Value::makeError(ErrorCode::Circular);
        else v = eval.run(id);
        // The result is stored before the next slot runs, because later formulas in the order read
        // it from here.
        slots_[id].result = std::move(v);
        writeResult(slots_[id]);
    }
    recalculating_ = false;
}

// ---- Values of cells ------------------------------------------------------------------------

Value Sheet::dataValue(const Cell& cell) const {
    const CellType& type = types_[cell.type];
    const std::string& d = cell.data;
    switch (type.kind) {
        // Only the exact text "1" is checked; anything else, an empty cell included, counts as 0.
        case CellKind::CheckBox: return Value::makeNumber(d == "1" ? 1 : 0);
        case CellKind::ComboBox:
            // A choice counts as its position in the list, from 0: with the items red and green,
            // "green" is 1. A text that is not in the list stays text.
            for (std::size_t i = 0; i < type.items.size(); ++i)
                if (type.items[i] == d) return Value::makeNumber(static_cast<double>(i));
            return d.empty() ? Value{} : Value::makeText(d);
        default: break;
    }
    if (d.empty()) return Value{};
    // The parse is cached in the cell: 0 is not yet tried, 1 is a number, 2 is not a number. Code
    // that changes `data` must call dataChanged afterwards, as writeResult does, or the old number
    // could be read.
    if (cell.numberState == 0) cell.numberState = parseNumber(d, cell.number) ? 1 : 2;
    if (cell.numberState == 1) return Value::makeNumber(cell.number);
    if (d.size() == 4 && compareText(d, "TRUE") == 0) return Value::makeBool(true);
    if (d.size() == 5 && compareText(d, "FALSE") == 0) return Value::makeBool(false);
    return Value::makeText(d);
}

Value Sheet::cellValue(int col, int row) const {
    // Waiting formulas are brought up to date before the read, so a caller does not see a result
    // from before the last change. The position is then mapped to storage coordinates, which
    // Evaluator::cell does not need to do.
    flushPending();
    const Cell* c = findCell(colIndex(col), rowIndex(row));
    if (!c) return Value{};
    if (c->formula) return slots_[c->formula - 1].result;
    return dataValue(*c);
}

}  // namespace spread
