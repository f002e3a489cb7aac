// Formula texts: values as text, the parser that compiles a formula into a
// postfix program, and the printer that turns a program back into text.
#include "spread/formula.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "spread/builtins.h"
#include "spread/sheet.h"

namespace spread {

// ---- Values as text --------------------------------------------------------

namespace {

// This one table serves both directions: errorText looks up by code, while parseErrorText and the
// parser's error literals look up by text. A new error code needs a row here, or it prints as
// empty text and cannot be read back.
struct ErrorName { ErrorCode code; std::string_view text; };
constexpr ErrorName kErrorNames[] = {
    {ErrorCode::Div0, "#DIV/0!"}, {ErrorCode::Value, "#VALUE!"}, {ErrorCode::Ref, "#REF!"},
    {ErrorCode::Name, "#NAME?"},  {ErrorCode::Num, "#NUM!"},     {ErrorCode::NA, "#N/A"},
    {ErrorCode::Null, "#NULL!"},  {ErrorCode::Circular, "#CIRC!"},
};

// Converts ASCII letters alone, so the outcome does not depend on the C locale.
char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool equalNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (upper(a[i]) != upper(b[i])) return false;
    return true;
}

}  // namespace

std::string_view errorText(ErrorCode code) {
    for (const auto& e : kErrorNames)
        if (e.code == code) return e.text;
    // A code without a row, such as ErrorCode::None, gives empty text.
    return "";
}

// Compares the whole text without regard to case, so "#n/a" gives NA. Blanks are not trimmed, and
// None means no match.
ErrorCode parseErrorText(std::string_view text) {
    for (const auto& e : kErrorNames)
        if (equalNoCase(e.text, text)) return e.code;
    return ErrorCode::None;
}

std::string formatNumber(double number) {
    // Infinity and NaN have no number text, so they show as "#NUM!". Testing this first also keeps
    // them away from the integer cast below.
    if (!std::isfinite(number)) return std::string(errorText(ErrorCode::Num));
    // Negative zero compares equal to 0 as well, so it prints "0" and not "-0".
    if (number == 0) return "0";
    // to_chars rather than printf: recalculation writes every result as text.
    char buf[64];
    std::to_chars_result r;
    // Whole numbers below 1e15 in magnitude go through long long, which holds them exactly and
    // prints plain digits. Everything else gets 15 significant digits, which hides binary
    // rounding: 0.1 + 0.2 prints as 0.3.
    if (std::fabs(number) < 1e15 && number == std::trunc(number))
        r = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(number));
    else
        r = std::to_chars(buf, buf + sizeof buf, number, std::chars_format::general, 15);
    return std::string(buf, r.ptr);
}

std::string valueToText(const Value& value) {
    switch (value.type) {
        case Value::Type::Empty: return {};
        case Value::Type::Number: return formatNumber(value.number);
        case Value::Type::Text: return value.text;
        // A Bool keeps its state in the number field, and any non-zero value counts as TRUE.
        case Value::Type::Bool: return value.number != 0 ? "TRUE" : "FALSE";
        case Value::Type::Error: return std::string(errorText(value.error));
    }
    return {};
}

// Reads blanks, an optional sign, a decimal with optional exponent, and an optional "%". For
// example "-12.5%" loses its percent and sign, parses as 12.5, becomes -12.5 and ends as -0.125.
// On failure out keeps its old value.
bool parseNumber(std::string_view text, double& out) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    bool percent = false;
    if (!text.empty() && text.back() == '%') { percent = true; text.remove_suffix(1); }
    bool negative = false;
    // The sign is taken off by hand because from_chars does not accept a leading "+". A second
    // sign, as in "+-5", then fails the digit test below.
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // from_chars also reads "inf", "nan" and the like; only plain decimals count.
    if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text.front())) || text.front() == '.'))
        return false;
    double v = 0;
    auto res = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
    // The whole remainder must be consumed, so "12abc" is rejected, as is a number too large for a
    // double.
    if (res.ec != std::errc() || res.ptr != text.data() + text.size() || !std::isfinite(v)) return false;
    if (negative) v = -v;
    if (percent) v /= 100;
    out = v;
    return true;
}

