#pragma once

// The document the pipe benchmarks build into: it shows the model, keeps
// what a build hands over and erases the pipes between runs. It stands in
// for the application's document while it lives.

#include "pipes/pipe_document_neighbour.h"
#include "pipes/pipe_entities.h"

#include <vector>

class BenchPipeDocument final : public pipes::PipeDocumentNeighbour {
public:
    BenchPipeDocument() { NeighbourSlot<pipes::PipeDocumentNeighbour>::install(this); }
    ~BenchPipeDocument() override { NeighbourSlot<pipes::PipeDocumentNeighbour>::install(nullptr); }
    BenchPipeDocument(const BenchPipeDocument&) = delete;
    BenchPipeDocument& operator=(const BenchPipeDocument&) = delete;

    int active_view_display_type() override { return pipes::model_view_display_type; }
    bool add_to_active_part(ENTITY* entity) override
    {
        added_.push_back(entity);
        return true;
    }
    std::vector<ENTITY*> active_part_entities() override { return added_; }
    void remove_from_active_part(ENTITY* entity) override { std::erase(added_, entity); }
    void erase_pipes()
    {
        for (ENTITY* e : added_)
            if (pipes::is_pipe(e))
                static_cast<pipes::pipe*>(e)->erase();
        added_.clear();
    }

private:
    std::vector<ENTITY*> added_;
};
