// The formula language, reference styles, custom functions and recalculation.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <iomanip>
#include <string>
#include <vector>

#include "spread/sheet.h"

namespace spread {
namespace {

// A small sheet most formula cases read: numbers, a text, a number typed
// with blanks around it, a boolean text and an empty cell.
//   A1=1 A2=2 A3=3 A4="abc" A5=" 4 " (reads as the number 4, as typed numbers do)
//   B1=TRUE (typed) B2 empty B3=-2.5
class SpreadFormula : public ::testing::Test {
protected:
    void SetUp() override {
        sheet.setMaxCols(10);
        sheet.setMaxRows(20);
        sheet.setData(1, 1, "1");
        sheet.setData(1, 2, "2");
        sheet.setData(1, 3, "3");
        sheet.setData(1, 4, "abc");
        sheet.setData(1, 5, " 4 ");
        sheet.setData(2, 1, "TRUE");
        sheet.setData(2, 3, "-2.5");
    }
    std::string eval(const std::string& f) {
        sheet.setFormula(5, 10, f);
        return sheet.value(5, 10);
    }
    Sheet sheet;
};

struct Case { const char* formula; const char* expected; };

// Each row: a formula and the text of its value as mainstream spreadsheets
// show it. Groups: precedence and operators; coercion of texts, booleans
// and empty cells; errors and their propagation; the function library.
const Case kCases[] = {
    // precedence: "^" above "*", sign above "^", "%" postfix, "&" below "+"
    {"=1+2*3", "7"}, {"=(1+2)*3", "9"}, {"=2^3^2", "64"}, {"=-2^2", "4"}, {"=2*-3", "-6"},
    {"=50%", "0.5"}, {"=10/4", "2.5"}, {"=1+2&3", "33"}, {"=7-2-1", "4"}, {"=2^-1", "0.5"},
    {"=0.1+0.2", "0.3"}, {"=1/3", "0.333333333333333"}, {"=1e3+1", "1001"},
    // comparisons: numbers below texts below booleans, texts without case
    {"=1<2", "TRUE"}, {"=\"a\"=\"A\"", "TRUE"}, {"=\"b\">\"a\"", "TRUE"}, {"=5<\"1\"", "TRUE"},
    {"=TRUE>100", "TRUE"}, {"=A1<>1", "FALSE"}, {"=B2=0", "TRUE"}, {"=B2=\"\"", "TRUE"}, {"=3>=3", "TRUE"},
    // coercion: numeric texts and booleans become numbers in arithmetic
    {"=\"3\"+1", "4"}, {"=A5*2", "8"}, {"=B1+1", "2"}, {"=B2+1", "1"}, {"=\"x\"&1.5", "x1.5"},
    {"=TRUE&\"\"", "TRUE"}, {"=A4", "abc"}, {"=B2", "0"},
    // errors and propagation
    {"=1/0", "#DIV/0!"}, {"=A4+1", "#VALUE!"}, {"=(1/0)+A4", "#DIV/0!"}, {"=NOSUCH(1)", "#NAME?"},
    {"=SQRT(-1)", "#NUM!"}, {"=#N/A", "#N/A"}, {"=1+#REF!", "#REF!"}, {"=MOD(1,0)", "#DIV/0!"},
    // aggregates: texts in ranges are skipped, direct texts converted
    {"=SUM(A1:A5)", "10"}, {"=SUM(A1:A3,10)", "16"}, {"=SUM(\"3\",TRUE)", "4"}, {"=SUM(\"x\")", "#VALUE!"},
    {"=SUM(A1:B3)", "3.5"}, {"=MIN(A1:A3,B3)", "-2.5"}, {"=MAX(A1:A3)", "3"}, {"=MAX(A4)", "0"},
    {"=AVERAGE(A1:A3)", "2"}, {"=AVERAGE(A4)", "#DIV/0!"}, {"=COUNT(A1:B3)", "4"}, {"=COUNT(1,\"2\",\"x\")", "2"},
    {"=COUNTA(A1:A5)", "5"}, {"=PRODUCT(A1:A3)", "6"},
    // logic
    {"=IF(A1>0,\"pos\",\"neg\")", "pos"}, {"=IF(0,1)", "FALSE"}, {"=IF(\"x\",1,2)", "#VALUE!"},
    {"=IF(1,B2,2)", "0"}, {"=AND(1,TRUE)", "TRUE"}, {"=AND(A1:A3,0)", "FALSE"}, {"=OR(0,FALSE)", "FALSE"},
    {"=OR(A4)", "#VALUE!"}, {"=NOT(0)", "TRUE"}, {"=NOT(\"TRUE\")", "FALSE"},
    // arithmetic functions; ROUND is half away from zero, also for 2.675
    {"=ABS(-3)", "3"}, {"=ROUND(2.5,0)", "3"}, {"=ROUND(-2.5,0)", "-3"}, {"=ROUND(2.675,2)", "2.68"},
    {"=ROUND(1234.5,-2)", "1200"}, {"=ROUND(1.5)", "2"}, {"=INT(-1.5)", "-2"}, {"=INT(1.9)", "1"},
    {"=MOD(-3,2)", "1"}, {"=MOD(3,-2)", "-1"}, {"=SQRT(16)", "4"}, {"=POWER(2,10)", "1024"},
    // texts
    {"=LEN(\"hello\")", "5"}, {"=LEN(123)", "3"}, {"=LEFT(\"hello\",2)", "he"}, {"=LEFT(\"hello\")", "h"},
    {"=RIGHT(\"hello\",3)", "llo"}, {"=RIGHT(\"hi\",5)", "hi"}, {"=MID(\"hello\",2,3)", "ell"},
    {"=MID(\"hello\",9,3)", ""}, {"=MID(\"hello\",0,1)", "#VALUE!"}, {"=LEFT(\"a\",-1)", "#VALUE!"},
    {"=CONCATENATE(\"a\",1,TRUE)", "a1TRUE"}, {"=CONCATENATE(A1:A2)", "#VALUE!"}, {"=VALUE(\"12.5\")", "12.5"},
    {"=VALUE(\"1e2\")", "100"}, {"=VALUE(\"x\")", "#VALUE!"}, {"=UPPER(\"ab\")&LOWER(\"CD\")", "ABcd"},
    {"=TRIM(\"  a   b \")", "a b"}, {"=\"say \"\"hi\"\"\"", "say \"hi\""},
};

TEST_F(SpreadFormula, TableOfFormulasGivesSpreadsheetValues) {
    for (const Case& c : kCases) EXPECT_EQ(eval(c.formula), c.expected) << c.formula;
}

// ROUND against the values a mainstream spreadsheet gives (the examples of
// its documentation among them), checked as exact doubles: the result must
// be the double nearest to the rounded decimal, which the text of a cell
// (15 digits) would not show near 2^53. Groups: halves, away from zero on
// both signs; digits the binary value only nearly holds (1.005 is stored as
// 1.00499999...); negative and fractional digit counts; magnitudes where
// x * 10^n no longer fits the 53 bits of a double; integers near 2^52 and
// 2^53, which keep every digit; a fraction computed with noise rounds as
// the 15 digits its cell shows.
TEST_F(SpreadFormula, RoundGivesTheNearestDecimalHalfAwayFromZero) {
    struct Round { const char* formula; double expected; };
    const Round cases[] = {
        {"=ROUND(2.5,0)", 3}, {"=ROUND(-2.5,0)", -3}, {"=ROUND(0.5,0)", 1}, {"=ROUND(-0.5,0)", -1},
        {"=ROUND(1.5)", 2}, {"=ROUND(0.4,0)", 0}, {"=ROUND(-0.4,0)", 0}, {"=ROUND(0.125,2)", 0.13},
        {"=ROUND(-0.125,2)", -0.13}, {"=ROUND(2.15,1)", 2.2}, {"=ROUND(2.149,1)", 2.1},
        {"=ROUND(-1.475,2)", -1.48},
        {"=ROUND(1.005,2)", 1.01}, {"=ROUND(-1.005,2)", -1.01}, {"=ROUND(2.675,2)", 2.68},
        {"=ROUND(0.285,2)", 0.29}, {"=ROUND(1.0049999,2)", 1.0}, {"=ROUND(8.345,2)", 8.35},
        {"=ROUND(21.5,-1)", 20}, {"=ROUND(626.3,-3)", 1000}, {"=ROUND(1.98,-1)", 0},
        {"=ROUND(-50.55,-2)", -100}, {"=ROUND(15,-1)", 20}, {"=ROUND(-15,-1)", -20},
        {"=ROUND(1234.5,-2)", 1200}, {"=ROUND(4.9,-1)", 0}, {"=ROUND(5,-1)", 10},
        {"=ROUND(123.456,1.9)", 123.5}, {"=ROUND(123.456,-1.9)", 120}, {"=ROUND(1.5E20,-20)", 2e20},
        {"=ROUND(1234567890,0)", 1234567890}, {"=ROUND(1000,6)", 1000}, {"=ROUND(12345.678,5)", 12345.678},
        {"=ROUND(3,10)", 3}, {"=ROUND(1234567890.5,0)", 1234567891}, {"=ROUND(-1234567890.5,0)", -1234567891},
        {"=ROUND(123456789.123456789,4)", 123456789.1235}, {"=ROUND(98765.4321,12)", 98765.4321},
        {"=ROUND(12345678901234.5,0)", 12345678901235}, {"=ROUND(0.1+0.2,15)", 0.3},
        {"=ROUND(1E-20,25)", 1e-20}, {"=ROUND(1.23456E-10,12)", 1.23e-10}, {"=ROUND(5E-324,400)", 5e-324},
        {"=ROUND(9007199254740992,0)", 9007199254740992.0}, {"=ROUND(9007199254740991,-1)", 9007199254740990.0},
        {"=ROUND(9007199254740985,-1)", 9007199254740990.0}, {"=ROUND(-9007199254740985,-1)", -9007199254740990.0},
        {"=ROUND(9007199254740949,-2)", 9007199254740900.0}, {"=ROUND(9007199254740992,-15)", 9e15},
        {"=ROUND(9007199254740992,-16)", 1e16}, {"=ROUND(9007199254740992,-17)", 0},
        {"=ROUND(4503599627370495.5,0)", 4503599627370496.0}, {"=ROUND(4503599627370494.5,0)", 4503599627370495.0},
        {"=ROUND(-4503599627370495.5,0)", -4503599627370496.0}, {"=ROUND(2^60,-3)", 1152921504606847000.0},
        {"=ROUND(0.145*100,0)", 15}, {"=ROUND(1.1*3,1)", 3.3},
    };
    for (const Round& c : cases) {
        sheet.setFormula(5, 10, c.formula);
        Value v = sheet.cellValue(5, 10);
        ASSERT_EQ(v.type, Value::Type::Number) << c.formula << " gives " << sheet.value(5, 10);
        EXPECT_EQ(v.number, c.expected) << c.formula << std::setprecision(17) << " gives " << v.number;
    }
    EXPECT_EQ(eval("=ROUND(1E308*1.7,-308)"), "#NUM!") << "a result past the largest number";
    EXPECT_EQ(eval("=ROUND(A4,1)"), "#VALUE!");
    EXPECT_EQ(eval("=ROUND(1,\"x\")"), "#VALUE!");
}

// The six comparison operators at equal, smaller and larger operands. Each
// row holds a left and a right operand and the results of = <> < <= > >=
// in that order (T or F). Numbers compare as their cells show them, rounded
// to 15 significant digits, so sums with binary noise equal the decimal
// they show, while a difference in the 15th digit still counts; texts
// compare without case, a prefix before the longer text.
TEST_F(SpreadFormula, ComparisonsOrderEqualSmallerAndLargerOperands) {
    struct Compare { const char* left; const char* right; const char* results; };
    const Compare cases[] = {
        {"2", "2", "TFFTFT"},
        {"1", "2", "FTTTFF"},
        {"3", "2", "FTFFTT"},
        {"-2", "-2", "TFFTFT"},
        {"-3", "-2", "FTTTFF"},
        {"0.1+0.2", "0.3", "TFFTFT"},
        {"0.3", "0.1+0.2", "TFFTFT"},
        {"1.1*3", "3.3", "TFFTFT"},
        {"0.3-0.1", "0.2", "TFFTFT"},
        {"-0.1-0.2", "-0.3", "TFFTFT"},
        {"1+1E-15", "1", "TFFTFT"},
        {"1+1E-14", "1", "FTFFTT"},
        {"1+1E-13", "1", "FTFFTT"},
        {"1E15+0.4", "1E15", "TFFTFT"},
        {"-1E300", "-1.0000000000000001E300", "TFFTFT"},
        {"0.123456789012345", "0.123456789012346", "FTTTFF"},
        {"1E-20", "0", "FTFFTT"},
        {"A1", "1", "TFFTFT"},
        {"B2", "0", "TFFTFT"},
        {"\"abc\"", "\"ABC\"", "TFFTFT"},
        {"\"abc\"", "\"abd\"", "FTTTFF"},
        {"\"b\"", "\"A\"", "FTFFTT"},
        {"\"ab\"", "\"abc\"", "FTTTFF"},
        {"\"\"", "B2", "TFFTFT"},
    };
    const char* ops[] = {"=", "<>", "<", "<=", ">", ">="};
    for (const Compare& c : cases)
        for (int i = 0; i < 6; ++i) {
            std::string f = std::string("=") + c.left + ops[i] + c.right;
            EXPECT_EQ(eval(f), c.results[i] == 'T' ? "TRUE" : "FALSE") << f;
        }
    EXPECT_EQ(eval("=IF(0.1+0.2=0.3,\"yes\",\"no\")"), "yes");
    EXPECT_EQ(eval("=IF(1.1*3<>3.3,\"differ\",\"same\")"), "same");
}

// Texts that are no formula of the language, and the size limits: each is
// refused and the cell shows #NAME? (never a crash).
TEST_F(SpreadFormula, BadFormulasAndLimitsGiveAnErrorValue) {
    std::string deep = "=" + std::string(65, '(') + "1" + std::string(65, ')');
    std::string deepOk = "=" + std::string(60, '(') + "1" + std::string(60, ')');
    std::string manyArgs = "=SUM(1";
    for (int i = 0; i < 255; ++i) manyArgs += ",1";
    manyArgs += ")";
    std::string long_ = "=1";
    for (int i = 0; i < 4100; ++i) long_ += "+1";
    std::string negs = "=" + std::string(100, '-') + "1";
    const char* bad[] = {"=1+", "=(1", "=SUM(1,", "=\"open", "=A0", "=ZZZZ1", "=1 2", "=foo", "=#BAD!", "=A1:", "=)"};
    for (const char* f : bad) {
        EXPECT_FALSE(sheet.setFormula(5, 10, f)) << f;
        EXPECT_EQ(sheet.value(5, 10), "#NAME?") << f;
        EXPECT_EQ(sheet.formula(5, 10), f) << "the text is kept for editing";
    }
    for (const std::string& f : {deep, manyArgs, long_, negs}) {
        EXPECT_FALSE(sheet.setFormula(5, 10, f)) << f.substr(0, 20);
        EXPECT_EQ(sheet.value(5, 10), "#NAME?");
    }
    EXPECT_TRUE(sheet.setFormula(5, 10, deepOk));
    EXPECT_EQ(sheet.value(5, 10), "1");
}

// A1 and R1C1 entry and display for the cell E10: the same references in
// both styles, relative and absolute parts, and ranges.
TEST_F(SpreadFormula, ReferenceStylesEnterAndShowTheSameReferences) {
    struct Style { const char* a1; const char* r1c1; };
    const Style styles[] = {
        {"=A1+$B$2", "=R[-9]C[-4]+R2C2"},
        {"=$A3*B$1", "=R[-7]C1*R1C[-3]"},
        {"=SUM(A1:B3)", "=SUM(R[-9]C[-4]:R[-7]C[-3])"},
        {"=E10", "=RC"},
        {"=E9+F10", "=R[-1]C+RC[1]"},
    };
    for (const Style& s : styles) {
        sheet.setRefStyle(RefStyle::A1);
        ASSERT_TRUE(sheet.setFormula(6, 10, "0"));  // F10 must not be a cycle partner
        ASSERT_TRUE(sheet.setFormula(5, 9, "0"));
        ASSERT_TRUE(sheet.setFormula(5, 10, s.a1)) << s.a1;
        EXPECT_EQ(sheet.formula(5, 10), s.a1);
        sheet.setRefStyle(RefStyle::R1C1);
        EXPECT_EQ(sheet.formula(5, 10), s.r1c1);
        std::string shownBefore = sheet.value(5, 10);
        sheet.setFormula(5, 10, s.r1c1);
        EXPECT_EQ(sheet.value(5, 10), shownBefore) << s.r1c1;
        sheet.setRefStyle(RefStyle::A1);
        EXPECT_EQ(sheet.formula(5, 10), s.a1) << "entered as " << s.r1c1;
    }
    // Each style refuses the other's references; the default accepts both.
    sheet.setRefStyle(RefStyle::A1);
    EXPECT_FALSE(sheet.setFormula(5, 10, "=R1C1"));
    sheet.setRefStyle(RefStyle::R1C1);
    EXPECT_FALSE(sheet.setFormula(5, 10, "=A1"));
    sheet.setRefStyle(RefStyle::Default);
    EXPECT_TRUE(sheet.setFormula(5, 10, "=R1C1+A2"));
    EXPECT_EQ(sheet.value(5, 10), "3");
    EXPECT_EQ(sheet.formula(5, 10), "=$A$1+A2");
}

TEST_F(SpreadFormula, PrintedFormulasKeepEveryDigitOfTheirNumbers) {
    // Shown values round to 15 digits, formula texts must not: a saved and
    // reloaded formula has to compute exactly what was entered.
    const char* texts[] = {"=0.30000000000000004*1", "=2.2222222222222223e+22+1", "=1e-300*A1", "=123456789012345680000"};
    for (const char* t : texts) {
        ASSERT_TRUE(sheet.setFormula(5, 10, t)) << t;
        Program p;
        ASSERT_TRUE(compileFormula(sheet.formula(5, 10), 5, 10, RefStyle::A1, p));
        Program q;
        ASSERT_TRUE(compileFormula(t, 5, 10, RefStyle::A1, q));
        EXPECT_EQ(p.code[0].number, q.code[0].number) << t << " printed as " << sheet.formula(5, 10);
    }
}

TEST_F(SpreadFormula, CustomFunctionsReceiveReferencesUnevaluated) {
    std::vector<ValueRecord> seen;
    auto record = [&](Sheet& s, ValueRecord& result, std::span<const ValueRecord> args) {
        seen.assign(args.begin(), args.end());
        // Answers the data of the cell its first argument names, doubled.
        if (args.empty() || args[0].type != ValueRecord::CellRef) return true;  // no value
        double d = 0;
        if (!s.getFloat(args[0].col, args[0].row, d)) { result.status = ValueRecord::Failed; return true; }
        result.status = ValueRecord::Valid;
        result.type = ValueRecord::Double;
        result.doubleValue = d * 2;
        return true;
    };
    ASSERT_TRUE(sheet.addCustomFunction("Twice", 1, 3, PassReferences, record));
    ASSERT_TRUE(sheet.setFormula(5, 10, "=TWICE(A3,C1:D2,\"t\")"));
    EXPECT_EQ(sheet.value(5, 10), "6");
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].type, ValueRecord::CellRef);
    EXPECT_EQ(seen[0].col, 1);
    EXPECT_EQ(seen[0].row, 3);
    EXPECT_EQ(seen[1].type, ValueRecord::Range);
    EXPECT_EQ(seen[1].col, 3);
    EXPECT_EQ(seen[1].row, 1);
    EXPECT_EQ(seen[1].col2, 4);
    EXPECT_EQ(seen[1].row2, 2);
    EXPECT_EQ(seen[2].type, ValueRecord::Text);
    EXPECT_EQ(seen[2].text, "t");