// Column letters are base 26 with digits 1 to 26 and no zero, hence the "- 1" before both the
// remainder and the division. For 28, 27 % 26 = 1 gives 'B', 27 / 26 = 1 remains and gives 'A', so
// the name is "AB". Zero or a negative column gives an empty string.
std::string columnName(int col) {
    std::string s;
    while (col > 0) {
        int rem = (col - 1) % 26;
        s.insert(s.begin(), static_cast<char>('A' + rem));
        col = (col - 1) / 26;
    }
    return s;
}

// Inverse of columnName: "AB" gives 1 * 26 + 2 = 28. Returns 0 for anything that is not a column
// within kMaxCols, so callers must test for 0.
int columnNumber(std::string_view letters) {
    // Three letters reach at most 18278, so the sum below cannot overflow.
    if (letters.empty() || letters.size() > 3) return 0;
    int n = 0;
    for (char c : letters) {
        char u = upper(c);
        if (u < 'A' || u > 'Z') return 0;
        n = n * 26 + (u - 'A' + 1);
    }
    return n <= kMaxCols ? n : 0;
}

// ---- Parser ------------------------------------------------------------------
//
// Recursive descent straight into postfix code. Every level that can nest
// (parentheses, calls, unary signs) counts against kMaxNesting, so the
// recursion depth of the parser is bounded whatever the input.

namespace {

// Each grammar method emits its operands before its operator, so 1+2*3 becomes 1 2 3 Mul Add. The
// methods call one another from the loosest binding to the tightest: comparison, concat, additive,
// term, power, unary, primary. A false result travels straight up to run, and tokens emitted by
// then stay in out_ for compileFormula to clear.
class Parser {
public:
    Parser(std::string_view text, int col, int row, RefStyle style, Program& out)
        : s_(text), col_(col), row_(row), style_(style), out_(out) {}

