#pragma once

// The undo ring of the pipes: before a trim changes the pipes, all pipes of
// the active document are saved into the next slot file; an undo reads the
// newest slot back in their place. The ring belongs to the process, not to
// a document, and a ring of N slots keeps N - 1 states.
//
// Slot files are SAT text in a private folder of this process. A slot is
// read back only when its content is what this process wrote there, so a
// missing, truncated or replaced file is refused and the pipes stay.

#include "pipes/ring/private_temp_folder.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ENTITY;

namespace pipes {

class pipe;

inline constexpr int default_pipe_undo_ring_size = 16;

class PipeUndoRing {
public:
    // A ring of `size` slots (at least 2) in `folder`; without a folder the
    // ring makes its own private one, removed with the ring.
    explicit PipeUndoRing(int size = default_pipe_undo_ring_size, std::filesystem::path folder = {});
    ~PipeUndoRing();
    PipeUndoRing(const PipeUndoRing&) = delete;
    PipeUndoRing& operator=(const PipeUndoRing&) = delete;

    // Saves the pipes of the active document into the next slot and shows
    // "UNDO STATE SAVED". When the slot cannot be written the user is told,
    // the ring stays as it was and false is returned.
    bool save();
    // Reads the newest slot back: shows "Nothing to Undo" when there is
    // none. The slot is read before any pipe is erased; a slot that cannot
    // be read (or was not written by this ring) is refused with a message
    // and the pipes stay. True when the pipes were replaced.
    bool undo();
    // Takes back the newest save when the change it was made for did not
    // happen: the ring is as it was before that save (the state it pushed
    // out is kept again), so a refused trim uses up no slot. False when the
    // newest save was undone or taken back already.
    bool withdraw_last_save();

    int size() const { return size_; }
    int next_slot() const { return next_; }
    int oldest_slot() const { return oldest_; }
    bool can_undo() const { return next_ != oldest_; }
    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path slot_path(int slot) const;

private:
    struct SlotStamp {
        std::size_t length = 0;
        std::size_t digest = 0;
    };

    int size_;
    std::unique_ptr<PrivateTempFolder> own_folder_;
    std::filesystem::path folder_;
    int next_ = 0;
    int oldest_ = 0;
    std::vector<std::optional<SlotStamp>> stamps_;
    // The newest save while it can be taken back: its slot, and whether it
    // pushed the oldest state out.
    struct LastSave {
        int slot = 0;
        bool pushed_out_oldest = false;
    };
    std::optional<LastSave> last_save_;

    static SlotStamp stamp_of(const std::string& text);
};

// The pipes of the active document, each once, in the document's order.
std::vector<pipe*> active_document_pipes();
// The SAT text of the pipes with their segments and bodies: what a slot holds.
bool save_pipes_to_text(const std::vector<pipe*>& pipes, std::string& text);

// Erases the pipe, its bodies leaving the document first, after saving all
// pipes into the ring: the ring's undo is the erase's undo. When the state
// cannot be saved the pipe stays (the user was told) and false is returned.
// The views are rebuilt so that no window keeps drawing a deleted body.
bool erase_pipe_with_undo(pipe* p, PipeUndoRing& ring);

// The process's ring (16 slots in a private folder removed at exit).
PipeUndoRing& pipe_undo_ring();
void save_pipe_undo_state();
void undo_pipe_state();

}  // namespace pipes
