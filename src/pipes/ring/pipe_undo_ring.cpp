/*
 * Keeps earlier states of the active document's pipes as text in a ring of slots and puts the
 * newest one back on request. A save gathers the pipes, writes them to slot next_ and notes the
 * text's length and hash; an undo steps next_ back and replaces the present pipes if the file
 * still matches that note. The states run from oldest_ up to just before next_, so equal indices
 * mean an empty ring. Callers save before they change a pipe, because a save records the pipes as
 * they stand.
 */
#include "pipes/ring/pipe_undo_ring.h"

#include "model/framework/model_version.h"
#include "pipes/pipe_document_neighbour.h"
#include "pipes/pipe_entities.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/sat/sat_file.h"
#include "platform/services/messages.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <system_error>
#include <utility>
#include <iterator>
#include <sstream>
#include <utility>

namespace pipes {

namespace {

std::optional<std::string> read_whole_file(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    // An empty file sets the fail bit on content, not on in, so it comes back as an empty string;
    // the stamp check in undo then decides about it.
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad())
        return std::nullopt;
    return content.str();
}

bool write_whole_file(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closing flushes the buffer, so a full disk may show up only here; the stream is tested after
    // it for that reason.
    out.close();
    return !out.fail();
}

// Erases the pipes, their bodies leaving the document first so that it never
// holds a deleted body.
void erase_pipes(const std::vector<pipe*>& pipes)
{
    PipeDocumentNeighbour& document = pipe_document_neighbour();
    for (pipe* p : pipes) {
        for (ENTITY* body : p->get_Bodies())
            document.remove_from_active_part(body);
        document.remove_from_active_part(p);
        p->erase();
    }
}

// The slot was written by this program's current model version; the whole
// model flag lets the read pipes and segments keep their links among
// themselves.
bool restore_pipes_text(const std::string& text, ENTITY_LIST& restored)
{
    register_pipe_classes();
    set_file_model_version(get_current_model_version());
    set_whole_model_io(true);
    const bool read = api_restore_entity_list_from_text(text, restored).ok();
    // Reset whether or not the read succeeded, so that later reads and writes don't run with the
    // whole model flag on.
    set_whole_model_io(false);
    return read;
}

}  // namespace

std::vector<pipe*> active_document_pipes()
{
    std::vector<pipe*> found;
    for (ENTITY* e : pipe_document_neighbour().active_part_entities()) {
        // A pipe can turn up both as itself and through one or more of its bodies, hence the
        // search for duplicates before it is added.
        pipe* p = is_pipe(e) ? static_cast<pipe*>(e) : pipe_of_body(e);
        if (p != nullptr && std::find(found.begin(), found.end(), p) == found.end())
            found.push_back(p);
    }
    return found;
}

bool save_pipes_to_text(const std::vector<pipe*>& pipes, std::string& text)
{
    // The pipe record leaves its chain out, so the segments and bodies are
    // listed with each pipe; the chain is rebuilt from them on reading.
    ENTITY_LIST list;
    for (pipe* p : pipes) {
        list.add(p);
        for (pipe_segment* s = p->get_FirstSegment(); s != nullptr; s = s->get_NextSegment())
            list.add(s);
        for (ENTITY* body : p->get_Bodies())
            list.add(body);
    }
    return api_save_entity_list_to_text(list, text).ok();
}

PipeUndoRing::PipeUndoRing(int size, std::filesystem::path folder)
    : size_(std::max(size, 2)), folder_(std::move(folder)), stamps_(static_cast<std::size_t>(size_))
{
    if (folder_.empty()) {
        own_folder_ = std::make_unique<PrivateTempFolder>();
        // Stays empty when the private folder could not be made; save then refuses instead of
        // writing to a relative path.
        folder_ = own_folder_->path();
    }
}

PipeUndoRing::~PipeUndoRing() = default;

std::filesystem::path PipeUndoRing::slot_path(int slot) const
{
    return folder_ / ("undo_" + std::to_string(slot) + ".sab");
}