    // Succeeds when one expression covers the entire text; anything left over, as in "1 2", is an
    // error. The error string is written on failure only and may be null.
    bool run(std::string* error) {
        skip();
        if (!comparison()) return fail(error);
        skip();
        if (pos_ != s_.size()) { if (error_.empty()) error_ = "unexpected text"; return fail(error); }
        return true;
    }

private:
    bool fail(std::string* error) {
        if (error) *error = error_.empty() ? "syntax error" : error_;
        return false;
    }
    // Keeps the first message, so the innermost cause is not overwritten by callers that fail as a
    // result. Returning false lets callers write "return bad(...)".
    bool bad(const char* why) { if (error_.empty()) error_ = why; return false; }
    void skip() { while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\n' || s_[pos_] == '\r')) ++pos_; }
    // Moves pos_ past blanks even when the answer is false. Callers such as unary rely on this to
    // read s_[pos_] directly afterwards.
    bool peek(char c) { skip(); return pos_ < s_.size() && s_[pos_] == c; }
    bool eat(char c) { if (peek(c)) { ++pos_; return true; } return false; }
    void emit(Op op) { Token t; t.op = op; out_.code.push_back(t); }

    // A failed enter is not undone by leave, which does no harm because the failure ends the whole
    // parse.
    bool enter() { if (++depth_ > kMaxNesting) return bad("nested too deeply"); return true; }
    void leave() { --depth_; }

    bool comparison() {
        if (!concat()) return false;
        for (;;) {
            skip();
            Op op;
            // Two-character operators must be tried before "<" and ">"; otherwise "<=" would be
            // taken as "<" and the "=" would then fail as an operand.
            if (s_.substr(pos_, 2) == "<=") { op = Op::Le; pos_ += 2; }
            else if (s_.substr(pos_, 2) == ">=") { op = Op::Ge; pos_ += 2; }
            else if (s_.substr(pos_, 2) == "<>") { op = Op::Ne; pos_ += 2; }
            else if (eat('=')) op = Op::Eq;
            else if (eat('<')) op = Op::Lt;
            else if (eat('>')) op = Op::Gt;
            else return true;
            // Looping here makes comparisons left-associative: 1<2=TRUE compiles to 1 2 Lt TRUE
            // Eq.
            if (!concat()) return false;
            emit(op);
        }
    }
    bool concat() {
        if (!additive()) return false;
        while (eat('&')) { if (!additive()) return false; emit(Op::Concat); }
        return true;
    }
    bool additive() {
        if (!term()) return false;
        for (;;) {
            Op op;
            if (eat('+')) op = Op::Add; else if (eat('-')) op = Op::Sub; else return true;
            if (!term()) return false;
            emit(op);
        }
    }
    bool term() {
        if (!power()) return false;
        for (;;) {
            Op op;
            if (eat('*')) op = Op::Mul; else if (eat('/')) op = Op::Div; else return true;
            if (!power()) return false;
            emit(op);
        }
    }
    // "^" is left-associative and binds looser than a sign: -2^2 is 4.
    bool power() {
        if (!unary()) return false;
        // The right side is a unary, so 2^-1 needs no parentheses. 2^3^2 becomes 2 3 Pow 2 Pow,
        // which is (2^3)^2.
        while (eat('^')) { if (!unary()) return false; emit(Op::Pow); }
        return true;
    }
    bool unary() {
        if (peek('-') || peek('+')) {
            Op op = s_[pos_] == '-' ? Op::Neg : Op::Plus;
            ++pos_;
            if (!enter()) return false;
            // Recursion accepts runs of signs such as "--1", which is why signs count against the
            // nesting limit. A trailing "%" is consumed by the inner call, so -5% emits 5 Percent
            // Neg.
            bool ok = unary();
            leave();
            if (!ok) return false;
            emit(op);
            return true;
        }
        if (!primary()) return false;
        while (eat('%')) emit(Op::Percent);
        return true;
    }

    bool primary() {
        skip();
        if (pos_ >= s_.size()) return bad("expression expected");
        char c = s_[pos_];
        if (c == '(') {
            ++pos_;
            if (!enter()) return false;
            bool ok = comparison();
            leave();
            if (!ok) return false;
            if (!eat(')')) return bad("')' expected");
            // Parentheses leave a token of their own although postfix order already fixes the
            // grouping. The printer adds none by itself and depends on this token: (1+2)*3 is
            // stored as 1 2 Add Paren 3 Mul.
            emit(Op::Paren);
            return true;
        }
        if (c == '"') return stringLiteral();
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') return numberLiteral();
        if (c == '#') return errorLiteral();
        if (c == '$' || std::isalpha(static_cast<unsigned char>(c)) || c == '_') return nameOrReference();
        return bad("unexpected character");
    }

    bool stringLiteral() {
        ++pos_;
        std::string text;
        for (;;) {
            if (pos_ >= s_.size()) return bad("unterminated text");
            char c = s_[pos_++];
            if (c == '"') {
                // A doubled quote stands for one quote inside the text, so "a""b" is stored as
                // a"b. printFormula doubles it again.
                if (pos_ < s_.size() && s_[pos_] == '"') { text += '"'; ++pos_; continue; }
                break;
            }
            text += c;
        }
        // The token holds an index into texts, so the index must be taken before the push_back.
        Token t; t.op = Op::Text; t.index = static_cast<std::uint32_t>(out_.texts.size());
        out_.texts.push_back(std::move(text));
        out_.code.push_back(t);
        return true;
    }

    bool numberLiteral() {
        std::size_t start = pos_;
        while (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_]))) ++pos_;
        if (pos_ < s_.size() && s_[pos_] == '.') {
            ++pos_;
            while (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_]))) ++pos_;
        }
        if (pos_ < s_.size() && (s_[pos_] == 'e' || s_[pos_] == 'E')) {
            // An "e" without digits after it is not an exponent. The position goes back to the
            // "e", so in "2e" the number is 2 and the leftover letter is reported by the caller.
            std::size_t save = pos_++;
            if (pos_ < s_.size() && (s_[pos_] == '+' || s_[pos_] == '-')) ++pos_;
            if (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_]))) {
                while (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_]))) ++pos_;
            } else {
                pos_ = save;
            }
        }
        double v = 0;
        auto res = std::from_chars(s_.data() + start, s_.data() + pos_, v);
        // Rejects a lone "." and values out of range such as 1e999. No sign can appear here, since
        // unary has already consumed it.
        if (res.ec != std::errc() || res.ptr != s_.data() + pos_ || !std::isfinite(v)) return bad("bad number");
        Token t; t.op = Op::Number; t.number = v;
        out_.code.push_back(t);
        return true;
    }

    bool errorLiteral() {
        for (const auto& e : kErrorNames) {
            // substr shortens itself at the end of the input, so a cut-off name simply fails to
            // match. No name in the table is a prefix of another, so the order of the rows does
            // not matter.
            if (equalNoCase(s_.substr(pos_, e.text.size()), e.text)) {
                pos_ += e.text.size();
                Token t; t.op = Op::Error; t.index = static_cast<std::uint32_t>(e.code);
                out_.code.push_back(t);
                return true;
            }
        }
        return bad("unknown error value");
    }

    static bool identChar(char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.';
    }

    // A1 reference at pos_: [$]letters[$]digits, not followed by a name
    // character or "(".
    bool tryA1(std::size_t& p, int& col, int& row, std::uint8_t& flags, bool second) {
        std::size_t q = p;
        std::uint8_t f = 0;
        if (q < s_.size() && s_[q] == '$') { f |= second ? AbsCol2 : AbsCol1; ++q; }
        std::size_t ls = q;
        while (q < s_.size() && std::isalpha(static_cast<unsigned char>(s_[q]))) ++q;
        if (q == ls || q - ls > 3) return false;
        int c = columnNumber(s_.substr(ls, q - ls));
        if (q < s_.size() && s_[q] == '$') { f |= second ? AbsRow2 : AbsRow1; ++q; }
        std::size_t ds = q;
        while (q < s_.size() && std::isdigit(static_cast<unsigned char>(s_[q]))) ++q;
        // At most seven digits, which keeps the atoi below within the range of int.
        if (q == ds || q - ds > 7) return false;
        // What follows decides whether this is a cell: LOG10( has the shape of a cell, but the "("
        // makes it a function name.
        if (q < s_.size() && (identChar(s_[q]) || s_[q] == '(' || s_[q] == '[')) return false;
        int r = std::atoi(std::string(s_.substr(ds, q - ds)).c_str());
        if (c < 1 || r < 1 || r > kMaxRows) return false;
        col = c; row = r; flags |= f; p = q;
        return true;
    }

    // One R1C1 part: "R" or "C" followed by a number (absolute), "[n]"
    // (relative) or nothing (same row/column).
    bool r1c1Part(std::size_t& q, char letter, int host, int limit, int& value, bool& absolute) {
        if (q >= s_.size() || upper(s_[q]) != letter) return false;
        ++q;
        absolute = false;
        value = host;
        if (q < s_.size() && s_[q] == '[') {
            ++q;
            std::size_t ns = q;
            if (q < s_.size() && (s_[q] == '-' || s_[q] == '+')) ++q;
            std::size_t ds = q;
            while (q < s_.size() && std::isdigit(static_cast<unsigned char>(s_[q]))) ++q;
            if (q == ds || q - ds > 7 || q >= s_.size() || s_[q] != ']') return false;
            long off = std::atol(std::string(s_.substr(ns, q - ns)).c_str());
            ++q;
            value = static_cast<int>(host + off);
        } else if (q < s_.size() && std::isdigit(static_cast<unsigned char>(s_[q]))) {
            std::size_t ds = q;
            while (q < s_.size() && std::isdigit(static_cast<unsigned char>(s_[q]))) ++q;
            if (q - ds > 7) return false;
            value = std::atoi(std::string(s_.substr(ds, q - ds)).c_str());
            absolute = true;
        }
        // The limit applies to the resolved position, so "R[-5]" in row 5 gives 0 and is refused.
        return value >= 1 && value <= limit;
    }

    // Both parts must be present, row first. Flags are set only after the last check, so a failed
    // attempt leaves no stray bits behind.
    bool tryR1C1(std::size_t& p, int& col, int& row, std::uint8_t& flags, bool second) {
        std::size_t q = p;
        int r = 0, c = 0;
        bool ar = false, ac = false;
        if (!r1c1Part(q, 'R', row_, kMaxRows, r, ar)) return false;
        if (!r1c1Part(q, 'C', col_, kMaxCols, c, ac)) return false;
        if (q < s_.size() && (identChar(s_[q]) || s_[q] == '(')) return false;
        col = c; row = r;
        if (ac) flags |= second ? AbsCol2 : AbsCol1;
        if (ar) flags |= second ? AbsRow2 : AbsRow1;
        p = q;
        return true;
    }

    // When the style admits both notations, A1 goes first. "RC1" is then column RC, row 1, if that
    // column lies within kMaxCols, while "R1C1" fails as A1 because of the second letter and is
    // read as R1C1.
    bool tryReference(std::size_t& p, int& col, int& row, std::uint8_t& flags, bool second) {
        if (style_ != RefStyle::R1C1 && tryA1(p, col, row, flags, second)) return true;
        if (style_ != RefStyle::A1 && tryR1C1(p, col, row, flags, second)) return true;
        return false;
    }

    // Tries a reference first, then a name, which must be TRUE, FALSE or a call.
    bool nameOrReference() {
        std::size_t p = pos_;
        int c1 = 0, r1 = 0;
        std::uint8_t flags = 0;
        if (tryReference(p, c1, r1, flags, false)) {
            pos_ = p;
            Token t; t.c1 = c1; t.r1 = r1;
            // Blanks may surround the colon, as in "A1 : B2". Without a colon the position returns
            // to just after the reference.
            std::size_t save = pos_;
            skip();
            if (pos_ < s_.size() && s_[pos_] == ':') {
                ++pos_;
                skip();
                std::size_t q = pos_;
                int c2 = 0, r2 = 0;
                // Both ends share one flags variable because they use different bits. The corners
                // are kept as written, so B2:A1 is not put in order here.
                if (!tryReference(q, c2, r2, flags, true)) return bad("range end expected");
                pos_ = q;
                t.op = Op::Range; t.c2 = c2; t.r2 = r2;
            } else {
                pos_ = save;
                t.op = Op::Ref;
            }
            t.flags = flags;
            out_.code.push_back(t);
            return true;
        }
        std::size_t start = pos_;
        while (pos_ < s_.size() && identChar(s_[pos_])) ++pos_;
        std::string name(s_.substr(start, pos_ - start));
        // Names are stored in upper case, so "sum(1)" prints back as "SUM(1)".
        for (char& ch : name) ch = upper(ch);
        // Reached for a "$" that begins no valid reference, since "$" is not a name character.
        if (name.empty()) return bad("name expected");
        skip();
        if (pos_ >= s_.size() || s_[pos_] != '(') {
            if (name == "TRUE" || name == "FALSE") {
                Token t; t.op = Op::Bool; t.number = name == "TRUE" ? 1 : 0;
                out_.code.push_back(t);
                return true;
            }
            return bad("unknown name");
        }
        ++pos_;
        if (!enter()) return false;
        int argc = 0;
        if (!eat(')')) {
            for (;;) {
                skip();
                // An empty argument still emits a token, so argc matches the number of operands:
                // SUM(1,,2) emits 1 Missing 2 with argc 3. SUM() is caught earlier and has argc 0.
                if (peek(',') || peek(')')) emit(Op::Missing);
                else if (!comparison()) { leave(); return false; }
                if (++argc > kMaxArguments) { leave(); return bad("too many arguments"); }
                if (eat(',')) continue;
                if (eat(')')) break;
                leave();
                return bad("',' or ')' expected");
            }
        }
        leave();
        Token t; t.op = Op::Call; t.argc = static_cast<std::uint16_t>(argc);
        // The lookup must come before the name is moved into texts below. Its result is stored
        // unchecked, so an unrecognised function name does not fail the parse.
        t.function = builtinId(name);
        t.index = static_cast<std::uint32_t>(out_.texts.size());
        out_.texts.push_back(std::move(name));
        out_.code.push_back(t);
        return true;
    }

    // A view of the caller's text, which must outlive the parser. Texts kept in the program are
    // copies.
    std::string_view s_;
    std::size_t pos_ = 0;
    // The cell that holds the formula, used to resolve relative R1C1 parts.
    int col_, row_;
    RefStyle style_;
    Program& out_;
    int depth_ = 0;
    std::string error_;
};

}  // namespace

