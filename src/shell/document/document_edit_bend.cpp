/*
 * Puts the Edit Bend dialog to work on one document. The tool gets a factory for the dialog, the
 * dialog carries its own host, and the host passes its questions on to the document: which bodies
 * to scan, which windows to repaint.
 */
#include "shell/document/document_edit_bend.h"

#include <memory>

#include "dialogs/edit_bend/dialog_edit_bend.h"
#include "dialogs/edit_bend/edit_bend_host.h"
#include "platform/vm/gl/gl_widget.h"
#include "shell/document/document.h"
#include "shell/view/document_view.h"
#include "shell/view/view_document_display.h"
#include "tools/edit_bend_tool.h"
#include "tools/tool_manager.h"

namespace shell {
namespace {

class DocumentEditBendHost : public dialogs::EditBendHost {
public:
    explicit DocumentEditBendHost(CPlakenorDoc& document) : document_(document) {}
    // The whole list, pipe bodies included.
    std::vector<BODY*> PartBodies() override { return document_.imported_bodies(); }
    void RedrawViews() override
    {
        for (CPlakenorView* view : document_.display().views())
            if (vm_gl_widget* gl = view->gl_widget())
                gl->update();
    }

private:
    CPlakenorDoc& document_;
};

// The dialog with the host it answers to, both owned by the tool.
class DocumentEditBendDialog : public dialogs::CDialogEditBend {
public:
    // The body runs after host_ is built, so SetHost receives a finished host.
    explicit DocumentEditBendDialog(CPlakenorDoc& document) : host_(document) { SetHost(&host_); }

private:
    DocumentEditBendHost host_;
};

}  // namespace

bool activate_edit_bend_tool(CPlakenorView& view)
{
    vm_qvl_tool_manager& tools = view.tool_manager();
    if (tools.tool(tool_edit_bend) == nullptr) {
        CPlakenorDoc* document = &view.document();
        // The factory may run after this function returns, so it captures the document's address
        // by value; the document must outlive the tool.
        tools.add_tool(tool_edit_bend, std::make_unique<CEditBendTool>([document] {
                           return std::unique_ptr<EditBendDialogForTool>(
                               std::make_unique<DocumentEditBendDialog>(*document));
                       }));
    }
    tools.ActivateTool(tool_edit_bend);
    return true;
}

}  // namespace shell
