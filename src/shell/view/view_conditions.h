#pragma once
// What a window offers the commands that work on its model: one rule each,
// shared by the tool commands (Unfold, Measure...) and the exports.

class CPlakenorView;

namespace shell {

// A model window showing the imported model of a document that has one
// (pipe bodies, when the pipe design comes, count as well).
bool view_has_imported_model(CPlakenorView& view);
// No bend simulator, and a viewed part with a feature; or, in a model
// window only, the imported model as above.
bool view_has_model(CPlakenorView& view);
// A flat-pattern window with a viewed part that has a feature.
bool view_has_flat_pattern(CPlakenorView& view);

}  // namespace shell
