// Closing documents without losing work: the question a modified document
// asks before its last window, the document itself or the program closes,
// and the saves it leads to.

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>

#include "platform/services/messages.h"
#include "shell/document/document.h"
#include "shell/frame/child_frame.h"
#include "shell/frame/main_frame.h"
#include "shell/view/document_view.h"

namespace {

// The documents of the windows, each once, in window order.
std::vector<CPlakenorDoc*> documents_of(const std::vector<CPlakenorView*>& views)
{
    std::vector<CPlakenorDoc*> documents;
    for (CPlakenorView* view : views)
        if (std::find(documents.begin(), documents.end(), &view->document()) == documents.end())
            documents.push_back(&view->document());
    return documents;
}

}  // namespace

bool CMainFrame::SaveModified(CPlakenorDoc& document)
{
    // A save that fails (a folder that cannot be written, a name the system
    // refuses) has said why and kept the document modified: the question
    // comes back, so that nothing is lost and the user chooses again.
    while (document.is_modified()) {
        const services::MessageResult answer =
            services::message_box("Save changes to " + document.title() + "?", "Korvane",
                                  services::MessageButtons::yes_no_cancel, services::MessageIcon::question);
        switch (answer) {
        case services::MessageResult::yes:
            switch (save_document(document, false)) {
            case SaveAnswer::saved:
                return true;
            case SaveAnswer::cancelled:
                // Save As cancelled: the document stays open.
                return false;
            case SaveAnswer::failed:
                continue;
            }
            return false;
        case services::MessageResult::no:
            return true;
        default:
            return false;
        }
    }
    return true;
}

bool CMainFrame::SaveDocument(CPlakenorDoc& document, bool ask)
{
    return save_document(document, ask) == SaveAnswer::saved;
}

CMainFrame::SaveAnswer CMainFrame::save_document(CPlakenorDoc& document, bool ask)
{
    std::filesystem::path path = document.path_name();
    std::error_code error;
    // A new document's or an import's proposed name is not yet a file of the user's.
    if (ask || path.empty() || !std::filesystem::exists(path, error)) {
        path = ask_save_path ? ask_save_path(document) : std::filesystem::path();
        if (path.empty())
            return SaveAnswer::cancelled;
    }
    const CPlakenorDoc::SaveResult result = document.save_to(path);
    if (result == CPlakenorDoc::SaveResult::cancelled)
        return SaveAnswer::cancelled;
    const bool saved = result == CPlakenorDoc::SaveResult::saved;
    if (saved)
        recent_files_.Add(document.path_name());
    UpdateDocumentTitles(document);
    update_title();
    return saved ? SaveAnswer::saved : SaveAnswer::failed;
}

bool CMainFrame::IsLastWindowOf(const CPlakenorView& view) const
{
    for (CPlakenorView* other : views())
        if (other != &view && other->shared_document() == view.shared_document())
            return false;
    return true;
}

bool CMainFrame::CloseDocument(CPlakenorDoc& document)
{
    if (!SaveModified(document))
        return false;
    std::vector<QMdiSubWindow*> windows;
    for (QMdiSubWindow* window : mdi_->subWindowList())
        if (auto* view = dynamic_cast<CPlakenorView*>(window->widget());
            view != nullptr && &view->document() == &document)
            windows.push_back(window);
    // The document was asked once; its windows close without asking again.
    closing_asked_windows_ = true;
    for (QMdiSubWindow* window : windows)
        window->close();
    closing_asked_windows_ = false;
    update_title();
    return true;
}

void CMainFrame::UpdateDocumentTitles(CPlakenorDoc& document)
{
    for (CPlakenorView* view : views())
        if (&view->document() == &document) {
            view->update_title();
            if (CChildFrame* frame = child_frame_of(view))
                frame->UpdateTitle();
        }
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // Every modified document is asked before anything closes; Cancel on
    // any keeps the program running with all its windows.
    for (CPlakenorDoc* document : documents_of(views()))
        if (!SaveModified(*document)) {
            event->ignore();
            return;
        }
    closing_asked_windows_ = true;
    SaveToolbarLayout(false);
    QMainWindow::closeEvent(event);
}

void CChildFrame::closeEvent(QCloseEvent* event)
{
    // The last window of a modified document asks before the document goes with it.
    auto* view = dynamic_cast<CPlakenorView*>(widget());
    CMainFrame* frame = get_main_frame();
    if (view != nullptr && frame != nullptr && !frame->closing_asked_windows() && frame->IsLastWindowOf(*view) &&
        !frame->SaveModified(view->document())) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
}
