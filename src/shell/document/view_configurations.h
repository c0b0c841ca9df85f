#pragma once
// The windows of a document carried through a save and the next open: the
// save stores one configuration per window in the model root while the file
// is written; the open puts each back on a window and removes them again.

#include <vector>

#include "model/root/view_config.h"

class CPlakenorView;
class smpart_manager;

namespace shell {

// One configuration per window, in window order (the last is the newest).
void store_view_configurations(smpart_manager& root, const std::vector<CPlakenorView*>& views);

// The states the root keeps, newest first, and the root without them.
std::vector<view_state> take_view_configurations(smpart_manager& root);

}  // namespace shell