    // Outside its argument counts, and with no value, as documented.
    EXPECT_TRUE(sheet.setFormula(5, 10, "=TWICE()"));
    EXPECT_EQ(sheet.value(5, 10), "#VALUE!");
    EXPECT_TRUE(sheet.setFormula(5, 10, "=TWICE(1)"));
    EXPECT_EQ(sheet.value(5, 10), "");
    EXPECT_EQ(seen[0].type, ValueRecord::Double);

    // Without the flag a reference arrives as the cell's value.
    ASSERT_TRUE(sheet.addCustomFunction("PEEK", 1, 1, 0, [&](Sheet&, ValueRecord& r, std::span<const ValueRecord> a) {
        r = a[0];
        r.status = ValueRecord::Valid;
        return true;
    }));
    EXPECT_TRUE(sheet.setFormula(5, 10, "=PEEK(A4)&PEEK(A2)"));
    EXPECT_EQ(sheet.value(5, 10), "abc2");
    EXPECT_EQ(seen.size(), 1u) << "TWICE was not called again";
}

TEST_F(SpreadFormula, CustomFunctionCallsNestToABoundedDepth) {
    // A function that recalculates another grid whose formula calls it again.
    int calls = 0;
    std::vector<std::unique_ptr<Sheet>> grids;
    CustomFunction again;
    again = [&](Sheet&, ValueRecord& r, std::span<const ValueRecord>) {
        ++calls;
        auto inner = std::make_unique<Sheet>();
        inner->setMaxCols(1);
        inner->setMaxRows(1);
        inner->addCustomFunction("AGAIN", 0, 0, 0, again);
        inner->setFormula(1, 1, "=AGAIN()+1");
        r.status = ValueRecord::Valid;
        r.type = ValueRecord::Text;
        r.text = inner->value(1, 1);
        grids.push_back(std::move(inner));
        return true;
    };
    sheet.addCustomFunction("AGAIN", 0, 0, 0, again);
    sheet.setFormula(5, 10, "=AGAIN()");
    EXPECT_EQ(calls, kMaxCustomDepth);
    EXPECT_EQ(sheet.value(5, 10), "#VALUE!") << "the innermost call fails and the error comes back up";
}

