// The core library's text list and its owning array of objects.
#pragma once

#include "keldra/kry_string.h"
#include "platform/cad/command_line.h"
#include "platform/cad/index_fault.h"

#include <vector>

// A list of texts, indexed from 0.
class Kry_StringArray {
public:
    Kry_StringArray() = default;
    Kry_StringArray(std::initializer_list<Kry_String> items) : mItems(items) {}

    int length() const { return static_cast<int>(mItems.size()); }
    bool isEmpty() const { return mItems.empty(); }
    bool isValid(int index) const { return index >= 0 && index < length(); }

    // Out of range, reading gives an empty text and writing is lost (debug
    // builds stop: cad::elementIndexFault).
    Kry_String& operator[](int index);
    const Kry_String& operator[](int index) const;
    const Kry_String& at(int index) const { return (*this)[index]; }

    // Appends and answers the new text's index.
    int append(const Kry_String& text);
    int append(Kry_String&& text) {
        mItems.push_back(std::move(text));
        return length() - 1;
    }
    void append(const Kry_StringArray& texts);
    // index 0..length(); false and nothing changed otherwise.
    bool insertAt(int index, const Kry_String& text);
    bool removeAt(int index);
    bool setAt(int index, const Kry_String& text);
    // Shrinks, or grows with empty texts; setLogicalLength(0) empties.
    void setLogicalLength(int n);
    void removeAll() { mItems.clear(); }
    // Room for `n` texts, so that appending that many does not reallocate.
    void reserve(int n) { mItems.reserve(static_cast<size_t>(n > 0 ? n : 0)); }

    bool contains(const Kry_String& text, bool caseSensitive = true) const;
    // The first index at or after `start` holding `text`.
    bool find(const Kry_String& text, int& index, bool caseSensitive = true, int start = 0) const;
    // The index, or -1.
    int indexOf(const Kry_String& text, bool caseSensitive = true) const;

    auto begin() const { return mItems.begin(); }
    auto end() const { return mItems.end(); }
    auto begin() { return mItems.begin(); }
    auto end() { return mItems.end(); }

    friend bool operator==(const Kry_StringArray& a, const Kry_StringArray& b) { return a.mItems == b.mItems; }
    friend bool operator!=(const Kry_StringArray& a, const Kry_StringArray& b) { return !(a == b); }

private:
    std::vector<Kry_String> mItems;
};

// Removes every text equal to `text`; answers how many went.
int removeAll(Kry_StringArray& texts, const Kry_String& text, bool caseSensitive = true);

// An array that owns its elements: it holds T* and deletes them when they
// are removed or when the array goes. Copies are deep (T must be copyable).
//
// Misuse by index prints a line on the command line and changes nothing:
// insertAt outside 0..length() prints "*Error* Invalid index passed to
// insert.\n", removeAt outside 0..length()-1 "*Error* Invalid index passed to
// remove.\n". An element handed over by pointer belongs to the array in every
// case: one that is refused is deleted, so that a refused
// insertAt(i, new T) leaks nothing.
template <typename T>
class Kry_Array {
public:
    Kry_Array() = default;
    Kry_Array(const Kry_Array& other) { copyFrom(other); }
    Kry_Array(Kry_Array&& other) noexcept : mItems(std::move(other.mItems)) { other.mItems.clear(); }
    Kry_Array& operator=(const Kry_Array& other) {
        if (this != &other) {
            Kry_Array copy(other);
            std::swap(mItems, copy.mItems);
        }
        return *this;
    }
    Kry_Array& operator=(Kry_Array&& other) noexcept {
        if (this != &other) {
            removeAll();
            mItems = std::move(other.mItems);
            other.mItems.clear();
        }
        return *this;
    }
    virtual ~Kry_Array() { removeAll(); }

    int length() const { return static_cast<int>(mItems.size()); }
    bool isEmpty() const { return mItems.empty(); }
    bool isValid(int index) const { return index >= 0 && index < length(); }

    // The element, or null outside the range.
    T* at(int index) const { return isValid(index) ? mItems[static_cast<size_t>(index)] : nullptr; }
    // The element itself. Outside the range: a default element whose changes
    // are lost (T must be default-constructible for this access); debug
    // builds stop (cad::elementIndexFault).
    T& operator[](int index) const {
        if (isValid(index)) return *mItems[static_cast<size_t>(index)];
        cad::elementIndexFault(index, length());
        static T lost;
        lost = T();
        return lost;
    }

    // Takes ownership; answers the new index (-1 for a null pointer).
    int append(T* item) {
        if (!item) return -1;
        mItems.push_back(item);
        return length() - 1;
    }
    int append(const T& item) { return append(new T(item)); }
    // Room for `n` elements, so that appending that many does not reallocate.
    void reserve(int n) { mItems.reserve(static_cast<size_t>(n > 0 ? n : 0)); }
    bool insertAt(int index, T* item) {
        if (index < 0 || index > length()) {
            acutPrintf("*Error* Invalid index passed to insert.\n");
            delete item;
            return false;
        }
        if (!item) return false;
        mItems.insert(mItems.begin() + index, item);
        return true;
    }
    bool insertAt(int index, const T& item) {
        if (index < 0 || index > length()) {
            acutPrintf("*Error* Invalid index passed to insert.\n");
            return false;
        }
        return insertAt(index, new T(item));
    }
    // Deletes the element.
    bool removeAt(int index) {
        if (!isValid(index)) {
            acutPrintf("*Error* Invalid index passed to remove.\n");
            return false;
        }
        delete mItems[static_cast<size_t>(index)];
        mItems.erase(mItems.begin() + index);
        return true;
    }
    // Hands the element back to the caller, who then owns it; null outside.
    T* release(int index) {
        if (!isValid(index)) return nullptr;
        T* item = mItems[static_cast<size_t>(index)];
        mItems.erase(mItems.begin() + index);
        return item;
    }
    // Replaces (and deletes) the element at `index`; a refused item is deleted.
    bool setAt(int index, T* item) {
        if (!isValid(index) || !item) {
            delete item;
            return false;
        }
        delete mItems[static_cast<size_t>(index)];
        mItems[static_cast<size_t>(index)] = item;
        return true;
    }
    void removeAll() {
        for (T* item : mItems) delete item;
        mItems.clear();
    }
    // Only shrinking is possible (there is nothing to grow with): removes the
    // elements from `n` on. setLogicalLength(0) empties.
    void setLogicalLength(int n) {
        if (n < 0) n = 0;
        while (length() > n) {
            delete mItems.back();
            mItems.pop_back();
        }
    }
    bool swap(int i, int j) {
        if (!isValid(i) || !isValid(j)) return false;
        std::swap(mItems[static_cast<size_t>(i)], mItems[static_cast<size_t>(j)]);
        return true;
    }

private:
    void copyFrom(const Kry_Array& other) {
        mItems.reserve(other.mItems.size());
        for (const T* item : other.mItems) mItems.push_back(new T(*item));
    }

    std::vector<T*> mItems;
};
