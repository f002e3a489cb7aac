// CResizer and VhResizer: the dialogs' anchor rules for their controls.
//
// A resizer is set up with the window whose children it moves (a dialog or a
// page) and remembers that window's client size and each registered
// control's rectangle at that moment. On every size change `resize` places
// each registered control by its four edge rules; controls not registered
// stay where they are. All moves of one `resize` are worked out first and
// carried out together, so rules that follow another control's edge see
// that control's new place whatever the order of the moves.
//
// Edge rules, for each edge of a control (left, top, right, bottom):
//   near(): keeps its distance from the window's left (top) edge;
//   far(): keeps its distance from the window's right (bottom) edge;
//   proportional(): moves in proportion to the window's width (height);
//   keepSize(): lies at the control's width (height) from its other edge,
//     which must not be keepSize itself (then both are near());
//   edgeOf(id, side): lies on an edge of an earlier registered control.
#pragma once

#include "keldra/kry_string.h"
#include "ui/geometry.h"
#include "ui/window.h"

#include <string>
#include <vector>

class CResizer {
public:
    enum class Side { left, top, right, bottom };
    struct Edge {
        enum class Kind { near, far, proportional, keepSize, edgeOf } kind = Kind::near;
        int otherId = 0;
        Side otherSide = Side::left;
    };
    static Edge near() { return {Edge::Kind::near, 0, Side::left}; }
    static Edge far() { return {Edge::Kind::far, 0, Side::left}; }
    static Edge proportional() { return {Edge::Kind::proportional, 0, Side::left}; }
    static Edge keepSize() { return {Edge::Kind::keepSize, 0, Side::left}; }
    static Edge edgeOf(int controlId, Side side) { return {Edge::Kind::edgeOf, controlId, side}; }

    struct Rule {
        Edge left = near(), top = near(), right = near(), bottom = near();
    };
    // The rules the dialogs use most, by what they read as.
    static Rule fixed() { return {}; }
    static Rule stretchBoth() { return {near(), near(), far(), far()}; }
    // Left and right keep their distances, top and height kept.
    static Rule stretchWidth() { return {near(), near(), far(), keepSize()}; }
    // Stretches in width and keeps its height at its distance from the bottom.
    static Rule stretchWidthAtBottom() { return {near(), keepSize(), far(), far()}; }
    static Rule moveRight() { return {keepSize(), near(), far(), keepSize()}; }
    static Rule moveDown() { return {near(), keepSize(), keepSize(), far()}; }
    static Rule moveRightDown() { return {keepSize(), keepSize(), far(), far()}; }

    virtual ~CResizer() = default;

    // Forgets every control and takes `window`'s client size as the
    // reference. False when the window is gone.
    bool init(ui::Window* window);
    // Registers the child `controlId` (found anywhere below the window) with
    // its present rectangle; registering it again replaces its rule. False
    // when there is no such control, or an edgeOf rule names a control that
    // is not registered before it.
    bool add(int controlId, const Rule& rule);
    // Places every registered control for the window's present client size.
    void resize();
    // The place `resize` would give the control now, for tests and for
    // callers that lay out more around it; false when it is not registered.
    bool placeOf(int controlId, ui::Rect& rect) const;
    int count() const { return int(entries_.size()); }
    ui::Window* window() const { return window_.get(); }

protected:
    struct Entry {
        int id = 0;
        ui::WindowHandle control;
        ui::Rect start{};  // in the window's client coordinates
        Rule rule;
        std::string name;
    };
    // The rectangle of a control in the window's client coordinates.
    ui::Rect clientRectOf(const ui::Window& control) const;
    std::vector<ui::Rect> layout() const;
    int indexOf(int controlId) const;

    ui::WindowHandle window_;
    ui::Size startSize_{};
    std::vector<Entry> entries_;
};

// The resizer with named groups of controls: a dialog shows, hides or
// grows around a group at once.
class VhResizer : public CResizer {
public:
    // Registers like CResizer::add and files the control under `name`.
    bool add(int controlId, const Rule& rule, const Kry_String& name);
    using CResizer::add;
    // Hides or shows every registered control filed under `name`; the count.
    int hideCtrlsWithName(const Kry_String& name);
    int showCtrlsWithName(const Kry_String& name);
    // Grows the window by `dx`, `dy` pixels and places the controls: the
    // reference size stays, so controls kept at the far edges move by that
    // much and uncover what lies under them.
    bool stretchWindow(int dx, int dy);
};