TEST(SpreadRecalc, DependencyOrderNotEntryOrder) {
    Sheet s;
    s.setMaxCols(5);
    s.setMaxRows(5);
    s.setBool(option::AutoCalc, false);
    // Entered from the end of the chain to its start.
    s.setFormula(1, 4, "=A3*10");
    s.setFormula(1, 3, "=A2+SUM(B1:B2)");
    s.setFormula(1, 2, "=A1+1");
    s.setData(1, 1, "1");
    s.setData(2, 1, "5");
    s.setFormula(2, 2, "=B1*2");
    EXPECT_TRUE(s.recalc());
    EXPECT_EQ(s.value(1, 4), "170");
    // Without automatic recalculation a change waits for recalc.
    s.setData(1, 1, "2");
    EXPECT_EQ(s.value(1, 4), "170");
    EXPECT_TRUE(s.recalcCell(1, 3));
    EXPECT_EQ(s.value(1, 3), "18") << "the cell and what it reads";
    EXPECT_EQ(s.value(1, 4), "170") << "but not what reads it";
    s.setBool(option::AutoCalc, true);
    EXPECT_EQ(s.value(1, 4), "180") << "switching the option on recalculates";
    s.setData(2, 1, "0");
    EXPECT_EQ(s.value(1, 4), "30") << "a change flows through block references too";
}

