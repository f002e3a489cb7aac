// The control types of page templates: what window each becomes, how the
// designer names it and labels its fields, and how a value page binds it.
#pragma once

#include "keldra/kry_string.h"

// 0 to 30; any other value draws as static text.
using Kry_ControlType = int;

inline constexpr Kry_ControlType kFirstControlType = 0;
inline constexpr Kry_ControlType kLastControlType = 30;
inline constexpr int kControlTypeCount = 31;

// The four classes of child windows.
enum class WindowClass { staticText, button, edit, combo };

// The exact window a type becomes.
enum class WindowKind {
    staticText,      // 0
    groupBox,        // 1
    edit,            // one line, scrolls its text horizontally
    multiLineEdit,   // several lines, scrolls vertically
    pushButton,
    dropDown,        // editable, scrolls its text horizontally
    dropDownList,
    fixedList,       // drop-down list of the five cut types
    checkBox,        // made as a button; its value makes it two- or three-state
    flexButton,      // push-like automatic check button with an icon
};

// How a value page binds a control of the type to a macro value.
enum class BindingFamily {
    label, valueCell, patternValue, patternCount, patternButton,
    boltField1, boltField2, boltField3, boltField4, boltField5, notBound,
    profileSection, profileChooser, profileOffsetType, profileRotation, profileAdvanced,
    arrayValue1, arrayValue2, arrayValue3, arrayValue4, arrayValue5, arrayEntry, arrayAdvanced,
    derivedDimensionWithFactor, derivedDimension, drawingChooser, cutType, checkBox, flexFix,
};

// What the extension field of a type holds.
enum class ExtensionKind { none, secondText, dimTexts, flexTexts };

bool isValidControlType(Kry_ControlType type);
WindowKind controlWindowKind(Kry_ControlType type);
WindowClass controlWindowClass(Kry_ControlType type);
BindingFamily controlBindingFamily(Kry_ControlType type);
ExtensionKind controlExtensionKind(Kry_ControlType type);
bool controlHasExtension(Kry_ControlType type);
// Types 4 and 5.
bool isBoltCountType(Kry_ControlType type);
// The designer's name of the type; "" outside 0..30.
Kry_String controlTypeName(Kry_ControlType type);
// The label of the contents field; "" where the type has none.
Kry_String controlContentsLabel(Kry_ControlType type);
// The label of the extension field; the parts joined with ";" for the types
// whose list has several parts; "" where the type has no extension.
Kry_String controlExtensionLabel(Kry_ControlType type);
