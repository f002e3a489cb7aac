// Formula language of the grid: values, compiled formulas, custom functions.
//
// A formula is compiled once into a flat postfix program (`Program`) whose
// cell references are stored as absolute grid coordinates together with
// their "$" flags, so evaluation needs no parsing and no recursion, and the
// text can be printed again in either reference style.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace spread {

class Sheet;

// Limits that keep hostile formulas from exhausting the stack or memory.
inline constexpr std::size_t kMaxFormulaLength = 8192;
inline constexpr int kMaxNesting = 64;
inline constexpr int kMaxArguments = 255;
// Custom functions may evaluate other grids (a lookup in a table file whose
// own formulas look up further tables); deeper nesting gives an error value.
inline constexpr int kMaxCustomDepth = 16;

enum class ErrorCode : std::uint8_t {
    None = 0,
    Div0,      // "#DIV/0!"
    Value,     // "#VALUE!"
    Ref,       // "#REF!"
    Name,      // "#NAME?"  (also every formula that does not compile)
    Num,       // "#NUM!"
    NA,        // "#N/A"
    Null,      // "#NULL!"
    Circular,  // "#CIRC!"  every cell of a reference cycle
};

std::string_view errorText(ErrorCode code);
// Recognises the texts above (case-insensitive); None when `text` is none.
ErrorCode parseErrorText(std::string_view text);

// A computed value. Texts compare case-insensitively, as spreadsheets do.
struct Value {
    enum class Type : std::uint8_t { Empty, Number, Text, Bool, Error };
    Type type = Type::Empty;
    ErrorCode error = ErrorCode::None;
    double number = 0.0;  // Number, and Bool as 0/1
    std::string text;     // Text

    static Value makeNumber(double v) { Value r; r.type = Type::Number; r.number = v; return r; }
    static Value makeBool(bool v) { Value r; r.type = Type::Bool; r.number = v ? 1 : 0; return r; }
    static Value makeText(std::string v) { Value r; r.type = Type::Text; r.text = std::move(v); return r; }
    static Value makeError(ErrorCode e) { Value r; r.type = Type::Error; r.error = e; return r; }
    bool isError() const { return type == Type::Error; }
};

// Text of a value as a cell shows it: numbers with up to 15 significant
// digits and no exponent for ordinary magnitudes, TRUE/FALSE, error texts.
std::string valueToText(const Value& value);
std::string formatNumber(double number);
// Reads a whole text as a number (leading/trailing blanks allowed, a
// trailing "%" divides by 100). False for anything else, including "".
bool parseNumber(std::string_view text, double& out);

// Reference styles for entry and display of formulas.
//   0 default: shown in A1 style; entry accepts A1 and R1C1 references.
//   1 A1:      shown and entered in A1 style only.
//   2 R1C1:    shown and entered in R1C1 style only.
enum class RefStyle : int { Default = 0, A1 = 1, R1C1 = 2 };

// ---- Compiled form ------------------------------------------------------

enum class Op : std::uint8_t {
    Number, Text, Bool, Error, Missing,  // constants; Missing is an empty argument
    Ref, Range,                          // cell reference, block reference
    Neg, Plus, Percent,                  // unary
    Add, Sub, Mul, Div, Pow, Concat,     // binary arithmetic and "&"
    Eq, Ne, Lt, Le, Gt, Ge,              // comparisons
    Paren,                               // kept only so the text prints back as written
    Call,                                // function call: `argc` operands, name in texts[index]
};

// Flags of Ref/Range operands: which coordinates are absolute ("$" in A1,
// a plain number in R1C1).
enum RefFlags : std::uint8_t {
    AbsCol1 = 1, AbsRow1 = 2, AbsCol2 = 4, AbsRow2 = 8,
};

struct Token {
    Op op = Op::Number;
    std::uint8_t flags = 0;
    std::uint16_t argc = 0;   // Call: number of arguments
    std::int32_t c1 = 0, r1 = 0, c2 = 0, r2 = 0;  // Ref/Range: grid coordinates
    std::uint32_t index = 0;  // Text/Call: index into Program::texts; Error: ErrorCode
    std::int32_t function = -1;  // Call: built-in function id, -1 for a custom one
    double number = 0.0;         // Number, Bool
};

struct Program {
    std::vector<Token> code;
    std::vector<std::string> texts;
};

// Compiles `text` (with or without the leading "="), written in `style`, for
// the cell at (col, row). Answers false with `error` set to a short reason
// when the text is not a formula of the language or exceeds the limits.
// `maxLength` is the limit for what a user enters; printing can make a
// formula somewhat longer ("1e300" prints as "1e+300"), so a saved grid
// reads its formulas back with a larger limit.
bool compileFormula(std::string_view text, int col, int row, RefStyle style,
                    Program& program, std::string* error = nullptr,
                    std::size_t maxLength = kMaxFormulaLength);

// Prints a program back as formula text (with "=") for the cell at
// (col, row) in `style` (Default prints A1).
std::string printFormula(const Program& program, int col, int row, RefStyle style);

// Moves the relative references of a program as copying its cell by
// (dCol, dRow) does; references pushed off the grid become #REF!.
void shiftRelative(Program& program, int dCol, int dRow);

// Column letters: 1 -> "A", 27 -> "AA". Letters -> number, 0 when invalid.
std::string columnName(int col);
int columnNumber(std::string_view letters);

// ---- Custom functions ---------------------------------------------------

// The value record passed to and from custom functions.
struct ValueRecord {
    enum Status : std::uint8_t { Valid = 0, Failed = 1, NoValue = 2 };
    enum Type : std::uint8_t { Long = 0, Double = 1, Text = 2, CellRef = 3, Range = 4 };
    std::uint8_t status = Valid;
    std::uint8_t type = Long;
    std::int32_t longValue = 0;
    double doubleValue = 0.0;
    std::string text;
    int col = 0, row = 0;    // CellRef, and the first corner of a Range
    int col2 = 0, row2 = 0;  // the second corner of a Range
};

// Registration flags.
enum CustomFlags : int {
    // Cell references reach the function as CellRef records instead of
    // their values. Ranges are always passed as Range records.
    PassReferences = 1,
};

// Called with the grid that evaluates the formula, the result record (status
// NoValue on entry) and the arguments. A false answer gives #VALUE!. A result
// with status NoValue makes the formula's value empty; Failed gives #VALUE!.
using CustomFunction =
    std::function<bool(Sheet& sheet, ValueRecord& result, std::span<const ValueRecord> args)>;

// Whether a function reads argument `argIndex` (from 0) of a call with
// `argCount` arguments in the calling grid, when that argument is a bare
// reference or range it receives unevaluated. One it does not read there (a
// cell of another grid it names, a target it writes) is no precedent of the
// formula: it neither orders the evaluation nor makes a cycle. Without one,
// every reference argument is read.
using ReferenceUse = std::function<bool(int argCount, int argIndex)>;

}  // namespace spread