TEST(SpreadRecalc, OneChangeRecalculatesOnlyItsDependents) {
    Sheet s;
    s.setMaxCols(3);
    s.setMaxRows(10);
    int calls = 0;
    s.addCustomFunction("TICK", 1, 1, 0, [&](Sheet&, ValueRecord& r, std::span<const ValueRecord> a) {
        ++calls;
        r = a[0];
        r.status = ValueRecord::Valid;
        return true;
    });
    for (int r = 1; r <= 10; ++r) s.setFormula(2, r, "=TICK(A" + std::to_string(r) + ")");
    calls = 0;
    s.setData(1, 4, "7");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(s.value(2, 4), "7");
    EXPECT_EQ(s.value(2, 5), "") << "an empty cell reaches the function as an empty text";
}

TEST(SpreadRecalc, CyclesGiveAnErrorInEveryCellOfTheCycle) {
    Sheet s;
    s.setMaxCols(5);
    s.setMaxRows(5);
    // A1 -> B1 -> C1 -> A1 is a cycle; D1 reads the cycle; E1 reads itself;
    // A2 is independent and must still compute.
    s.setFormula(1, 1, "=B1+1");
    s.setFormula(2, 1, "=C1+1");
    s.setFormula(3, 1, "=A1+1");
    s.setFormula(4, 1, "=A1*2");
    s.setFormula(5, 1, "=E1");
    s.setFormula(1, 2, "=2+2");
    s.recalc();
    for (int c = 1; c <= 5; ++c) EXPECT_EQ(s.value(c, 1), "#CIRC!") << c;
    EXPECT_EQ(s.value(1, 2), "4");
    // Breaking the cycle heals all of it.
    s.setData(3, 1, "10");
    EXPECT_EQ(s.value(1, 1), "12");
    EXPECT_EQ(s.value(4, 1), "24");
}

