/*
 * Makes the trim tool, connects its callbacks to the dialog, the highlights and the document
 * display, and hands it to the tool manager. The callbacks share ownership of the dialog and
 * highlights, which therefore live as long as a callback holds them.
 */
#include "shell/view/trim_tool_of_view.h"

#include <memory>

#include "shell/view/trim_objects_dialog.h"
#include "shell/view/view_document_display.h"
#include "shell/view/trim_highlight_materials.h"
#include "tools/tool_manager.h"
#include "tools/trim_objects_tool.h"

namespace shell {
namespace {

struct TrimToolWindow {
    std::unique_ptr<TrimHighlightMaterials> highlights;
    std::unique_ptr<CDialogTrimObjects> dialog;
};

}  // namespace

void add_trim_tool(DocumentDisplay& display, vm_qvl_tool_manager& tools)
{
    auto tool = std::make_unique<vm_qvl_trim_tool>();
    // Moving the unique_ptr later leaves the tool at the same address, so show_dialog can keep
    // this pointer.
    vm_qvl_trim_tool* trim = tool.get();
    auto window = std::make_shared<TrimToolWindow>();
    window->highlights = std::make_unique<TrimHighlightMaterials>();
    trim->set_highlights(window->highlights.get());
    trim->on_changed = [window] {
        // The choice may change before the dialog has ever been shown.
        if (window->dialog)
            window->dialog->refresh();
    };
    trim->show_dialog = [window, trim](bool on) {
        if (!on) {
            if (window->dialog)
                window->dialog->hide();
            return;
        }
        if (!window->dialog)
            window->dialog = std::make_unique<CDialogTrimObjects>(*trim);
        window->dialog->refresh();
        window->dialog->show();
    };
    // The display is held by reference and must outlive these callbacks.
    trim->redraw = [&display] { display.rebuild_all(); };
    trim->repaint = [&display] { display.update_views(); };
    tools.add_tool(tool_trim_objects, std::move(tool));
}

}  // namespace shell
