#include "shell/document/document.h"

#include "pipes/pipe_entities.h"
#include "shell/document/document_unfold_sheet.h"
#include "shell/document/save_comment_editor.h"

#include "dialogs/shell/dialog_snap_points_filter.h"

#include <algorithm>

#include "model/history/history_manager.h"
#include "model/operations/create_operations.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/sat/sat_file.h"
#include "platform/kernel/topology/body.h"
#include "platform/services/atomic_file.h"
#include "platform/services/messages.h"
#include "platform/services/settings_profile.h"
#include "platform/services/string_ids.h"
#include "platform/services/string_table.h"
#include "shell/frame/main_frame.h"
#include "shell/output/thumbnail_hook.h"
#include "shell/document/open_showing_progress.h"
#include "shell/document/view_configurations.h"
#include "shell/view/view_document_display.h"

namespace {

constexpr std::string_view save_section = "Open And SaveAs Settings";
constexpr std::string_view last_save_as_file = "LastSaveAsFile";

// What the user is told when a file could not be opened: the file, then why.
std::string open_failure(const std::filesystem::path& path, const std::string& reason)
{
    return "The file \"" + path.string() + "\" could not be opened:\n" + reason;
}

}  // namespace

std::filesystem::path new_document_path(const std::string& last_save_as_file, const std::string& title)
{
    const std::string file_name = title + ".krv";
    // The folder of the last file: a path with an extension and a separator
    // after its first character (either separator, for older profiles).
    const std::size_t dot = last_save_as_file.rfind('.');
    if (dot == std::string::npos || dot == 0)
        return file_name;
    const std::string without_extension = last_save_as_file.substr(0, dot);
    const std::size_t separator = without_extension.find_last_of("/\\");
    if (separator == std::string::npos || separator == 0)
        return file_name;
    const std::filesystem::path folder = without_extension.substr(0, separator);
    std::error_code error;
    std::filesystem::path candidate = folder / file_name;
    const std::string stem = title.substr(0, std::string("Korvane").size());
    for (int n = 1; std::filesystem::exists(candidate, error); ++n)
        candidate = folder / (stem + std::to_string(n) + ".krv");
    return candidate;
}

CPlakenorDoc::CPlakenorDoc() = default;

CPlakenorDoc::~CPlakenorDoc()
{
    // The tools let go of the unfold sheet, and the sheet of the model,
    // before the model goes.
    display_.reset();
    unfold_sheet_slot_.reset();
    snap_points_filter_.reset();
    clear();
}

std::uint64_t CPlakenorDoc::history_position() const
{
    const history_manager* history = root_ != nullptr ? root_->get_HistoryManager() : nullptr;
    return history != nullptr ? history->recorded_position() : 0;
}

bool CPlakenorDoc::is_modified() const { return unrecorded_change_ || history_position() != saved_position_; }

void CPlakenorDoc::set_modified(bool modified)
{
    unrecorded_change_ = modified;
    if (!modified)
        saved_position_ = history_position();
    refresh_mark();
}

void CPlakenorDoc::refresh_mark()
{
    const bool modified = is_modified();
    if (modified == shown_modified_)
        return;
    shown_modified_ = modified;
    if (display_)
        display_->update_titles();
}

shell::DocumentDisplay& CPlakenorDoc::display()
{
    if (!display_)
        display_ = std::make_unique<shell::DocumentDisplay>(*this);
    return *display_;
}

shell::UnfoldSheetSlot& CPlakenorDoc::unfold_sheet_slot()
{
    if (!unfold_sheet_slot_)
        unfold_sheet_slot_ = std::make_unique<shell::UnfoldSheetSlot>(*this);
    return *unfold_sheet_slot_;
}

dialogs::CDialogSnapPointsFilter& CPlakenorDoc::snap_points_filter()
{
    if (!snap_points_filter_) {
        snap_points_filter_ = std::make_unique<dialogs::CDialogSnapPointsFilter>();
        snap_points_filter_->hide();
    }
    return *snap_points_filter_;
}

void CPlakenorDoc::clear()
{
    // A pipe goes with all its bodies (and segments); the other bodies one
    // by one.
    std::vector<pipes::pipe*> pipes_shown;
    for (BODY* body : GetPipeBodies())
        if (pipes::pipe* owner = pipes::pipe_of_body(body);
            owner != nullptr && std::find(pipes_shown.begin(), pipes_shown.end(), owner) == pipes_shown.end())
            pipes_shown.push_back(owner);
    const std::vector<BODY*> others = GetImportedModelBodies();
    for (pipes::pipe* owner : pipes_shown)
        owner->erase();
    for (BODY* body : others)
        api_del_entity(body);
    imported_bodies_.clear();
    if (root_ != nullptr) {
        // A docked panel may still show a part of this model (its document
        // closing, another file read into a new one): it lets go first, so
        // that no Apply reaches a part that is gone.
        if (CMainFrame* frame = get_main_frame())
            frame->ReleasePanelsOf(root_);
        root_->lose();
    }
    root_ = nullptr;
    lose_punch_tool_library();
}

int CPlakenorDoc::TakeTopLevelBody(const BODY* body)
{
    const auto found = std::find(imported_bodies_.begin(), imported_bodies_.end(), body);
    if (found == imported_bodies_.end())
        return -1;
    const int place = static_cast<int>(found - imported_bodies_.begin());
    imported_bodies_.erase(found);
    return place;
}