TEST(SpreadRecalc, LongChainRecalculatesWithoutRecursion) {
    Sheet s;
    const int n = 100000;
    s.setMaxCols(1);
    s.setMaxRows(n);
    s.setBool(option::AutoCalc, false);
    s.setData(1, 1, "1");
    for (int r = 2; r <= n; ++r) s.setFormula(1, r, "=A" + std::to_string(r - 1) + "+1");
    ASSERT_TRUE(s.recalc());
    EXPECT_EQ(s.value(1, n), std::to_string(n));
    // And the incremental path over the same chain.
    s.setBool(option::AutoCalc, true);
    s.setData(1, 1, "5");
    EXPECT_EQ(s.value(1, n), std::to_string(n + 4));
    // Closing the chain into a ring of 100 000 cells.
    s.setFormula(1, 1, "=A" + std::to_string(n));
    EXPECT_EQ(s.value(1, n / 2), "#CIRC!");
}

TEST(SpreadRecalc, IncrementalRecalculationAgreesWithAFullOne) {
    // Random edits on a small grid with automatic recalculation: after each
    // one, every value must equal what a full recalculation of the same
    // grid gives. Cycles come and go on the way.
    Sheet live;
    live.setMaxCols(5);
    live.setMaxRows(5);
    unsigned seed = 12345;
    auto next = [&](unsigned n) { seed = seed * 1103515245u + 12345u; return (seed >> 16) % n; };
    auto ref = [&] { return columnName(int(next(5)) + 1) + std::to_string(next(5) + 1); };
    for (int step = 0; step < 400; ++step) {
        int col = int(next(5)) + 1, row = int(next(5)) + 1;
        switch (next(4)) {
            case 0: live.setData(col, row, std::to_string(next(20))); break;
            case 1: live.setFormula(col, row, "=" + ref() + "+" + ref()); break;
            case 2: live.setFormula(col, row, "=SUM(" + ref() + ":" + ref() + ")*2"); break;
            default: live.setFormula(col, row, "=IF(" + ref() + ">5," + ref() + ",1)"); break;
        }
        Sheet full;
        ASSERT_TRUE(full.loadFromText(live.saveToText()));
        full.recalc();
        for (int r = 1; r <= 5; ++r)
            for (int c = 1; c <= 5; ++c)
                ASSERT_EQ(live.value(c, r), full.value(c, r)) << "step " << step << " cell " << c << "," << r;
    }
}

