// Looking at a dialog as a person would: every shown control lies inside
// the window and none covers another, and its picture goes to the build
// folder.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/files/files.h"
#include "ui/controls.h"
#include "ui/paint.h"
#include "ui/window.h"

namespace test_support {

// Whether control `a` may lie over control `b` (drawn on it on purpose).
using MayOverlap = std::function<bool(const ui::Window& a, const ui::Window& b)>;

// Every shown control of `w` lies inside its client area and no two shown
// controls overlap; a group box only frames what lies in it.
inline void expectTidyControls(ui::Window& w, const std::string& name, const MayOverlap& mayOverlap = {}) {
    const ui::Rect client = w.clientRect();
    std::vector<ui::Window*> shown;
    for (ui::Window* c : w.children()) {
        if (!c->isVisible()) continue;
        EXPECT_EQ(c->rect().intersect(client), c->rect()) << name << ": control " << c->id() << " is clipped";
        auto* button = dynamic_cast<ui::Button*>(c);
        if (button && button->kind() == ui::style::button::groupBox) continue;
        shown.push_back(c);
    }
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j) {
            if (mayOverlap && (mayOverlap(*shown[i], *shown[j]) || mayOverlap(*shown[j], *shown[i]))) continue;
            EXPECT_TRUE(shown[i]->rect().intersect(shown[j]->rect()).isEmpty())
                << name << ": controls " << shown[i]->id() << " and " << shown[j]->id() << " overlap";
        }
}

// The picture of `w` as <build folder>/<name>.png, for a person to look at.
inline void savePicture(ui::Window& w, const std::string& name) {
    EXPECT_TRUE(ui::saveWindowPng(w, files::toSystem(std::string(ARDOVAN_BINARY_DIR) + "/" + name + ".png")));
}

// Both: a tidy layout, and its picture.
inline void expectTidyLayout(ui::Window& w, const std::string& name, const MayOverlap& mayOverlap = {}) {
    expectTidyControls(w, name, mayOverlap);
    savePicture(w, name);
}

}  // namespace test_support