// References are stored as resolved sheet positions, with flags telling which coordinates are
// absolute; col and row matter only for R1C1 offsets. On any failure the program is left empty,
// not half-built.
bool compileFormula(std::string_view text, int col, int row, RefStyle style, Program& program,
                    std::string* error, std::size_t maxLength) {
    program.code.clear();
    program.texts.clear();
    if (text.size() > maxLength) {
        if (error) *error = "formula too long";
        return false;
    }
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    // The leading "=" is optional and removed once, so "==1" fails in the parser.
    if (!text.empty() && text.front() == '=') text.remove_prefix(1);
    Parser parser(text, col, row, style, program);
    if (!parser.run(error)) {
        program.code.clear();
        program.texts.clear();
        return false;
    }
    return true;
}

// ---- Printer -------------------------------------------------------------------

namespace {

// Writes the forms that the parser's reference methods read. In R1C1 a relative row 3 seen from
// host row 5 prints as R[-2], and the host's own row as plain R. The A1 form does not use the
// host.
std::string printRefPart(int col, int row, bool absCol, bool absRow, int hostCol, int hostRow, RefStyle style) {
    std::string s;
    if (style == RefStyle::R1C1) {
        s += 'R';
        if (absRow) s += std::to_string(row);
        else if (row != hostRow) { s += '['; s += std::to_string(row - hostRow); s += ']'; }
        s += 'C';
        if (absCol) s += std::to_string(col);
        else if (col != hostCol) { s += '['; s += std::to_string(col - hostCol); s += ']'; }
        return s;
    }
    if (absCol) s += '$';
    s += columnName(col);
    if (absRow) s += '$';
    s += std::to_string(row);
    return s;
}

int precedenceOf(Op op) {
    switch (op) {
        case Op::Eq: case Op::Ne: case Op::Lt: case Op::Le: case Op::Gt: case Op::Ge: return 1;
        case Op::Concat: return 2;
        case Op::Add: case Op::Sub: return 3;
        case Op::Mul: case Op::Div: return 4;
        case Op::Pow: return 5;
        default: return 9;
    }
}

const char* opText(Op op) {
    switch (op) {
        case Op::Add: return "+"; case Op::Sub: return "-"; case Op::Mul: return "*";
        case Op::Div: return "/"; case Op::Pow: return "^"; case Op::Concat: return "&";
        case Op::Eq: return "="; case Op::Ne: return "<>"; case Op::Lt: return "<";
        case Op::Le: return "<="; case Op::Gt: return ">"; case Op::Ge: return ">=";
        default: return "";
    }
}

}  // namespace

