// The building grid: axis lines in two directions, built in the host's
// drawing from what the grid dialog gives.
//
// Direction 1 has its lines across the x axis (at x = 0 and the distances
// after it), direction 2 across the y axis; every line runs over the whole
// grid and one overhang beyond it at both ends. A line is an object of kind
// "grid axis" with the properties "label", "direction", "start" and "end"
// ("x,y").
//
// A spacing text lists the distances between neighbouring lines: numbers
// separated by blanks, commas or semicolons, each optionally preceded by a
// repeat count and "*" ("3*5000 6000" is 5000, 5000, 5000, 6000). When it
// lists fewer distances than there are gaps the last one repeats; more are
// refused. Distances are greater than 0.
//
// Labels count up from the first one: a label ending in digits counts its
// number ("1", "2" ... "9", "10"; "A1", "A2"), any other counts its last
// letters as columns are counted ("A" ... "Z", "AA"; "a", "b").
#pragma once

#include <vector>

#include "keldra/kry_array.h"
#include "keldra/kry_string.h"

inline constexpr int kGridMaxLines = 500;

struct GridAxesDirection {
    int lineCount = 0;
    Kry_String spacing;
    Kry_String firstLabel;
};

// Reads a spacing text for `gaps` gaps. False with `error` (a sentence for
// the user) on any fault; `distances` then holds nothing.
bool parseGridSpacing(const Kry_String& text, int gaps, std::vector<double>& distances, Kry_String& error);

// The label `steps` places after `first`.
Kry_String gridLabel(const Kry_String& first, int steps);

// Builds the axis lines of both directions; with `replaceExisting` the
// drawing's grid axes are erased first. Each object made or erased is a
// line of the journal. False with `error` when a line count lies outside 1
// to kGridMaxLines or a spacing text is faulty; nothing is changed then.
bool buildGridAxes(const GridAxesDirection& first, const GridAxesDirection& second, bool replaceExisting,
                   Kry_String& error);