TEST(SpreadRecalc, StructureEditsMoveReferences) {
    Sheet s;
    s.setMaxCols(4);
    s.setMaxRows(6);
    s.setData(1, 2, "10");
    s.setData(1, 3, "20");
    s.setFormula(2, 5, "=SUM(A2:A3)+$A$3");
    ASSERT_EQ(s.value(2, 5), "50");
    // Inserting above shifts both the formula and what it reads.
    s.setMaxRows(7);
    ASSERT_TRUE(s.insertRows(1));
    EXPECT_EQ(s.formula(2, 6), "=SUM(A3:A4)+$A$4");
    EXPECT_EQ(s.value(2, 6), "50");
    // Inserting inside the block widens it.
    s.setMaxRows(8);
    ASSERT_TRUE(s.insertRows(4));
    EXPECT_EQ(s.formula(2, 7), "=SUM(A3:A5)+$A$5");
    // Deleting a referenced cell gives #REF!, a block just shrinks.
    ASSERT_TRUE(s.deleteRows(5));
    EXPECT_EQ(s.formula(2, 6), "=SUM(A3:A4)+#REF!");
    EXPECT_EQ(s.value(2, 6), "#REF!");
    // Copying a formula moves its relative references.
    s.setFormula(3, 1, "=A1+$A$1");
    ASSERT_TRUE(s.copyRange(3, 1, 3, 1, 4, 3));
    EXPECT_EQ(s.formula(4, 3), "=B3+$A$1");
}

