#pragma once

// The road by which a corner feature (a fillet or a chamfer) is edited in
// its variables panel. Both go the same way and differ only in the panel:
// selecting, activating or "Edit" shows the feature in its panel, a widget
// press shows it there too and a release puts it back there as it now
// stands; a feature that leaves the part (erase, detach) must not stay in
// the panel nor leave its dimensions drawn, and an undo or redo that
// attaches it again puts it back in the panel.

class ENTITY;
class FeatureDimensionRows;

namespace corner_panel_road {

// Shows the feature in the panel; false when no panel took it.
bool show(ENTITY* corner_feature, int panel);
// The panel holds the feature again (attach, widget release).
void hold(ENTITY* corner_feature, int panel);
// The feature leaves the part: out of the panel, its dimensions taken away.
void leave(ENTITY* corner_feature, int panel, FeatureDimensionRows& rows);

}  // namespace corner_panel_road