// Runs the program on a stack of strings: operands push their text, operators join the topmost
// entries. The host cell and style may differ from those used to compile, which is how a formula
// is converted between notations. An empty program, or an operator short of operands, gives "=".
std::string printFormula(const Program& program, int col, int row, RefStyle style) {
    std::vector<std::string> stack;
    for (const Token& t : program.code) {
        switch (t.op) {
            case Op::Number: {
                // The shortest text that reads back as the same double, so a
                // printed formula computes exactly what was entered.
                char buf[64];
                auto r = std::to_chars(buf, buf + sizeof buf, t.number);
                stack.emplace_back(buf, r.ptr);
                break;
            }
            case Op::Bool: stack.push_back(t.number != 0 ? "TRUE" : "FALSE"); break;
            case Op::Error: stack.emplace_back(errorText(static_cast<ErrorCode>(t.index))); break;
            // The empty string holds the argument's place, so SUM(1,,2) gets both commas back.
            case Op::Missing: stack.emplace_back(); break;
            case Op::Text: {
                std::string s = "\"";
                for (char c : program.texts[t.index]) { if (c == '"') s += '"'; s += c; }
                s += '"';
                stack.push_back(std::move(s));
                break;
            }
            case Op::Ref:
                stack.push_back(printRefPart(t.c1, t.r1, t.flags & AbsCol1, t.flags & AbsRow1, col, row, style));
                break;
            case Op::Range:
                stack.push_back(printRefPart(t.c1, t.r1, t.flags & AbsCol1, t.flags & AbsRow1, col, row, style) + ":" +
                                printRefPart(t.c2, t.r2, t.flags & AbsCol2, t.flags & AbsRow2, col, row, style));
                break;
            case Op::Neg: case Op::Plus:
                if (stack.empty()) return "=";
                stack.back().insert(0, t.op == Op::Neg ? "-" : "+");
                break;
            case Op::Percent:
                if (stack.empty()) return "=";
                stack.back() += '%';
                break;
            case Op::Paren:
                if (stack.empty()) return "=";
                stack.back().insert(stack.back().begin(), '(');
                stack.back() += ')';
                break;
            case Op::Call: {
                if (stack.size() < t.argc) return "=";
                std::string s = program.texts[t.index] + "(";
                // The last argc entries are the arguments, already in source order. With argc 0,
                // first equals the stack size and nothing is removed.
                std::size_t first = stack.size() - t.argc;
                for (std::size_t i = first; i < stack.size(); ++i) {
                    if (i > first) s += ',';
                    s += stack[i];
                }
                s += ')';
                stack.resize(first);
                stack.push_back(std::move(s));
                break;
            }
            default: {
                if (stack.size() < 2) return "=";
                (void)precedenceOf(t.op);
                // The right operand was pushed last, so it comes off first and is appended after
                // the operator. No parentheses are added here; grouping comes from the Paren
                // tokens.
                std::string rhs = std::move(stack.back());
                stack.pop_back();
                stack.back() += opText(t.op);
                stack.back() += rhs;
                break;
            }
        }
    }
    if (stack.empty()) return "=";
    stack.back().insert(stack.back().begin(), '=');
    return std::move(stack.back());
}