TEST(SpreadRecalc, TheNumberOfACellFollowsEveryWriteOfItsData) {
    // A1 is read as a number once, then written in each way a cell can be;
    // B1 and B2 must read what A1 holds afterwards, not the number kept
    // from before.
    struct Case {
        const char* what;
        std::function<void(Sheet&)> write;
        const char* sum;
    };
    const Case cases[] = {
        {"data", [](Sheet& s) { s.setData(1, 1, "5"); }, "5"},
        {"value", [](Sheet& s) { s.setValue(1, 1, "7"); }, "7"},
        {"a text", [](Sheet& s) { s.setData(1, 1, "x"); }, "0"},
        {"cleared", [](Sheet& s) { s.clearRange(1, 1, 1, 1); }, "0"},
        {"formula set and removed",
         [](Sheet& s) {
             s.setFormula(1, 1, "=3");
             s.recalc();
             s.setFormula(1, 1, "");
         },
         "0"},
        {"formula result", [](Sheet& s) { s.setFormula(1, 1, "=C1+1"); }, "12"},
        {"pasted", [](Sheet& s) { s.pasteText(1, 1, "9"); }, "9"},
        {"copied over", [](Sheet& s) { s.copyRange(3, 1, 3, 1, 1, 1); }, "11"},
        {"swapped", [](Sheet& s) { s.swapRange(1, 1, 1, 1, 3, 1); }, "11"},
        {"typed",
         [](Sheet& s) {
             s.setActiveCell(1, 1);
             s.setEditMode(true);
             s.setEditText("13");
             s.setEditMode(false);
         },
         "13"},
        {"made a check box", [](Sheet& s) { s.setCellType(1, 1, CellType::checkBox(0, "", 0, 0, 0)); }, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sheet s;
        s.setMaxCols(4);
        s.setMaxRows(4);
        s.setBool(option::AutoCalc, false);
        s.setData(1, 1, "2");
        s.setData(3, 1, "11");
        s.setFormula(2, 1, "=SUM(A1:A2)");
        s.setFormula(2, 2, "=A1*1");
        s.recalc();
        ASSERT_EQ(s.value(2, 1), "2");
        c.write(s);
        s.recalc();
        EXPECT_EQ(s.value(2, 1), c.sum);
        Sheet loaded;
        ASSERT_TRUE(loaded.loadFromText(s.saveToText()));
        loaded.recalc();
        EXPECT_EQ(loaded.value(2, 1), c.sum) << "as a full recalculation of the same grid gives";
    }
}

TEST(SpreadRecalc, FormulasEnteredBeforeWhatTheyReadAgreeWithAFullRecalculation) {
    // A chain entered from the bottom up, with automatic recalculation: each
    // new formula is read by all entered before it. Reads in between, and
    // a change at the top, must show what a full recalculation shows.
    const int n = 300;
    Sheet s;
    s.setMaxCols(2);
    s.setMaxRows(n);
    s.setData(1, 1, "1");
    auto check = [&](int step) {
        Sheet full;
        ASSERT_TRUE(full.loadFromText(s.saveToText()));
        full.recalc();
        for (int r = 1; r <= n; ++r)
            for (int c = 1; c <= 2; ++c)
                ASSERT_EQ(s.value(c, r), full.value(c, r)) << "step " << step << " cell " << c << "," << r;
    };
    for (int r = n; r >= 2; --r) {
        s.setFormula(1, r, "=A" + std::to_string(r - 1) + "+1");
        // A block that reads the whole chain, and a formula that reads it.
        if (r == n / 2) s.setFormula(2, 1, "=SUM(A1:A" + std::to_string(n) + ")");
        if (r == n / 3) s.setFormula(2, 2, "=B1*2");
        if (r % 37 == 0) check(r);
    }
    EXPECT_EQ(s.value(1, n), std::to_string(n));
    EXPECT_EQ(s.value(2, 1), std::to_string(n * (n + 1) / 2));
    s.setData(1, 1, "11");
    EXPECT_EQ(s.value(1, n), std::to_string(n + 10));
    check(0);
    // A formula entered while others wait is calculated with them.
    s.setFormula(1, 2, "=A1+2");
    s.setFormula(2, 3, "=A" + std::to_string(n) + "-1");
    EXPECT_EQ(s.value(2, 3), std::to_string(n + 10));
    check(1);
}

TEST(SpreadRecalc, EnteringALongChainBottomUpTakesOneCalculation) {
    // Entered one by one from the bottom, each formula of the chain would
    // recalculate all below it: 20 000 entries then take minutes. The
    // bound is generous for debug and sanitizer builds; bench/ measures.
    const int n = 20000;
    Sheet s;
    s.setMaxCols(1);
    s.setMaxRows(n);
    s.setData(1, 1, "1");
    const auto t0 = std::chrono::steady_clock::now();
    for (int r = n; r >= 2; --r) s.setFormula(1, r, "=A" + std::to_string(r - 1) + "+1");
    EXPECT_EQ(s.value(1, n), std::to_string(n));
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), 30.0);
}

