/*
 * Turns line counts, spacing texts and first labels into axis line objects in the drawing.
 * buildGridAxes works out the positions of both directions first, using parseGridSpacing, and only
 * when neither has failed does it erase old axes and create new ones, which is how a refusal
 * leaves the drawing untouched. The positions of one direction also fix how far the lines of the
 * other reach. gridLabel derives a label from the first one and the line's place, not from the
 * label before.
 */
#include "keldra/drawing/grid_axes.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <system_error>

#include "keldra/journal.h"
#include "keldra/kry_settings.h"
#include "platform/cad/drawing.h"

namespace {

const char* const kAxisKind = "grid axis";
// How far every line reaches beyond the outermost lines across it.
constexpr double kOverhang = 1000.0;
constexpr double kMaxDistance = 1e9;

bool isSeparator(char c) { return c == ' ' || c == '\t' || c == ',' || c == ';'; }

bool readNumber(std::string_view text, double& value) {
    if (text.empty()) return false;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also reads "inf" and "nan", hence isfinite; the pointer test refuses a leftover
    // tail, so "2*3*4" fails on its "3*4".
    return result.ec == std::errc() && result.ptr == text.data() + text.size() && std::isfinite(value);
}

bool readCount(std::string_view text, int& value) {
    if (text.empty()) return false;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

std::string coordinates(double x, double y) {
    char text[64];
    std::snprintf(text, sizeof text, "%g,%g", x, y);
    return text;
}

}  // namespace

bool parseGridSpacing(const Kry_String& text, int gaps, std::vector<double>& distances, Kry_String& error) {
    distances.clear();
    // A single line has no gap, and the text is not read.
    if (gaps <= 0) return true;
    const std::string& s = text.str();
    size_t at = 0;
    bool tooMany = false;
    while (at < s.size()) {
        while (at < s.size() && isSeparator(s[at])) ++at;
        if (at == s.size()) break;
        size_t end = at;
        while (end < s.size() && !isSeparator(s[end])) ++end;
        const std::string_view item(s.data() + at, end - at);
        at = end;
        int repeat = 1;
        std::string_view number = item;
        if (const size_t star = item.find('*'); star != std::string_view::npos) {
            number = item.substr(star + 1);
            // 0 marks a bad count, such as the missing one in "*5000", so that the one check below
            // refuses both count and number.
            if (!readCount(item.substr(0, star), repeat) || repeat < 1) repeat = 0;
        }
        double distance = 0;
        if (repeat == 0 || !readNumber(number, distance) || distance <= 0 || distance > kMaxDistance) {
            error = dialString(1471) + " \"" + Kry_String(std::string(item)) + "\"";
            distances.clear();
            return false;
        }
        // More than the gaps is refused below; counting stops at the first
        // surplus, so a huge repeat count costs nothing.
        if (int(distances.size()) + repeat > gaps) {
            // Reading goes on with the repeat cut to the room left, possibly 0, so that a
            // malformed item further on is still the fault reported. With 2 gaps, "2*5000 6000"
            // adds nothing for the 6000 and ends as too many.
            tooMany = true;
            repeat = gaps - int(distances.size());
        }
        distances.insert(distances.end(), size_t(repeat), distance);
    }
    if (tooMany) {
        error = dialString(1472);
        distances.clear();
        return false;
    }
    // No distances are left here when the text is empty or holds only separators; the filling
    // below calls back() and needs at least one.
    if (gaps > 0 && distances.empty()) {
        error = dialString(1471) + " \"" + text + "\"";
        return false;
    }
    while (int(distances.size()) < gaps) distances.push_back(distances.back());
    return true;
}

Kry_String gridLabel(const Kry_String& first, int steps) {
    std::string label = first.str();
    if (label.empty() || steps <= 0) return label;
    size_t digits = label.size();
    // At most nine digits count, so that the number cannot overflow.
    while (digits > 0 && label.size() - digits < 9 && label[digits - 1] >= '0' && label[digits - 1] <= '9') --digits;
    if (digits < label.size()) {
        // A number at the end counts; its leading zeros keep their width.
        const std::string number = label.substr(digits);
        long long value = 0;
        std::from_chars(number.data(), number.data() + number.size(), value);
        std::string next = std::to_string(value + steps);
        // One step after "A009", 9 becomes 10 and is padded to three digits: "A010". "A99"
        // outgrows its width and becomes "A100".
        if (next.size() < number.size()) next.insert(0, number.size() - next.size(), '0');
        return label.substr(0, digits) + next;
    }
    // Letters at the end count as columns do: Z is followed by AA.
    size_t letters = label.size();
    auto isLetter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    while (letters > 0 && label.size() - letters < 6 && isLetter(label[letters - 1])) --letters;
    // With neither digit nor letter at the end a number is appended; the first label counts as 1,
    // so "A-" is followed by "A-2".
    if (letters == label.size()) return label + std::to_string(steps + 1);
    // The last letter decides the case of the whole counted part: "aB" is followed by "AC".
    const char base = (label.back() >= 'a') ? 'a' : 'A';
    long long value = 0;
    for (size_t i = letters; i < label.size(); ++i) value = value * 26 + (label[i] - (label[i] >= 'a' ? 'a' : 'A') + 1);
    value += steps;
    std::string column;
    while (value > 0) {
        // Columns have no zero digit: A is 1 and Z is 26, so 1 is taken off before each division.
        // Z plus one is 27: the rest 0 gives A, and 26 / 26 leaves 1, which gives another A.
        const long long rest = (value - 1) % 26;
        column.insert(column.begin(), char(base + rest));
        value = (value - 1) / 26;
    }
    return label.substr(0, letters) + column;
}

bool buildGridAxes(const GridAxesDirection& first, const GridAxesDirection& second, bool replaceExisting,
                   Kry_String& error) {
    const GridAxesDirection* directions[2] = {&first, &second};
    std::vector<double> positions[2];
    for (int d = 0; d < 2; ++d) {
        const int count = directions[d]->lineCount;
        // 0 passes here and gives a direction without lines; the grid is refused below when both
        // directions are empty.
        if (count < 0 || count > kGridMaxLines) {
            error = dialString(1470);
            return false;
        }
        std::vector<double> distances;
        if (!parseGridSpacing(directions[d]->spacing, count > 0 ? count - 1 : 0, distances, error)) return false;
        double at = 0;
        for (int i = 0; i < count; ++i) {
            positions[d].push_back(at);
            // The last line has no distance after it. Four lines with "2*5000 6000" stand at 0,
            // 5000, 10000 and 16000.
            if (i < int(distances.size())) at += distances[size_t(i)];
        }
    }
    if (positions[0].empty() && positions[1].empty()) {
        error = dialString(1470);
        return false;
    }
    cad::Drawing& drawing = cad::drawing();
    if (replaceExisting)
        for (AcDbObjectId id : drawing.ids()) {
            const cad::DrawingObject* object = drawing.find(id);
            if (!object || object->kind != kAxisKind) continue;
            const auto label = object->properties.find("label");
            // The label is copied out before the erase, because the journal line is written when
            // the object is gone.
            const std::string name = label == object->properties.end() ? std::string() : label->second;
            drawing.erase(id);
            journalWrite("erase grid axis #" + std::to_string(id.asOldId()) + " " + name);
        }
    for (int d = 0; d < 2; ++d) {
        const std::vector<double>& across = positions[1 - d];
        // With lines across at 0 to 16000 this one runs from -1000 to 17000; with none across it
        // runs from -1000 to 1000.
        const double from = (across.empty() ? 0.0 : across.front()) - kOverhang;
        const double to = (across.empty() ? 0.0 : across.back()) + kOverhang;
        for (size_t i = 0; i < positions[d].size(); ++i) {
            const double at = positions[d][i];
            const std::string label = gridLabel(directions[d]->firstLabel, int(i)).str();
            const std::string start = d == 0 ? coordinates(at, from) : coordinates(from, at);
            const std::string end = d == 0 ? coordinates(at, to) : coordinates(to, at);
            const AcDbObjectId id = drawing.create(kAxisKind);
            drawing.setProperty(id, "label", label);
            drawing.setProperty(id, "direction", std::to_string(d + 1));
            drawing.setProperty(id, "start", start);
            drawing.setProperty(id, "end", end);
            journalWrite("add grid axis #" + std::to_string(id.asOldId()) + " " + label + " from " + start + " to " +
                         end);
        }
    }
    return true;
}
