// The document's small services to the subsystems around its model: the
// punch tool library it holds, and the pipe bodies among its bodies.

#include "model/neighbours/feature_kinds_neighbour.h"
#include "model/neighbours/punching_neighbour.h"
#include "model/objects/mapping_attribs.h"
#include "platform/kernel/topology/body.h"
#include "shell/document/document.h"
#include <algorithm>

// Creates the library once and returns the same one afterwards. If creation gives null, nothing is
// remembered and the next call tries again.
ENTITY* CPlakenorDoc::EnsurePunchToolLibrary()
{
    if (punch_tool_library_ == nullptr)
        punch_tool_library_ = punching_neighbour().create_punch_tool_library();
    return punch_tool_library_;
}

// The pointer is cleared after lose(), so a later EnsurePunchToolLibrary makes a new library.
void CPlakenorDoc::lose_punch_tool_library()
{
    if (punch_tool_library_ != nullptr)
        punch_tool_library_->lose();
    punch_tool_library_ = nullptr;
}

std::vector<BODY*> CPlakenorDoc::GetPipeBodies() const { return pipe_bodies_among(imported_bodies_); }

// Whatever GetPipeBodies leaves out, in the original order: from A, a pipe body and B it returns A
// and B. A null entry would count as imported.
std::vector<BODY*> CPlakenorDoc::GetImportedModelBodies() const
{
    const std::vector<BODY*> pipe_bodies = GetPipeBodies();
    std::vector<BODY*> others;
    for (BODY* body : imported_bodies_)
        if (std::find(pipe_bodies.begin(), pipe_bodies.end(), body) == pipe_bodies.end())
            others.push_back(body);
    return others;
}

std::vector<BODY*> pipe_bodies_among(const std::vector<BODY*>& bodies)
{
    std::vector<BODY*> pipes;
    FeatureKindsNeighbour& kinds = NeighbourSlot<FeatureKindsNeighbour>::get();
    for (BODY* body : bodies) {
        // A body counts as a pipe only if it has a map, the map points to an entity and that
        // entity is a pipe kind.
        const entitymap* map = body != nullptr ? find_entitymap(body) : nullptr;
        if (map != nullptr && map->get_EntityPointer() != nullptr && kinds.is_pipe(map->get_EntityPointer()))
            pipes.push_back(body);
    }
    return pipes;
}
