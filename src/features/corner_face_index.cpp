/*
 * Answers questions about a face's corners from an index held in one file-wide object that lives
 * as long as the outermost scope. The first question about a face walks its loops and files
 * coedges by end vertex, and edges by both vertices and by box. Each filing also records where the
 * entity went, so that it can be taken out later without reading the entity. Ended entities are
 * removed by a listener and changed ones are refiled by note_changed_coedges. Vertex answers are
 * checked against the live topology before they are given.
 */
#include "features/corner_face_index.h"

#include "features/corner_walk.h"
#include "features/edge_box_grid.h"
#include "platform/kernel/entity/entity_lost_observers.h"
#include "platform/kernel/topology/coedge.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>

namespace {

// One face's index. Everything is keyed by entity pointers, which are never
// followed through the keys: an entity told to have ended is only looked up.
struct FaceIndex {
    std::unordered_map<const ENTITY*, std::vector<COEDGE*>> coedges_ending_at;
    std::unordered_map<const ENTITY*, std::vector<EDGE*>> edges_at;
    // Where each coedge and edge is filed, to take it out again.
    std::unordered_map<const ENTITY*, const ENTITY*> coedge_filed_at;
    // The start and end vertex at filing time; the second is null for a closed edge, which is
    // filed under its one vertex only.
    std::unordered_map<const ENTITY*, std::pair<const ENTITY*, const ENTITY*>> edge_filed_at;
    std::optional<EdgeBoxGrid> boxes;
};

// Drops a list once it is empty, so that the vertex counts as unknown and the caller walks the
// face, rather than getting an empty answer.
template <class T>
void take_out(std::unordered_map<const ENTITY*, std::vector<T*>>& lists, const ENTITY* key, const ENTITY* entity)
{
    const auto list = lists.find(key);
    if (list == lists.end())
        return;
    std::erase(list->second, entity);
    if (list->second.empty())
        lists.erase(list);
}

void file_coedge(FaceIndex& index, COEDGE* coedge)
{
    // The end is recorded as it is now. Once the coedge has moved or ended, this record is the
    // only way back to the list that holds it.
    const ENTITY* end = coedge->end();
    index.coedges_ending_at[end].push_back(coedge);
    index.coedge_filed_at[coedge] = end;
}

void forget_coedge(FaceIndex& index, const ENTITY* coedge)
{
    const auto filed = index.coedge_filed_at.find(coedge);
    if (filed == index.coedge_filed_at.end())
        return;
    take_out(index.coedges_ending_at, filed->second, coedge);
    index.coedge_filed_at.erase(filed);
}

void file_edge(FaceIndex& index, EDGE* edge)
{
    // A loop can run along the same edge twice, once in each direction. Filing it once keeps the
    // edge count at a vertex right.
    if (index.edge_filed_at.contains(edge))
        return;
    const ENTITY* start = edge->start();
    // Without this, a closed edge would be listed twice under its single vertex and counted as two
    // edges there.
    const ENTITY* end = edge->end() != edge->start() ? edge->end() : nullptr;
    for (const ENTITY* vertex : {start, end})
        if (vertex != nullptr)
            index.edges_at[vertex].push_back(edge);
    index.edge_filed_at[edge] = {start, end};
    // The box is a snapshot, so an edge whose ends move must be forgotten and filed again to be
    // found in its new place.
    index.boxes->file(edge, quick_edge_box(edge));
}

void forget_edge(FaceIndex& index, const ENTITY* edge)
{
    const auto filed = index.edge_filed_at.find(edge);
    if (filed == index.edge_filed_at.end())
        return;
    for (const ENTITY* vertex : {filed->second.first, filed->second.second})
        if (vertex != nullptr)
            take_out(index.edges_at, vertex, edge);
    index.edge_filed_at.erase(filed);
    index.boxes->forget(edge);
}

// One walk of the face's loops, as the plain walk goes.
std::unique_ptr<FaceIndex> build_index(FACE* face)
{
    // Collected first and filed afterwards, because the grid needs the extent and number of the
    // edges before it can take the first one.
    std::vector<COEDGE*> coedges;
    std::vector<EDGE*> edges;
    for (LOOP* loop = face->loop(); loop != nullptr; loop = loop->next()) {
        COEDGE* start = loop->start();
        if (start == nullptr)
            continue;
        int count = 0;
        COEDGE* c = start;
        do {
            ++count;
            coedges.push_back(c);
            if (c->edge() != nullptr)
                edges.push_back(c->edge());
            // Ends on an open chain, on coming back to the start, or at the cap, which stops a
            // ring that never returns to its start.
            c = c->next();
        } while (c != nullptr && c != start && count < most_coedges_walked_in_a_loop);
    }
    // Empty and unbounded boxes are left out of the extent, since one infinite box would stretch
    // the grid without limit. Their edges are still filed below.
    SPAbox extent;
    for (EDGE* edge : edges)
        if (const SPAbox box = quick_edge_box(edge); !box.empty() && box.finite())
            extent |= box;
    auto index = std::make_unique<FaceIndex>();
    // Must come before file_edge, which uses the grid without testing that it exists.
    index->boxes.emplace(extent, edges.size());
    for (COEDGE* coedge : coedges)
        file_coedge(*index, coedge);
    for (EDGE* edge : edges)
        file_edge(*index, edge);
    return index;
}

struct OpenIndexes {
    std::unordered_map<const ENTITY*, std::unique_ptr<FaceIndex>> faces;

