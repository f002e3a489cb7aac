/*
 * Checks that a text reads as one equation by recursive descent, without working out a value or
 * building a tree. readEquation makes a reader for each call; read takes the name and "=", then
 * expression, term, factor and primary call one another in order of binding strength. They share
 * the cursor at_, which only moves forward, and fault_, which holds the reason of a failure. The
 * first failure ends the reading, so the cursor still shows where it stopped.
 */
#include "keldra/macro/macro_equations.h"

#include <string_view>

namespace {

// Only ASCII letters count, whatever the locale; "_" is among them, so it may open a name.
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

class EquationReader {
public:
    explicit EquationReader(std::string_view text) : s_(text) {}

    bool read(EquationFault& fault, int& position) {
        skipBlanks();
        // The missing sign is reported before the bad name: "3x" gives noEquals, "3x = 1" gives
        // badName.
        if (!name()) return fail(s_.find('=') == std::string_view::npos ? EquationFault::noEquals
                                                                        : EquationFault::badName);
        skipBlanks();
        if (!take('=')) return fail(EquationFault::noEquals);
        if (!expression(0)) return fail(fault_);
        skipBlanks();
        // A whole expression has been read, so what is left is the fault: ")" in "a = 1)" was
        // never opened, and "b" in "a = 2 b" has no operator before it.
        if (at_ < s_.size()) {
            if (s_[at_] == ')') return fail(EquationFault::brackets);
            return fail(s_[at_] == '=' ? EquationFault::noEquals : EquationFault::badExpression);
        }
        fault = EquationFault::none;
        position = -1;
        return true;
    }
    EquationFault fault() const { return fault_; }
    int position() const { return int(at_); }

private:
    bool fail(EquationFault fault) {
        fault_ = fault;
        return false;
    }
    void skipBlanks() {
        while (at_ < s_.size() && (s_[at_] == ' ' || s_[at_] == '\t')) ++at_;
    }
    bool take(char c) {
        skipBlanks();
        if (at_ < s_.size() && s_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    bool name() {
        if (at_ >= s_.size() || !isLetter(s_[at_])) return false;
        while (at_ < s_.size() && (isLetter(s_[at_]) || isDigit(s_[at_]) || s_[at_] == '.')) ++at_;
        return true;
    }
    bool number() {
        const size_t start = at_;
        while (at_ < s_.size() && isDigit(s_[at_])) ++at_;
        if (at_ < s_.size() && s_[at_] == '.') {
            ++at_;
            while (at_ < s_.size() && isDigit(s_[at_])) ++at_;
        }
        // "5." and ".5" are numbers, a point alone is not.
        if (at_ - start == 1 && s_[start] == '.') return false;
        // The cursor passes the exponent only once a digit is found, so "1e+" is reported at its
        // "e".
        if (at_ < s_.size() && (s_[at_] == 'e' || s_[at_] == 'E')) {
            size_t e = at_ + 1;
            if (e < s_.size() && (s_[e] == '+' || s_[e] == '-')) ++e;
            if (e >= s_.size() || !isDigit(s_[e])) return false;
            while (e < s_.size() && isDigit(s_[e])) ++e;
            at_ = e;
        }
        return at_ > start;
    }
    // expression := term (("+" | "-") term)*
    bool expression(int depth) {
        if (!term(depth)) return false;
        while (take('+') || take('-'))
            if (!term(depth)) return false;
        return true;
    }
    // term := factor (("*" | "/") factor)*
    bool term(int depth) {
        if (!factor(depth)) return false;
        while (take('*') || take('/'))
            if (!factor(depth)) return false;
        return true;
    }
    // factor := ("+" | "-") factor | primary ("^" factor)?
    bool factor(int depth) {
        // Signs, powers and brackets all add to this one depth, and 199 is the deepest that is
        // read. Sums and products loop instead, so their length is not limited.
        if (depth >= kMaxEquationDepth) return fail(EquationFault::badExpression);
        if (take('+') || take('-')) return factor(depth + 1);
        if (!primary(depth)) return false;
        // The exponent is itself a factor, so powers group to the right, "2^3^2" as 2^(3^2), and
        // "2^-1" may carry a sign.
        if (take('^')) return factor(depth + 1);
        return true;
    }
    // primary := number | name ["(" [expression ("," expression)*] ")"] | "(" expression ")"
    bool primary(int depth) {
        skipBlanks();
        if (at_ >= s_.size()) return fail(EquationFault::badExpression);
        const char c = s_[at_];
        if (isDigit(c) || c == '.') return number() || fail(EquationFault::badExpression);
        if (isLetter(c)) {
            name();
            if (!take('(')) return true;
            if (take(')')) return true;
            do {
                if (!expression(depth + 1)) return false;
            } while (take(','));
            return take(')') || fail(closingFault());
        }
        if (c == '(') {
            ++at_;
            if (!expression(depth + 1)) return false;
            return take(')') || fail(closingFault());
        }
        return fail(c == ')' ? EquationFault::brackets : EquationFault::badExpression);
    }
    // A bracket left open at the end, or something else where ")" belongs.
    EquationFault closingFault() {
        // "(1" ends too early and gives brackets; in "(1 2)" the "2" stands in the way and gives
        // badExpression.
        skipBlanks();
        return at_ >= s_.size() ? EquationFault::brackets : EquationFault::badExpression;
    }

    std::string_view s_;
    size_t at_ = 0;
    EquationFault fault_ = EquationFault::badExpression;
};

}  // namespace

bool readEquation(const Kry_String& text, EquationFault& fault, int& position) {
    EquationReader reader(text.str());
    if (reader.read(fault, position)) return true;
    fault = reader.fault();
    position = reader.position();
    return false;
}
