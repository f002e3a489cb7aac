/*
 * Holds the dimension columns of the built-in section shapes and translates between a table's
 * header text, a shape number and the text of the shape list. Header text is parsed by
 * builtInShape, on which shapeListText builds. The way back, shapeFromListText, renders the
 * built-in shapes again and compares, so the two directions cannot drift apart. Names ending in
 * ".dwg" pass through both unchanged.
 */
#include "tabix/library/section_shapes.h"

#include "keldra/kry_settings.h"

namespace {

// A column: a text number, and 0 or the digit appended to it.
struct Column {
    int text;
    int digit;
};
struct Shape {
    std::initializer_list<Column> columns;
};

// Row n - 1 belongs to shape n. Shape 4, for example, gets four columns: text 736, text 743 with 1
// appended, text 743 with 2 appended, and text 744.
const Shape kShapes[kBuiltInShapeCount] = {
    {{{736, 0}, {737, 0}, {738, 0}, {739, 0}, {740, 0}}},
    {{{736, 0}, {737, 0}, {738, 0}, {739, 0}}},
    {{{736, 0}, {737, 0}, {738, 0}, {739, 0}, {741, 0}, {742, 0}}},
    {{{736, 0}, {743, 1}, {743, 2}, {744, 0}}},
    {{{736, 0}, {737, 0}, {738, 0}, {739, 0}, {741, 0}}},
    {{{736, 0}, {737, 0}, {738, 0}, {739, 0}, {741, 0}, {742, 0}, {745, 0}, {746, 0}}},
    {{{736, 0}, {737, 0}, {738, 0}, {739, 0}, {741, 0}, {742, 0}, {745, 0}, {746, 0}}},
    {{{737, 0}, {744, 0}}},
    {{{747, 0}}},
    {{{736, 0}, {737, 0}, {744, 0}, {740, 0}}},
    {{{747, 0}, {744, 0}}},
    {{{736, 0}, {737, 0}, {748, 0}, {744, 0}}},
    {{{736, 0}, {749, 1}, {750, 1}, {750, 2}, {749, 2}, {744, 0}}},
    {{{751, 0}, {744, 0}, {752, 0}}},
    {{{736, 0}, {737, 0}, {744, 0}, {753, 0}}},
    {{{736, 0}, {737, 0}, {744, 0}, {753, 0}}},
    {{{736, 0}, {737, 0}, {738, 0}, {739, 0}, {741, 0}}},
};

// Shape numbers start at 1, so the texts used are 719 for shape 1 up to 735 for shape 17; 718
// itself is never shown as a shape.
constexpr int kFirstShapeText = 718;

}  // namespace

Kry_StringArray shapeDimensionColumns(int shape) {
    Kry_StringArray titles;
    if (shape < 1 || shape > kBuiltInShapeCount) return titles;
    for (const Column& c : kShapes[shape - 1].columns)
        titles.append(c.digit ? append(dialString(c.text), c.digit) : dialString(c.text));
    return titles;
}

Kry_StringArray standardColumns() {
    Kry_StringArray columns{"SysName", "I/O"};
    Kry_StringArray languages;
    gMacroLangs.GetAllLanguages(languages);
    columns.append(languages);
    return columns;
}

int builtInShape(const Kry_String& headerText) {
    int number = 0;
    // Blanks around the number are trimmed before parsing, so " 5 " names shape 5.
    if (headerText.endsWith(".dwg", false) || !headerText.trimmed().toInt(number)) return 0;
    return number >= 1 && number <= kBuiltInShapeCount ? number : 0;
}

Kry_String shapeListText(const Kry_String& headerText) {
    if (headerText.endsWith(".dwg", false)) return headerText;
    const int shape = builtInShape(headerText);
    if (shape == 0) return "";
    return "<" + dialString(kFirstShapeText + shape) + ">";
}

Kry_String shapeFromListText(const Kry_String& listText) {
    if (listText.endsWith(".dwg", false)) return listText;
    // The list texts come from dialString, so they are built afresh for the comparison instead of
    // being parsed. Should two shapes have the same text, the lower number wins.
    for (int n = 1; n <= kBuiltInShapeCount; ++n)
        if (listText == shapeListText(Kry_String(n))) return Kry_String(n);
    return "-1";
}
