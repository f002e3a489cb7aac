/*
 * Rounds numbers, orders texts and numbers, and finds free names. naturalCompare is the one order
 * for texts: the text sort and ObjectExportAddToSorted both rely on it, so a list sorted by the
 * first can be extended by the second. The number sorts are stable and share lessValue for
 * doubles. findNonExistingString counts on digit strings through countUp instead of converting
 * them to integers.
 */
#include "keldra/kry_lists.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// "199" + 1 = "200", "99" + 1 = "100": counting up on the digits themselves,
// so that no length of number overflows.
std::string countUp(std::string digits) {
    // The width is kept until all digits are nines: "009" gives "010", and "299" turns its two
    // nines to zeros and the 2 to 3, giving "300".
    int i = static_cast<int>(digits.size()) - 1;
    while (i >= 0 && digits[static_cast<size_t>(i)] == '9') digits[static_cast<size_t>(i--)] = '0';
    if (i < 0)
        digits.insert(digits.begin(), '1');
    else
        ++digits[static_cast<size_t>(i)];
    return digits;
}

// Not-a-number sorts after every number, so that the order stays strict.
bool lessValue(double a, double b) { return !std::isnan(a) && (std::isnan(b) || a < b); }

}  // namespace

double ObjectExportRoundTo(double value, double step) {
    if (!(step > 0) || !std::isfinite(step) || !std::isfinite(value)) return value;
    double scaled = value / step;
    // A huge value over a tiny step can overflow: 1e300 / 1e-10 is infinite, and the value is then
    // returned as it came.
    if (!std::isfinite(scaled)) return value;
    return std::round(scaled) * step;
}

int naturalCompare(const Kry_String& a, const Kry_String& b) {
    const std::string& x = a.str();
    const std::string& y = b.str();
    size_t i = 0, j = 0;
    while (i < x.size() && j < y.size()) {
        if (isDigit(x[i]) && isDigit(y[j])) {
            size_t si = i, sj = j;
            while (i < x.size() && isDigit(x[i])) ++i;
            while (j < y.size() && isDigit(y[j])) ++j;
            // Compare the runs as numbers: without leading zeros, the longer
            // run is larger, and runs of equal length compare digit by digit.
            size_t zi = si, zj = sj;
            while (zi + 1 < i && x[zi] == '0') ++zi;
            while (zj + 1 < j && y[zj] == '0') ++zj;
            // At least one digit of each run is left, so "000" counts as "0". For "IPE80" and
            // "IPE100" the lengths are 2 and 3, which already decides.
            size_t li = i - zi, lj = j - zj;
            if (li != lj) return li < lj ? -1 : 1;
            int c = x.compare(zi, li, y, zj, lj);
            if (c != 0) return c < 0 ? -1 : 1;
            continue;
        }
        char cx = lowerAscii(x[i]), cy = lowerAscii(y[j]);
        // Compared as unsigned, so that bytes above 0x7F come after the ASCII ones whether or not
        // char is signed.
        if (cx != cy) return static_cast<unsigned char>(cx) < static_cast<unsigned char>(cy) ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < x.size() || j < y.size()) return i < x.size() ? 1 : -1;
    // Reached when the texts differ at most in letter case or leading zeros, as "A7" and "A007"
    // do. The bytes then decide, so 0 means identical texts.
    int c = x.compare(y);
    return c == 0 ? 0 : (c < 0 ? -1 : 1);
}

void ObjectExportSort(Kry_StringArray& texts) {
    std::vector<Kry_String> items(texts.begin(), texts.end());
    std::stable_sort(items.begin(), items.end(),
                     [](const Kry_String& a, const Kry_String& b) { return naturalCompare(a, b) < 0; });
    texts.removeAll();
    for (Kry_String& t : items) texts.append(t);
}

void ObjectExportSort(AcArray<double>& values) {
    std::stable_sort(values.begin(), values.end(), lessValue);
}

void ObjectExportSort(AcArray<int>& values) { std::stable_sort(values.begin(), values.end()); }

bool ObjectExportSort(AcArray<double>& keys, AcArray<int>& items) {
    if (keys.length() != items.length()) return false;
    // Sorts positions rather than values, so one order can be applied to both arrays: keys 3, 1, 2
    // with items 10, 20, 30 give the order 1, 2, 0 and the items 20, 30, 10.
    std::vector<int> order(static_cast<size_t>(keys.length()));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return lessValue(keys[a], keys[b]); });
    AcArray<double> sortedKeys;
    AcArray<int> sortedItems;
    for (int i : order) {
        sortedKeys.append(keys[i]);
        sortedItems.append(items[i]);
    }
    keys = sortedKeys;
    items = sortedItems;
    return true;
}

int ObjectExportAddToSorted(Kry_StringArray& sorted, const Kry_String& text) {
    // A linear walk from the front; the position is right only if `sorted` is already in
    // naturalCompare order.
    int position = 0;
    while (position < sorted.length() && naturalCompare(sorted[position], text) <= 0) ++position;
    sorted.insertAt(position, text);
    return position;
}

Kry_String findNonExistingString(const Kry_StringArray& existing, const Kry_String& seed) {
    if (!existing.contains(seed, false)) return seed;
    Kry_String base = stripNumbersAtEnd(seed);
    std::string number = seed.str().substr(static_cast<size_t>(base.length()));
    // Starting from "0" makes the first countUp below give "1".
    if (number.empty()) number.push_back('0');
    // Every candidate is new, so at most existing.length() of them can be
    // taken: the loop ends.
    for (;;) {
        number = countUp(number);
        Kry_String candidate = base + Kry_String(number);
        if (!existing.contains(candidate, false)) return candidate;
    }
}
