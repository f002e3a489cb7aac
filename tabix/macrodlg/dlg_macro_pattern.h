// DlgMacroPattern (dialog resource 222): one bolt pattern of a value tab, in
// one direction or two. Every change is stored into the page's tab at once
// and reaches the drawing through the page's live update; OK applies once
// more and closes, Escape closes and keeps what was applied.
#pragma once

#include "keldra/macro/macro_data.h"
#include "platform/cad/adui.h"
#include "tabix/grid/kry_spread.h"

class DlgMacroPage;

class DlgMacroPattern : public CAcUiDialog {
public:
    static constexpr int kTemplateId = 222;
    // Per direction: label, kind, count check, count, option, distance label,
    // distance, distance grid's frame.
    struct DirectionIds {
        int label, kind, countCheck, count, option, valueLabel, value, gridFrame;
    };
    static constexpr DirectionIds kDirection1{1278, 1279, 1356, 1264, 1359, 1265, 1266, 1357};
    static constexpr DirectionIds kDirection2{1280, 1281, 1360, 1267, 1361, 1268, 1269, 1358};
    // The pattern-wide options, in the order of MacroPatternProps::options.
    static constexpr int kOptionIds[4] = {1273, 1274, 1276, 1277};

    explicit DlgMacroPattern(ui::Window* parent = nullptr);

    bool initialised = false;
    ui::WindowHandle pageWindow;
    int patternIndex = -1;
    MacroPatternProps pattern;
    Kry_Spread grids[2];

    bool onInitDialog() override;
    void onOK() override;

    void load();
    void store();
    // Stores and hands the pattern to the page; nothing before the dialog is
    // initialised or when the page has gone.
    void apply();

protected:
    void onCommand(int id, int code, ui::Window* source) override;

private:
    static const DirectionIds& ids(int direction) { return direction == 0 ? kDirection1 : kDirection2; }
    void loadDirection(int direction);
    void storeDirection(int direction);
    void fillGrid(int direction);
    void enableCount(int direction);
    void enableSecondOptions();
};

// Runs the bolt pattern dialog for pattern `patternIndex` of `page`'s tab,
// starting from `pattern`, under the module's resources. True when it ended
// with OK; `pattern` then holds what was applied last.
bool RunBoltPatternDlg(DlgMacroPage& page, int patternIndex, MacroPatternProps& pattern);
