// Rows of texts as plain strings, so that tests compare them directly.
#pragma once

#include "keldra/kry_array.h"
#include "keldra/kry_string.h"

#include <string>
#include <vector>

using Rows = std::vector<std::vector<std::string>>;

inline Rows plain(const Kry_Array<Kry_StringArray>& rows) {
    Rows out;
    for (int i = 0; i < rows.length(); ++i) {
        out.emplace_back();
        for (const Kry_String& t : rows[i]) out.back().push_back(t.str());
    }
    return out;
}
