// The core library's commands for the model's levels, its building grid,
// the look-up over the drawing and the profile features: each fills its
// record from the drawing or the library, opens Tabix's dialog on it and
// applies or prints what came back.
//
//   LEVELADD <name> <value> <reference>  adds a level to the drawing (""
//                        or "wcs" for no reference level)
//   LEVELS               the levels dialog on the drawing's levels; on OK
//                        the drawing takes the edited levels
//   GRID                 the grid dialog on the values of its last OK; on
//                        OK the axis lines are built in the drawing
//   LOOKUP               the look-up dialog on the criteria of its last
//                        run, with the drawing's names, keys, kinds and
//                        values to pick from; on OK or "Show all" the
//                        objects found are listed, and selected in mode 0
//   PROFFEATURES <name>  the profile features dialog on the library's
//                        record "Profile Features\\<name>.kpr"; prints
//                        the record that came back
#pragma once

class AcEdCommandStack;

namespace drawing_commands {

void registerCommands(AcEdCommandStack* commands, const char* group);
// Forgets what the commands kept between runs.
void reset();

}  // namespace drawing_commands
