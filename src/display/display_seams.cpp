#include "display/display_seams.h"

namespace display {
namespace {
template <class Seam>
Seam*& installed()
{
    static Seam* seam = nullptr;
    return seam;
}

template <class Seam>
Seam& current()
{
    static Seam fallback;
    Seam* seam = installed<Seam>();
    return seam ? *seam : fallback;
}
}  // namespace

void install_document_lists(DocumentLists* seam) { installed<DocumentLists>() = seam; }
void install_viewed_parts(ViewedParts* seam) { installed<ViewedParts>() = seam; }
void install_tool_states(ToolStates* seam) { installed<ToolStates>() = seam; }
void install_key_states(KeyStates* seam) { installed<KeyStates>() = seam; }
void install_value_dialog(ValueDialog* seam) { installed<ValueDialog>() = seam; }

DocumentLists& document_lists() { return current<DocumentLists>(); }
ViewedParts& viewed_parts() { return current<ViewedParts>(); }
ToolStates& tool_states() { return current<ToolStates>(); }
KeyStates& key_states() { return current<KeyStates>(); }
ValueDialog& value_dialog() { return current<ValueDialog>(); }

}  // namespace display