    void forget(const ENTITY* entity)
    {
        // An ended face takes its whole index with it, and nothing else needs looking up.
        if (faces.erase(entity) > 0)
            return;
        // The entity's type is not asked, as it may no longer be readable. It is tried as coedge,
        // edge and vertex in turn, and a pointer that was never filed changes nothing.
        for (auto& [face, index] : faces) {
            forget_coedge(*index, entity);
            forget_edge(*index, entity);
            index->coedges_ending_at.erase(entity);
            index->edges_at.erase(entity);
        }
    }

    // Last, so that it is told only while the indexes exist.
    entity_lost_listener ended{[this](const ENTITY* entity) { forget(entity); }};
};

// The index of the open scope; null when none is open.
std::unique_ptr<OpenIndexes> open_indexes;

// The face's index, built at its first question; null when no scope is open.
FaceIndex* index_of(FACE* face)
{
    if (!open_indexes || face == nullptr || face->is_lost())
        return nullptr;
    // A face already present keeps its index; only a newly added entry is built.
    auto [at, added] = open_indexes->faces.try_emplace(face);
    if (added)
        at->second = build_index(face);
    return at->second.get();
}

}  // namespace

// With two scopes nested, the inner one finds the indexes open and leaves them alone on its way
// out; the outer one ends them.
CornerFaceIndexScope::CornerFaceIndexScope() : outermost_(open_indexes == nullptr)
{
    if (outermost_)
        open_indexes = std::make_unique<OpenIndexes>();
}

CornerFaceIndexScope::~CornerFaceIndexScope()
{
    if (outermost_)
        open_indexes.reset();
}

bool indexed_coedges_ending_at(FACE* face, const VERTEX* vertex, std::vector<COEDGE*>& coedges)
{
    coedges.clear();
    FaceIndex* index = index_of(face);
    if (index == nullptr || vertex == nullptr || vertex->is_lost())
        return false;
    const auto filed = index->coedges_ending_at.find(vertex);
    if (filed == index->coedges_ending_at.end())
        return false;
    // Use the list only when the answer is true: a check that fails partway leaves the coedges
    // accepted before it.
    for (COEDGE* c : filed->second) {
        if (c->is_lost())
            continue;
        // Catches a coedge that was moved to another vertex, loop or face without the index being
        // told.
        if (c->end() != vertex || c->loop() == nullptr || c->loop()->face() != face)
            return false;
        coedges.push_back(c);
    }
    return true;
}

bool indexed_edge_count_at(FACE* face, const VERTEX* vertex, int& count)
{
    count = 0;
    FaceIndex* index = index_of(face);
    if (index == nullptr || vertex == nullptr || vertex->is_lost())
        return false;
    const auto filed = index->edges_at.find(vertex);
    if (filed == index->edges_at.end())
        return false;
    for (const EDGE* edge : filed->second) {
        if (edge->is_lost())
            continue;
        if (edge->start() != vertex && edge->end() != vertex)
            return false;
        ++count;
    }
    return true;
}

bool indexed_edges_near(FACE* face, const SPAbox& box, std::vector<EDGE*>& edges)
{
    edges.clear();
    FaceIndex* index = index_of(face);
    if (index == nullptr)
        return false;
    // Unlike the vertex questions, this one has no check for moved edges, so it depends on
    // note_changed_coedges having been called for them.
    index->boxes->collect_near(box, edges);
    std::erase_if(edges, [](const EDGE* edge) { return edge->is_lost(); });
    return true;
}

void note_changed_coedges(FACE* face, std::initializer_list<COEDGE*> coedges)
{
    if (!open_indexes)
        return;
    const auto found = open_indexes->faces.find(face);
    if (found == open_indexes->faces.end())
        return;
    FaceIndex& index = *found->second;
    for (COEDGE* c : coedges) {
        if (c == nullptr)
            continue;
        // Taken out of its old place first. A coedge that ended at A and now ends at B would
        // otherwise be listed under both.
        forget_coedge(index, c);
        if (c->is_lost())
            continue;
        file_coedge(index, c);
        if (EDGE* edge = c->edge()) {
            // file_edge passes over an edge that is already filed, so without this the old
            // vertices and box would stay.
            forget_edge(index, edge);
            if (!edge->is_lost())
                file_edge(index, edge);
        }
    }
}
