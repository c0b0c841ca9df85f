#pragma once

// The model-wide switch of the features' display objects (their dimension
// widgets and the like): the interactive tools and the Export Views dialog
// hide them all so that only the bodies show.

// set_ShowDisplayObjects(show) on every feature of the active model: the
// root's own features, then every part's from the current (last) part back
// along the previous-part links; then the active view is drawn again. False,
// and nothing switched or redrawn, without an active model.
bool set_all_display_objects(bool show);
