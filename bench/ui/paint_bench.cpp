// Painting a dialog of 200 controls of every kind against painting the same
// dialog empty, in the same iteration and on the same reused canvas, as the
// display does for each frame. The counters give the milliseconds per paint
// (a frame at 60 Hz has 16.7) and the ratio to the empty dialog.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "ui/controls.h"
#include "ui/desktop.h"
#include "ui/dialog.h"
#include "ui/paint.h"

namespace {

using Clock = std::chrono::steady_clock;
double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

constexpr int kColumns = 10;
constexpr int kRows = 20;

// The frame's size and style do not depend on controls, so dialogOf(0) gives the same dialog with
// nothing in it, and that is what makes it a fair baseline.
ui::DialogTemplate dialogOf(int controls) {
    namespace st = ui::style;
    ui::DialogTemplate t;
    t.caption = "Two hundred controls";
    // Cells are 62 by 22 pixels, which gives 628 by 448 here. The last control ends at 620 by 440,
    // inside the frame.
    t.rect = {0, 0, kColumns * 62 + 8, kRows * 22 + 8};
    t.style = st::caption | st::sysMenu | st::visible;
    struct Kind {
        const char* cls;
        uint64_t style;
        const char* text;
    };
    const Kind kinds[] = {
        {"Static", st::stat::left, "Label text"},
        {"Button", st::button::pushButton, "Button"},
        {"Button", st::button::autoCheckBox, "Check"},
        {"Button", st::button::autoRadioButton, "Radio"},
        {"Edit", st::edit::autoHScroll, "Some text to edit"},
        {"ComboBox", st::combo::dropDownList, ""},
        {"ListBox", 0, ""},
        {"Button", st::button::autoThreeState, "Third"},
        {"Edit", st::edit::readOnly, "Read only"},
        {"Static", st::stat::right, "Right"},
    };
    for (int i = 0; i < controls; ++i) {
        // The 10 is the length of kinds and must follow it. As it also equals kColumns, each
        // column holds one kind, 20 of each among 200 controls.
        const Kind& k = kinds[i % 10];
        ui::ControlTemplate c;
        c.id = 100 + i;
        c.className = k.cls;
        c.text = k.text;
        // Control 57 lands in column 7, row 5, at x = 4 + 7 * 62 = 438 and y = 4 + 5 * 22 = 114.
        c.rect = ui::Rect::fromSize(4 + (i % kColumns) * 62, 4 + (i / kColumns) * 22, 58, 18);
        c.style = st::visible | st::tabStop | k.style;
        t.controls.push_back(c);
    }
    return t;
}

// Works on the created child windows, so it must run after createModeless.
void fill(ui::Dialog& d) {
    for (ui::Window* w : d.children()) {
        if (auto* c = dynamic_cast<ui::ComboBox*>(w)) {
            for (const char* s : {"One", "Two", "Three"}) c->addString(s);
            c->setCurSel(1);
        }
        if (auto* l = dynamic_cast<ui::ListBox*>(w)) {
            for (int i = 0; i < 8; ++i) l->addString("Entry " + std::to_string(i));
            l->setCurSel(1);
        }
        // Plain push buttons are left out by isCheckKind.
        if (auto* b = dynamic_cast<ui::Button*>(w); b && b->isCheckKind()) b->setCheck(ui::CheckState::checked);
    }
}

void BM_PaintDialogOf200AgainstEmpty(benchmark::State& state) {
    ui::Dialog full, empty;
    full.createModeless(dialogOf(kColumns * kRows));
    empty.createModeless(dialogOf(0));
    fill(full);
    if (full.children().size() != size_t(kColumns * kRows)) {
        state.SkipWithError("the dialog did not get its controls");
        return;
    }
    // Made once before the loop, so its allocation is not timed. The size of full fits empty too,
    // as both come from the same template rectangle.
    ui::DeviceContext canvas(full.rect().size());
    double tFull = 0, tEmpty = 0;
    for (auto _ : state) {
        auto a = Clock::now();
        ui::paintWindowTree(canvas, empty);
        // Ends the empty paint and starts the full one, so no time falls between the two.
        auto b = Clock::now();
        ui::paintWindowTree(canvas, full);
        auto c = Clock::now();
        tEmpty += seconds(a, b);
        tFull += seconds(b, c);
        int stride = 0;
        // Handing the pixels over keeps the compiler from dropping the paints as unused work.
        benchmark::DoNotOptimize(canvas.pixelData(stride));
    }
    double n = double(state.iterations());
    state.counters["ms_200_controls"] = 1000.0 * tFull / n;
    state.counters["ms_empty_dialog"] = 1000.0 * tEmpty / n;
    state.counters["ratio_to_empty"] = tEmpty > 0 ? tFull / tEmpty : 0;
    // A share of one frame's time, not a frame rate: 8.33 ms per paint gives about 0.5, and above
    // 1 the paint misses 60 Hz.
    state.counters["frames_at_60Hz"] = (tFull / n) / (1.0 / 60.0);
    state.counters["width"] = full.rect().width();
    state.counters["height"] = full.rect().height();
}
// Without manual time, the benchmark's own time column covers both paints together; only the
// counters separate them.
BENCHMARK(BM_PaintDialogOf200AgainstEmpty)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same into a fresh picture per paint, as renderWindow and the PNG files do.
void BM_RenderDialogOf200ToAPicture(benchmark::State& state) {
    ui::Dialog full;
    full.createModeless(dialogOf(kColumns * kRows));
    // Creating and filling stay outside the loop, so only rendering is timed.
    fill(full);
    for (auto _ : state) benchmark::DoNotOptimize(ui::renderWindow(full));
}
BENCHMARK(BM_RenderDialogOf200ToAPicture)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
