#pragma once
// One open model: its model root, the bodies imported beside it, the file it
// belongs to and whether it changed since. Opening and saving go through
// here; the windows that show a document live elsewhere (main_window.h).

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/file_kinds.h"
#include "platform/services/result.h"

class BODY;
class ENTITY;
class smpart_manager;
namespace dialogs {
class CDialogSnapPointsFilter;
}
namespace session {
struct OpenedPart;
}
namespace shell {
class DocumentDisplay;
class UnfoldSheetSlot;
}  // namespace shell

class CPlakenorDoc {
public:
    CPlakenorDoc();
    ~CPlakenorDoc();
    CPlakenorDoc(const CPlakenorDoc&) = delete;
    CPlakenorDoc& operator=(const CPlakenorDoc&) = delete;

    // A new, empty model; the path name is title + ".krv" in the folder of the
    // last file saved ("LastSaveAsFile"), numbered when that file exists.
    bool OnNewDocument(const std::string& title);

    // Reads a model (.krv), SAT, STEP or IGES file (session/open_part.h)
    // and takes it (take_opened_file). A refusal of the check made before
    // reading is named with the file, like every other failure.
    bool OnOpenDocument(const std::filesystem::path& path);

    // Takes what an open of path brought (shell/document/open_showing_progress.h,
    // made with a new root exactly when this document has none). A failure
    // tells the user why and leaves the document as it was; a document that
    // had no model root keeps none. A model or SAT file read into an empty
    // document is that document's saved state: it is not modified. A STEP or
    // IGES file is named as a model file beside it. Read into a model the
    // document has, a model file's parts move into the document's root.
    bool take_opened_file(const std::filesystem::path& path, const services::Result& result,
                          const session::OpenedPart& opened);

    // Writes the model to path (".krv" or ".sat"; ".ipt" is saved as ".krv").
    // The file is written to a temporary file renamed into place, so a failure
    // keeps the old file and the document's name; only then the thumbnail.
    bool OnSaveDocument(const std::filesystem::path& path);
    // The same save, telling a cancel by the user (Cancel in the Document
    // Properties box the save shows first: nothing written, nothing
    // changed) from a failure (told already).
    enum class SaveResult { saved, cancelled, failed };
    SaveResult save_to(const std::filesystem::path& path);

    smpart_manager* root() const { return root_; }
    const std::vector<BODY*>& imported_bodies() const { return imported_bodies_; }
    const std::filesystem::path& path_name() const { return path_; }
    // The file name without its folder and extension, or the new document's title.
    std::string title() const;
    // Whether the document changed since it was opened or last saved: its
    // model's history stands at another change than it did then
    // (history_manager::recorded_position; an undo back to the saved change
    // makes it clean again, a redo modified), or a change the history
    // records no step of was made since (the comment, a pipe, a file read
    // into the model). Reads (an export, Update model, a draw, a panel
    // shown) record nothing and so never mark it. Every window of the
    // document shows the mark in its title.
    bool is_modified() const;
    // true: a change the history records no step of was made; false: the
    // document as it stands is its saved state (a save, an open).
    void set_modified(bool modified);
    // The mark is read again and, when it is not the one the titles show,
    // every window shows it (the model's history moved).
    void refresh_mark();

    // The True Preview setting of the document's windows (command 32823).
    bool GetTruePreview() const { return true_preview_; }
    void SetTruePreview(bool on) { true_preview_ = on; }

    // Millimetres per unit of the last SAT file read (1 for millimetre files).
    double import_scale() const { return import_scale_; }

    // The display objects, tool manager and windows of the document.
    shell::DocumentDisplay& display();

    // The document's unfold sheet (document_unfold_sheet.h).
    shell::UnfoldSheetSlot& unfold_sheet_slot();

    // The document's Snap Points Filter, made hidden on the first request.
    dialogs::CDialogSnapPointsFilter& snap_points_filter();

    // The document's punch tool library, made when the document gets its
    // model root (new and open); null while punching is not available
    // (document_model_services.cpp).
    ENTITY* EnsurePunchToolLibrary();
    ENTITY* punch_tool_library() const { return punch_tool_library_; }
    // The bodies beside the model that show pipes (those mapped to a pipe or
    // a pipe segment).
    std::vector<BODY*> GetPipeBodies() const;
    // The bodies beside the model that show no pipe: the imported model.
    std::vector<BODY*> GetImportedModelBodies() const;
    // A body a builder made (a pipe body) joins the top-level bodies that
    // are saved beside the model.
    void AddTopLevelBody(BODY* body) { imported_bodies_.push_back(body); }
    // A body about to be deleted (a pipe body an undo replaces) leaves them.
    void RemoveTopLevelBody(const BODY* body) { std::erase(imported_bodies_, body); }
    // A body the user erases leaves them for the history to keep: its
    // former place, or -1 when it is not listed.
    int TakeTopLevelBody(const BODY* body);
    // Undo puts it back at that place (the end when the list is shorter).
    void PutTopLevelBody(BODY* body, int place);

private:
    // The bodies, root and name of a successful open.
    void take_opened(const std::filesystem::path& path, const session::OpenedPart& opened);
    void take_parts_of(smpart_manager* imported);
    void clear();
    void lose_punch_tool_library();
    // The model history's position now; 0 without a model or history.
    std::uint64_t history_position() const;

    smpart_manager* root_ = nullptr;
    ENTITY* punch_tool_library_ = nullptr;
    std::unique_ptr<shell::UnfoldSheetSlot> unfold_sheet_slot_;
    std::unique_ptr<dialogs::CDialogSnapPointsFilter> snap_points_filter_;
    std::vector<BODY*> imported_bodies_;
    std::filesystem::path path_;
    std::string title_;
    // The history's position at the last save or open.
    std::uint64_t saved_position_ = 0;
    // A change that recorded no step was made since then.
    bool unrecorded_change_ = false;
    // The mark the titles show.
    bool shown_modified_ = false;
    bool true_preview_ = false;
    double import_scale_ = 1.0;
    std::unique_ptr<shell::DocumentDisplay> display_;
};

// The bodies among these that show pipes, by their entity map.
std::vector<BODY*> pipe_bodies_among(const std::vector<BODY*>& bodies);

// The path name of a new document, from the last file saved: exposed for
// the tests of its folder and numbering rules.
std::filesystem::path new_document_path(const std::string& last_save_as_file, const std::string& title);
