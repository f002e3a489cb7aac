// The CAD SDK's growable array of values.
#pragma once

#include <algorithm>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/cad/index_fault.h"

namespace cad {
// How AcArray keeps a bool: std::vector<bool> packs bits and cannot hand out
// a bool&, so each bool sits in a cell of its own.
struct BoolCell {
    bool value = false;
    BoolCell() = default;
    BoolCell(bool v) : value(v) {}
    operator bool() const { return value; }
    friend bool operator==(const BoolCell&, const BoolCell&) = default;
};
template <typename T>
using AcArrayStorage = std::conditional_t<std::is_same_v<T, bool>, BoolCell, T>;
}  // namespace cad

// A value array indexed from 0 with int indices. Copying copies the values.
// AcArray<bool> hands out real bool references too (its values are not
// packed into bits); it has no asArrayPtr.
// Out-of-range indices never touch memory outside the array: operations that
// change the array do nothing (and say so by their bool), element access
// answers a default value whose changes are lost (and stops debug builds,
// see cad::elementIndexFault).
template <typename T>
class AcArray {
public:
    AcArray() = default;
    explicit AcArray(int physicalLength) { mItems.reserve(physicalLength > 0 ? physicalLength : 0); }
    AcArray(std::initializer_list<T> items) : mItems(items.begin(), items.end()) {}

    int length() const { return static_cast<int>(mItems.size()); }
    int logicalLength() const { return length(); }
    bool isEmpty() const { return mItems.empty(); }
    bool isValid(int index) const { return index >= 0 && index < length(); }

    T& operator[](int index) { return at(index); }
    const T& operator[](int index) const { return at(index); }
    T& at(int index) {
        if (isValid(index)) return ref(mItems[static_cast<size_t>(index)]);
        cad::elementIndexFault(index, length());
        static T lost;
        lost = T();
        return lost;
    }
    const T& at(int index) const {
        if (isValid(index)) return ref(mItems[static_cast<size_t>(index)]);
        cad::elementIndexFault(index, length());
        static const T none{};
        return none;
    }
    T& first() { return at(0); }
    T& last() { return at(length() - 1); }
    const T& first() const { return at(0); }
    const T& last() const { return at(length() - 1); }

    // Appends and answers the new element's index.
    int append(const T& value) {
        mItems.push_back(value);
        return length() - 1;
    }
    AcArray& append(const AcArray& other) {
        mItems.insert(mItems.end(), other.mItems.begin(), other.mItems.end());
        return *this;
    }
    // index 0..length(); false and nothing changed otherwise.
    bool insertAt(int index, const T& value) {
        if (index < 0 || index > length()) return false;
        mItems.insert(mItems.begin() + index, value);
        return true;
    }
    bool setAt(int index, const T& value) {
        if (!isValid(index)) return false;
        mItems[static_cast<size_t>(index)] = Stored(value);
        return true;
    }
    bool removeAt(int index) {
        if (!isValid(index)) return false;
        mItems.erase(mItems.begin() + index);
        return true;
    }
    bool removeFirst() { return removeAt(0); }
    bool removeLast() { return removeAt(length() - 1); }
    // Removes the first element equal to `value` at or after `start`.
    bool remove(const T& value, int start = 0) {
        int index = -1;
        return find(value, index, start) && removeAt(index);
    }
    void removeAll() { mItems.clear(); }
    // Shrinks, or grows with default values; negative lengths count as 0.
    void setLogicalLength(int n) { mItems.resize(static_cast<size_t>(n > 0 ? n : 0)); }
    void setPhysicalLength(int n) {
        if (n > length()) mItems.reserve(static_cast<size_t>(n));
    }

    bool contains(const T& value, int start = 0) const {
        int index = -1;
        return find(value, index, start);
    }
    // The first index at or after `start` holding `value`.
    bool find(const T& value, int& foundAt, int start = 0) const {
        for (int i = std::max(start, 0); i < length(); ++i)
            if (mItems[static_cast<size_t>(i)] == Stored(value)) {
                foundAt = i;
                return true;
            }
        return false;
    }
    void reverse() { std::reverse(mItems.begin(), mItems.end()); }
    bool swap(int i, int j) {
        if (!isValid(i) || !isValid(j)) return false;
        std::swap(mItems[static_cast<size_t>(i)], mItems[static_cast<size_t>(j)]);
        return true;
    }

    T* asArrayPtr()
        requires(!std::is_same_v<T, bool>)
    {
        return mItems.data();
    }
    const T* asArrayPtr() const
        requires(!std::is_same_v<T, bool>)
    {
        return mItems.data();
    }
    auto begin() { return mItems.begin(); }
    auto end() { return mItems.end(); }
    auto begin() const { return mItems.begin(); }
    auto end() const { return mItems.end(); }

    friend bool operator==(const AcArray& a, const AcArray& b) { return a.mItems == b.mItems; }
    friend bool operator!=(const AcArray& a, const AcArray& b) { return a.mItems != b.mItems; }

private:
    using Stored = cad::AcArrayStorage<T>;
    static T& ref(Stored& s) {
        if constexpr (std::is_same_v<T, bool>) return s.value;
        else return s;
    }
    static const T& ref(const Stored& s) {
        if constexpr (std::is_same_v<T, bool>) return s.value;
        else return s;
    }
    std::vector<Stored> mItems;
};
