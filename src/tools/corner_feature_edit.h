#pragma once
// How the Fillet and Chamfer Variables panels edit the corner feature they
// show: through the active document's corner tool of its kind, so that the
// features depending on it are tinted while it is shown (`BeginEdit`), its
// part is rebuilt by the tool's `Commit` at each Apply, and the tint goes
// when the panel lets the feature go (`EndEdit`). The tool's own preview
// feature is the tool's business and passes by here untouched.

class feature;

namespace corner_feature_edit {

// The panel shows the feature now (or is shown again with it).
void begin(feature* shown);
// The panel lets the feature go or is hidden; nothing unless an edit runs.
void end(feature* shown);
// Apply: the feature's part rebuilt through the tool; without a document
// (no tool) the part is rebuilt here. False when the rebuild failed or the
// feature has no part.
bool commit(feature* shown);

}  // namespace corner_feature_edit
