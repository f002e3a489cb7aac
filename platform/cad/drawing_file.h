// Drawing files (".dwg") of the host: a list of objects, each a kind with
// text properties, as the host's drawing holds them. Macros of the library
// are drawings of this kind; their previews are drawn from the objects.
//
// The format, Windows-1252 text:
//
//   ARDOVAN-DRAWING 1
//   # a comment
//   macro module="End plate" properties="Bolted;Flush"
//   line x1=0 y1=0 x2=200 y2=0
//   circle x=50 y=40 r=11
//
// The first line is exactly "ARDOVAN-DRAWING 1". Every further line is one
// object: its kind, then blank-separated properties "key=value". Kinds and
// keys are 1 to 64 bytes of letters, digits, "_" and "."; a key appears
// once per object. A value is bare (no blank, tab, "\"" or "=") or in double
// quotes, a quote inside written twice; values hold no control bytes.
// Blanks and tabs separate; empty lines and lines starting with "#" are
// skipped. Lines end in "\n", a "\r" before it is dropped, the last line may
// lack its end. Files over 16 MiB, of more than 1,000,000 objects or with
// more than 256 properties on one object are refused.
//
// Kinds the previews draw (numbers in drawing units, y upwards):
//   line      x1 y1 x2 y2
//   polyline  points="x,y x,y ..." [closed=1]
//   circle    x y r
//   arc       x y r start end      (degrees, counter-clockwise from +x)
// The object of kind "macro" says what the drawing is as a macro: its
// `module` (the macro family) and its `properties`, names separated by ";".
// Other kinds are kept and not drawn.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/cad/drawing.h"

namespace cad {

inline constexpr size_t kMaxDrawingFileBytes = 16u << 20;
inline constexpr size_t kMaxDrawingObjects = 1000000;
inline constexpr size_t kMaxObjectProperties = 256;

struct DrawingFile {
    // In file order; the ids are 0 (a file carries none).
    std::vector<DrawingObject> objects;
    // The first object of `kind`, null when there is none.
    const DrawingObject* first(std::string_view kind) const;
};

// False for damaged text, with the reason ("line 3: ...") in `why`; then
// `drawing` is unchanged.
bool parseDrawingText(std::string_view bytes, DrawingFile& drawing, std::string* why = nullptr);
// The text of a drawing; false when an object cannot be written (a kind or
// key out of the rules, a value holding a control byte).
bool formatDrawingText(const DrawingFile& drawing, std::string& bytes);

// Through the file layer; false when the file cannot be read or is damaged.
bool readDrawingFile(std::string_view systemPath, DrawingFile& drawing, std::string* why = nullptr);
bool writeDrawingFile(std::string_view systemPath, const DrawingFile& drawing);

// A number of an object's property: false when it is missing, no decimal
// number or not finite.
bool objectNumber(const DrawingObject& object, std::string_view key, double& value);

}  // namespace cad
