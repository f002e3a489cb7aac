// Any bytes as the text of labels, edits and wrapped text: the renderer gets
// every byte 0x00-0xFF (each one Windows-1252 character) and must measure and
// draw it without a crash; an edit holding the text keeps its caret and
// selection on byte offsets inside the text. The first byte picks the font
// and the wrap width, the rest is the text.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "ui/controls.h"
#include "ui/dialog.h"
#include "ui/paint.h"

// Fontconfig, pango and glib keep caches for the life of the process; they
// are no leak of the window layer.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:libpango-1.0.so\n"
           "leak:libpangoft2-1.0.so\n"
           "leak:libpangocairo-1.0.so\n"
           "leak:libharfbuzz.so\n"
           "leak:libglib-2.0.so\n"
           "leak:libgobject-2.0.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > 4096) return 0;
    const uint8_t pick = data[0];
    std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);

    ui::Font font;
    font.face = (pick & 1) ? "Courier New" : "MS Sans Serif";
    font.weight = (pick & 2) ? 700 : 400;
    font.italic = (pick & 4) != 0;
    font.height = -8 - int(pick >> 4);

    ui::Size extent = ui::textExtent(font, text);
    if (extent.width < 0 || extent.height < 0) std::abort();
    if (!text.empty() && text.find('\n') == std::string::npos && extent.height <= 0) std::abort();

    ui::DeviceContext dc({160, 48});
    dc.drawText({2, 2, 158, 20}, text, font, ui::Color::fromRgb(0), ui::TextAlign(pick % 3));
    const int width = 1 + int(pick) % 150;
    int drawn = dc.drawWrappedText({0, 20, width, 48}, text, font, ui::Color::fromRgb(0));
    if (drawn != ui::DeviceContext::wrappedTextHeight(text, font, width)) std::abort();

    // An edit with the text: every offset it reports is a byte offset into it.
    ui::DialogTemplate t;
    t.rect = {0, 0, 120, 40};
    t.style = 0;
    t.addControl(10, "Edit", "", {4, 4, 100, 12}, (pick & 8) ? ui::style::edit::multiLine : 0);
    ui::Dialog dialog;
    if (!dialog.createModeless(t)) return 0;
    auto* edit = dialog.itemAs<ui::Edit>(10);
    if (!edit) std::abort();
    edit->setText(text);
    const int n = int(edit->text().size());
    for (int i = 0; i < 4; ++i) {
        int a = n ? int(data[i % size]) % (n + 1) : 0, b = n ? int(data[(i + 1) % size]) % (n + 1) : 0;
        edit->setSelection(a, b);
        int s = 0, e = 0;
        edit->selection(s, e);
        if (s != std::min(a, b) || e != std::max(a, b)) std::abort();
        (void)ui::renderWindow(dialog);
    }
    edit->replaceSelection(text.substr(0, 16));
    (void)ui::renderWindow(dialog);
    return 0;
}
