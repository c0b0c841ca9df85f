/*
 * Stands in for the document while a test runs: it installs itself in the neighbour slot when
 * constructed and puts the former neighbour back when destroyed. Entities handed over are kept in
 * added, and view and material calls are merely counted.
 */
#pragma once

// A document for the pipe builders' tests: the active view shows the 3D
// model (or what the test says), and what the builders hand over is kept.

#include "pipes/pipe_document_neighbour.h"
#include "pipes/pipe_entities.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/ops/body_ops.h"

#include <vector>

namespace pipes_test {

class RecordingPipeDocument final : public pipes::PipeDocumentNeighbour {
public:
    RecordingPipeDocument() : previous_(NeighbourSlot<pipes::PipeDocumentNeighbour>::install(this)) {}
    ~RecordingPipeDocument() override
    {
        // Erases the pipes still in added, so a test that erases one itself must first take it off
        // the list, or it would be erased twice.
        for (pipes::pipe* p : pipes())
            p->erase();
        NeighbourSlot<pipes::PipeDocumentNeighbour>::install(previous_);
    }
    // A copy would erase the same pipes and restore the slot a second time.
    RecordingPipeDocument(const RecordingPipeDocument&) = delete;
    RecordingPipeDocument& operator=(const RecordingPipeDocument&) = delete;

    int display_type = pipes::model_view_display_type;
    std::vector<ENTITY*> added;
    int refreshes = 0;
    int rebuilds = 0;
    int material_calls = 0;

    int active_view_display_type() override { return display_type; }
    bool add_to_active_part(ENTITY* entity) override
    {
        added.push_back(entity);
        return true;
    }
    std::vector<ENTITY*> active_part_entities() override { return added; }
    void remove_from_active_part(ENTITY* entity) override { std::erase(added, entity); }
    void apply_model_material(const ENTITY_LIST&) override { ++material_calls; }
    void rebuild_views() override { ++rebuilds; }
    void refresh_views_after_build() override { ++refreshes; }

    std::vector<pipes::pipe*> pipes() const
    {
        std::vector<pipes::pipe*> found;
        for (ENTITY* e : added)
            if (pipes::is_pipe(e))
                found.push_back(static_cast<pipes::pipe*>(e));
        return found;
    }
    // Empties the whole list, not just its pipes, and erases none of them; that is then up to the
    // test.
    void forget_pipes() { added.clear(); }

private:
    pipes::PipeDocumentNeighbour* previous_;
};

}  // namespace pipes_test