PipeUndoRing::SlotStamp PipeUndoRing::stamp_of(const std::string& text)
{
    // std::hash promises equal results only within one run of the program, which is enough because
    // the stamps live in memory and go with the ring.
    return {text.size(), std::hash<std::string>{}(text)};
}

bool PipeUndoRing::save()
{
    std::string text;
    const bool saved = !folder_.empty() && save_pipes_to_text(active_document_pipes(), text) &&
                       write_whole_file(slot_path(next_), text);
    if (!saved) {
        // Trimming on without a saved state could not be undone.
        services::message_box("The pipes could not be saved for undo in\n" + slot_path(next_).string());
        return false;
    }
    stamps_[static_cast<std::size_t>(next_)] = stamp_of(text);
    LastSave made{next_, false};
    // next_ must not come to rest on oldest_, since that would read as an empty ring. With 4
    // slots, next_ 3 and oldest_ 0, this save fills slot 3, next_ wraps to 0 and oldest_ moves to
    // 1: slots 1 to 3 remain.
    next_ = (next_ + 1) % size_;
    if (next_ == oldest_) {
        oldest_ = (oldest_ + 1) % size_;
        made.pushed_out_oldest = true;
    }
    last_save_ = made;
    services::set_status_text("UNDO STATE SAVED");
    return true;
}

bool PipeUndoRing::withdraw_last_save()
{
    if (!last_save_)
        return false;
    // Emptied as it is taken, so a second call in a row returns false.
    const LastSave taken = *std::exchange(last_save_, std::nullopt);
    // The state pushed out still lies in its slot: saving writes only the
    // slot after the newest state, never the oldest one's.
    stamps_[static_cast<std::size_t>(taken.slot)] = std::nullopt;
    std::error_code ignored;
    std::filesystem::remove(slot_path(taken.slot), ignored);
    next_ = taken.slot;
    if (taken.pushed_out_oldest)
        oldest_ = (oldest_ + size_ - 1) % size_;
    return true;
}

bool PipeUndoRing::undo()
{
    if (!can_undo()) {
        services::message_box("Nothing to Undo");
        return false;
    }
    // The newest save is about to be used up, so it can no longer be withdrawn.
    last_save_.reset();
    // Adding size_ first keeps the remainder from going negative: with 16 slots, 0 steps back to
    // 15. The step and the cleared stamp come before the read, so after a refused slot the next
    // undo tries the state before it.
    next_ = (next_ + size_ - 1) % size_;
    std::optional<SlotStamp> expected = std::exchange(stamps_[static_cast<std::size_t>(next_)], std::nullopt);

    // Read and check the whole slot before any pipe goes.
    const std::optional<std::string> text = read_whole_file(slot_path(next_));
    ENTITY_LIST restored;
    const bool ours = text && expected && stamp_of(*text).length == expected->length &&
                      stamp_of(*text).digest == expected->digest;
    if (!ours || !restore_pipes_text(*text, restored)) {
        services::message_box("The saved pipes could not be read back from\n" + slot_path(next_).string() +
                              "\nThe pipes are left as they are.");
        services::set_status_text("PIPE UNDO");
        return false;
    }

    // The restored pipes already exist beside the old ones here; on_created is called after the
    // old ones have left the document. The loop passes over the segments and bodies that were
    // listed with their pipes.
    erase_pipes(active_document_pipes());
    for (ENTITY* e : restored)
        if (is_pipe(e))
            static_cast<pipe*>(e)->on_created(1);
    services::set_status_text("PIPE UNDO");
    return true;
}

bool erase_pipe_with_undo(pipe* p, PipeUndoRing& ring)
{
    // The null test comes first so that a call without a pipe uses up no slot. The save has to
    // precede the erase, or the state would lack this pipe.
    if (p == nullptr || !ring.save())
        return false;
    erase_pipes({p});
    pipe_document_neighbour().rebuild_views();
    return true;
}

PipeUndoRing& pipe_undo_ring()
{
    // Built on the first call, so no temporary folder is made before the ring is needed.
    static PipeUndoRing ring;
    return ring;
}

void save_pipe_undo_state() { (void)pipe_undo_ring().save(); }

void undo_pipe_state() { (void)pipe_undo_ring().undo(); }

}  // namespace pipes