TEST(SpreadRecalc, CustomFunctionsRunWithTheChangeThatCausesThem) {
    // Many formulas read the changed cell: a grid without custom functions
    // may leave them for the next read, but a custom function (a look-up
    // that opens a window) is called before the change returns.
    Sheet s;
    s.setMaxCols(3);
    s.setMaxRows(200);
    int calls = 0;
    s.addCustomFunction("TICK", 1, 1, 0, [&](Sheet&, ValueRecord& r, std::span<const ValueRecord> a) {
        ++calls;
        r = a[0];
        r.status = ValueRecord::Valid;
        return true;
    });
    for (int r = 1; r <= 200; ++r) s.setFormula(2, r, "=TICK(A1)+" + std::to_string(r));
    // And one formula reads them all.
    s.setFormula(3, 1, "=SUM(B1:B200)");
    calls = 0;
    s.setData(1, 1, "1");
    EXPECT_EQ(calls, 200);
    EXPECT_EQ(s.value(3, 1), std::to_string(200 + 200 * 201 / 2));
    EXPECT_EQ(calls, 200) << "reading calculates nothing again";
}

}  // namespace
}  // namespace spread

namespace {

// A function that takes references unevaluated and reads them in another
// grid: its reference arguments are no precedents of the calling cell (no
// cycle, no recalculation when the caller's cell changes), while an argument
// it says it reads stays one, and real cycles still give #CIRC!.
TEST(SpreadRecalc, ReferencesAFunctionReadsElsewhereAreNoPrecedents) {
    using namespace spread;
    Sheet other;
    other.setMaxCols(3);
    other.setMaxRows(3);
    other.setData(1, 1, "41");
    other.setData(2, 1, "5");
    Sheet s;
    s.setMaxCols(4);
    s.setMaxRows(4);
    int calls = 0;
    // ELSEWHERE(ref) reads `ref` in `other`; ELSEWHERE(ref, key) also reads
    // its second argument here and adds it.
    s.addCustomFunction(
        "ELSEWHERE", 1, 2, PassReferences,
        [&](Sheet& caller, ValueRecord& r, std::span<const ValueRecord> a) {
            ++calls;
            if (a[0].type != ValueRecord::CellRef) return true;
            double d = 0, k = 0;
            if (!other.getFloat(a[0].col, a[0].row, d)) return true;
            if (a.size() > 1 && a[1].type == ValueRecord::CellRef) caller.getFloat(a[1].col, a[1].row, k);
            r.status = ValueRecord::Valid;
            r.type = ValueRecord::Double;
            r.doubleValue = d + k;
            return true;
        },
        [](int, int index) { return index == 1; });
    ASSERT_TRUE(s.setFormula(1, 1, "=ELSEWHERE(A1)"));
    EXPECT_EQ(s.value(1, 1), "41") << "its own address names a cell of the other grid";
    ASSERT_TRUE(s.setFormula(2, 2, "=ELSEWHERE((A1))+1"));
    EXPECT_EQ(s.value(2, 2), "42");
    // The caller's B1 is no precedent of C1: changing it calls nothing.
    ASSERT_TRUE(s.setFormula(3, 1, "=ELSEWHERE(B1)"));
    EXPECT_EQ(s.value(3, 1), "5");
    calls = 0;
    s.setData(2, 1, "100");
    EXPECT_EQ(calls, 0);
    // An argument read here is a precedent, evaluated first and followed.
    ASSERT_TRUE(s.setFormula(4, 1, "=ELSEWHERE(A1,D2)"));
    ASSERT_TRUE(s.setFormula(4, 2, "=1+1"));
    ASSERT_TRUE(s.recalc());
    EXPECT_EQ(s.value(4, 1), "43");
    s.setData(4, 2, "10");
    EXPECT_EQ(s.value(4, 1), "51");
    // Real cycles stay cycles: through an argument read here, or beside the call.
    ASSERT_TRUE(s.setFormula(1, 3, "=ELSEWHERE(A1,A3)"));
    ASSERT_TRUE(s.setFormula(1, 4, "=B4+ELSEWHERE(A4)"));
    ASSERT_TRUE(s.setFormula(2, 4, "=A4"));
    ASSERT_TRUE(s.recalc());
    EXPECT_EQ(s.value(1, 3), "#CIRC!");
    EXPECT_EQ(s.value(1, 4), "#CIRC!");
    EXPECT_EQ(s.value(2, 4), "#CIRC!");
    // Without the flag the engine evaluates the reference itself: then it is
    // read here and a precedent whatever the function says.
    s.addCustomFunction(
        "VALUED", 1, 1, 0,
        [](Sheet&, ValueRecord& r, std::span<const ValueRecord> a) {
            r = a[0];
            r.status = ValueRecord::Valid;
            return true;
        },
        [](int, int) { return false; });
    ASSERT_TRUE(s.setFormula(3, 3, "=VALUED(C3)"));
    EXPECT_EQ(s.value(3, 3), "#CIRC!");
}

}  // namespace
