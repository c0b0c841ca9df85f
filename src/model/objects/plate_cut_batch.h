#pragma once

// The holes a regeneration pass cuts into its plates, taken out together.
// Cutting a plate one hole at a time hands the engine the plate with every
// hole so far on each cut, so a plate with many holes costs in the square
// of their number. While a batch is open a cut queues copies of its face on
// the plates it reaches; a plate's queue is taken out in as few engine
// operations as keep the result the one-at-a-time cuts give, when anyone
// reads the plate's face (flat_object::get_Body2D) or when the pass closes
// its flat stage.
//
// One at a time and together give the same pieces, but a piece of an
// outline edge is named by how often its edge was split: an edge split by
// two holes at once would have its pieces numbered otherwise. So holes go
// together only while no two of them reach one another or one edge of the
// plate (judged by boxes); the rest wait for the next operation, in order.

#include "platform/kernel/math/spa_interval.h"

#include <vector>

class BODY;
class flat_object;

class plate_cut_batch {
public:
    // Opens a batch; the one opened last is the one cuts go to.
    plate_cut_batch();
    // Takes out whatever is still queued.
    ~plate_cut_batch();
    plate_cut_batch(const plate_cut_batch&) = delete;
    plate_cut_batch& operator=(const plate_cut_batch&) = delete;

    // The open batch, or none: cuts made outside a pass are taken out at once.
    static plate_cut_batch* open_batch();

    // The tool (owned by the batch from now on) is to be cut out of the
    // plate's face, which stays the same body until then; the cut is the
    // flat it stands for.
    void queue(flat_object* plate, BODY* plate_face, BODY* tool, flat_object* cut);

    // Whether a tool queued for the plate in any open batch may reach the
    // box (an empty box: whether any is queued).
    static bool queued_reach(const flat_object* plate, const SPAbox& box);
    // Takes the plate's queued tools, of every open batch, out of its face.
    static void apply_queued(const flat_object* plate);
    // The plate's face goes away: its queued tools are deleted unused.
    static void discard_queued(const flat_object* plate);

    // The body in which to look for the vertex that the plate's face will
    // have at the position (in the face's own coordinates) once its queued
    // cuts are out, without taking them out where that is known: the face
    // as it stands when no queued tool reaches the position; with
    // tools_too, the one queued tool that reaches it when the position lies
    // inside the face clear of its edges (a corner of that tool there
    // becomes the face's corner, names and all, but the tool's own vertex
    // goes when the cut is made: only what it names may be kept). Otherwise
    // the cuts are taken out and the face is the one to search.
    static BODY* face_to_search_at(const flat_object* plate, const SPAposition& position, bool tools_too);

    // Takes every tool queued in this batch out of its plate.
    void apply_all();

    // The cuts whose face could not be taken out of a plate, once each, in
    // the order they failed; the list is emptied.
    std::vector<flat_object*> take_failed_cuts();

private:
    struct queued_tool {
        BODY* tool;
        flat_object* cut;
        SPAbox box;
    };
    struct plate_queue {
        flat_object* plate;
        BODY* face;
        std::vector<queued_tool> tools;
    };

    std::vector<plate_queue>::iterator find(const flat_object* plate);
    std::vector<plate_queue>::const_iterator find(const flat_object* plate) const;
    void cut_out(plate_queue& queue);
    void record_failure(flat_object* cut);

    std::vector<plate_queue> queues_;
    std::vector<flat_object*> failed_;
    plate_cut_batch* outer_ = nullptr;
};