void CPlakenorDoc::PutTopLevelBody(BODY* body, int place)
{
    if (body == nullptr || std::find(imported_bodies_.begin(), imported_bodies_.end(), body) != imported_bodies_.end())
        return;
    const auto at = place >= 0 && place < static_cast<int>(imported_bodies_.size()) ? imported_bodies_.begin() + place
                                                                                    : imported_bodies_.end();
    imported_bodies_.insert(at, body);
}

std::string CPlakenorDoc::title() const { return path_.empty() ? title_ : path_.stem().string(); }

bool CPlakenorDoc::OnNewDocument(const std::string& title)
{
    clear();
    if (!api_qvl_create_smpart_manager(&root_).ok())
        return false;
    EnsurePunchToolLibrary();
    title_ = title;
    path_ =
        new_document_path(services::SettingsProfile::current().get_string(save_section, last_save_as_file, ""), title);
    set_modified(false);
    return true;
}

bool CPlakenorDoc::OnOpenDocument(const std::filesystem::path& path)
{
    session::OpenedPart opened;
    const services::Result result = shell::open_showing_progress(path, opened, root_ == nullptr);
    return take_opened_file(path, result, opened);
}

bool CPlakenorDoc::take_opened_file(const std::filesystem::path& path, const services::Result& result,
                                    const session::OpenedPart& opened)
{
    if (opened.import_scale)
        import_scale_ = *opened.import_scale;
    if (result.ok())
        take_opened(path, opened);
    if (root_ != nullptr)
        EnsurePunchToolLibrary();
    // A cancel is the user's own choice: nothing went wrong, nothing to report.
    if (result.failed())
        services::message_box(open_failure(path, result.message()), "Korvane", services::MessageButtons::ok,
                              services::MessageIcon::error);
    return result.ok();
}

void CPlakenorDoc::take_opened(const std::filesystem::path& path, const session::OpenedPart& opened)
{
    imported_bodies_.insert(imported_bodies_.end(), opened.bodies.begin(), opened.bodies.end());
    if (root_ != nullptr) {
        // Reading a file into an open model keeps the document's root (its
        // history and groups); a model file's parts move in, so none is
        // orphaned.
        if (opened.root != nullptr)
            take_parts_of(opened.root);
        set_modified(true);
        return;
    }
    root_ = opened.root;
    if (session::goes_through_translator(opened.kind)) {
        // Named beside the file, never written over the STEP or IGES file.
        path_ = path.parent_path() / (path.stem().string() + ".krv");
        set_modified(true);
        return;
    }
    // A model or SAT file read into an empty document is its saved state.
    path_ = path;
    set_modified(false);
}

void CPlakenorDoc::take_parts_of(smpart_manager* imported)
{
    while (smpart* part = imported->get_FirstSMPart()) {
        imported->detach_SMPart(part);
        root_->add_SMPart(part);
    }
    imported->lose();
}

bool CPlakenorDoc::OnSaveDocument(const std::filesystem::path& path) { return save_to(path) == SaveResult::saved; }

CPlakenorDoc::SaveResult CPlakenorDoc::save_to(const std::filesystem::path& requested)
{
    std::filesystem::path path = requested;
    std::string extension = lowercase_extension(path);
    if (extension == ".ipt") {
        path.replace_extension(".krv");
        extension = ".krv";
    }
    bool written = false;
    std::string error;
    // The comment the user gives here is the one the file keeps; Cancel
    // there cancels the save. It belongs to this save: a save that fails
    // takes it back, so that the model holds nothing the document's mark
    // does not account for.
    const std::string comment_before = root_ != nullptr ? root_->get_Comment() : std::string();
    if (root_ != nullptr && !shell::SaveCommentEditorSlot::get().before_save(*root_))
        return SaveResult::cancelled;
    // The regeneration before writing only brings the bodies up to date: it
    // records nothing, so a save that fails leaves the mark as it was.
    if (root_ != nullptr && (extension == ".krv" || extension == ".sat")) {
        root_->regenerate(nullptr);
        // The windows are in the model only while the file is written.
        shell::store_view_configurations(*root_, display().views());
        ENTITY_LIST list;
        list.add(root_);
        for (BODY* body : imported_bodies_) {
            list.add(body);
            // The pipe itself stands beside its bodies, so the file holds
            // its record whatever order the maps are met in.
            if (pipes::pipe* owner = pipes::pipe_of_body(body))
                list.add(owner);
        }
        std::string text;
        const outcome saved = api_save_entity_list_to_text(list, text);
        root_->erase_ViewConfigs();
        if (!saved.ok())
            error = saved.message();
        else
            written = services::write_file_atomically(path, text, &error);
    }
    if (!written) {
        if (root_ != nullptr && root_->get_Comment() != comment_before)
            root_->set_Comment(comment_before);
        // The user needs the cause (a read-only folder, a full disk) to act on it.
        std::string text = services::load_string(services::ids::IDS_FILE_SAVE_FAILED);
        if (!error.empty())
            text += "\n" + error;
        services::message_box(text, "Korvane", services::MessageButtons::ok, services::MessageIcon::error);
        return SaveResult::failed;
    }
    path_ = path;
    set_modified(false);
    services::SettingsProfile::current().set_string(save_section, last_save_as_file, path.string());
    // The picture only after the model is safely written: a failed save writes none.
    shell::write_saved_document_picture(*this, path);
    return SaveResult::saved;
}
