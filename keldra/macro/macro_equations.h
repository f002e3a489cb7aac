// The equations of a macro module as the core library reads them: a name,
// "=" and an expression. Expressions hold numbers ("12", "0.5", "1e-3"),
// names (a letter or "_", then letters, digits, "_" and "."), the operators
// + - * / ^, signs, brackets, and calls of a name with arguments separated
// by "," ("max(a, 2)"). Blanks and tabs may stand between the parts.
#pragma once

#include "keldra/kry_string.h"

enum class EquationFault : int {
    none = 0,
    // No "=" after the name, or more than one.
    noEquals,
    // What stands before "=" is no name.
    badName,
    // The expression after "=" is missing, or a character or part stands
    // where it cannot.
    badExpression,
    // A bracket is not closed or was not opened.
    brackets,
};

// Whether the equation can be read; otherwise `fault` says why and
// `position` (from 0) where the reading stopped. Nesting deeper than
// kMaxEquationDepth brackets, signs or powers is refused as badExpression,
// so that no text can exhaust the stack.
inline constexpr int kMaxEquationDepth = 200;
bool readEquation(const Kry_String& text, EquationFault& fault, int& position);
