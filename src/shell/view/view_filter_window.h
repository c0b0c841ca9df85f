#pragma once
// The View Filter of a document window: which of the document's parts, and
// whether the imported model, the window shows. Each window keeps one
// dialog, made hidden on first use and shown again on demand.

class CPlakenorView;

namespace shell {

// Shows the window's View Filter, making it on first use.
void show_view_filter(CPlakenorView& view);

}  // namespace shell
