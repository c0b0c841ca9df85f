#pragma once
// The Edit Bend command on a window: activates the window's Edit Bend tool,
// installed with its first use together with its dialog, which scans the
// document's imported bodies and redraws the document's windows.

class CPlakenorView;

namespace shell {

bool activate_edit_bend_tool(CPlakenorView& view);

}  // namespace shell