// Adjusts a program for a cell dCol columns and dRow rows away. This is needed because tokens hold
// sheet positions, not offsets: B2 moved by one row becomes B3, while B$2 stays.
void shiftRelative(Program& program, int dCol, int dRow) {
    for (Token& t : program.code) {
        if (t.op != Op::Ref && t.op != Op::Range) continue;
        // Absolute coordinates are not moved but still go through the limit check. The result
        // tells whether the coordinate lies on the sheet.
        auto move = [&](std::int32_t& v, bool absolute, int delta, int limit) {
            if (!absolute) v += delta;
            return v >= 1 && v <= limit;
        };
        bool ok = move(t.c1, t.flags & AbsCol1, dCol, kMaxCols) && move(t.r1, t.flags & AbsRow1, dRow, kMaxRows);
        if (t.op == Op::Range)
            ok = ok && move(t.c2, t.flags & AbsCol2, dCol, kMaxCols) && move(t.r2, t.flags & AbsRow2, dRow, kMaxRows);
        // A reference pushed off the sheet, such as A1 moved one column left, becomes #REF!. For a
        // range, one bad corner is enough. The new token is also a single operand, so the postfix
        // order stays valid, but the old position is lost and shifting back does not restore it.
        if (!ok) {
            Token e; e.op = Op::Error; e.index = static_cast<std::uint32_t>(ErrorCode::Ref);
            t = e;
        }
    }
}

}  // namespace spread
