// Text widths from the fonts' advances must be the widths that shaping the
// whole text gives, in every face and style the system draws with.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/font.h"

namespace {

// Four faces in three heights and two weights give 24 upright fonts, and the single italic Arial
// makes 25. The text loop below runs once per font, so a face added here adds six more passes.
std::vector<ui::Font> fonts() {
    std::vector<ui::Font> out;
    for (const char* face : {"Tahoma", "MS Sans Serif", "Courier New", "Times New Roman"})
        for (int height : {15, -11, 24})
            for (int weight : {400, 700}) out.push_back(ui::Font{face, height, weight, false});
    out.push_back(ui::Font{"Arial", 13, 400, true});
    return out;
}

TEST(FontAdvances, OneLineTextsMeasureAsShapedTexts) {
    // Words with the pairs fonts kern or join, numbers and names as tables
    // hold them, and random printable text.
    std::vector<std::string> texts = {"AV", "AVAWAY", "To.", "Ta", "office", "ffi", "fl", "ff", "Wa",
                                      "LT", "Yo", "IPE 200", "HEA200", "12.50", "-0.001", " lead", "trail ",
                                      "a  b", "{[()]}", "~`!@#$%^&*_+=|\\;:'\",<.>/?"};
    // The fixed seed gives the same 400 texts on each run, so a text that fails can be reproduced.
    unsigned seed = 2024;
    // Unsigned arithmetic wraps without undefined behaviour. The result is taken from the upper
    // bits because the low bits of such a generator repeat quickly; next(n) lies in 0 to n - 1, so
    // n must not be zero.
    auto next = [&](unsigned n) { seed = seed * 1103515245u + 12345u; return (seed >> 16) % n; };
    for (int i = 0; i < 400; ++i) {
        std::string t;
        const unsigned length = 1 + next(40);
        // 95 values counted from the space cover 0x20 to 0x7E, the printable ASCII range.
        for (unsigned k = 0; k < length; ++k) t += char(' ' + next(95));
        texts.push_back(t);
    }
    for (const ui::Font& font : fonts()) {
        SCOPED_TRACE(font.face + " " + std::to_string(font.height) + " " + std::to_string(font.weight) +
                     (font.italic ? " italic" : ""));
        for (const std::string& t : texts) {
            const ui::Size fast = ui::textExtent(font, t), shaped = ui::shapedTextExtent(font, t);
            ASSERT_EQ(fast.width, shaped.width) << '"' << t << '"';
            ASSERT_EQ(fast.height, shaped.height) << '"' << t << '"';
        }
    }
}

TEST(FontAdvances, EveryPairOfCharactersMeasuresAsShaped) {
    for (const ui::Font& font : {ui::Font{"Tahoma", 15, 400, false}, ui::Font{"Tahoma", 15, 700, false}}) {
        // Both loops stop at 0x7E, so a signed char does not overflow. The longer texts put the
        // pair in both orders and inside a run.
        for (char a = ' '; a < 0x7F; ++a)
            for (char b = ' '; b < 0x7F; ++b)
                for (const std::string& t : {std::string{a, b}, std::string{a, b, a}, std::string{b, a, b, a}})
                    ASSERT_EQ(ui::textExtent(font, t).width, ui::shapedTextExtent(font, t).width) << '"' << t << '"';
    }
}

TEST(FontAdvances, OtherTextsAreShaped) {
    const ui::Font font{"Tahoma", 15, 400, false};
    // The literal is split before the e, since a hex escape would otherwise take that letter as
    // another digit.
    for (const char* t : {"", "tab\there", "Gr\xFC\xDF" "e", "\x80 100", "line\rend"})
        EXPECT_EQ(ui::textExtent(font, t), ui::shapedTextExtent(font, t)) << t;
}

}  // namespace
