/*
 * Collects the tools that are to cut each plate's face and subtracts them later in groups, so that
 * several holes can share one engine operation. A queued tool is filed with its box under its
 * plate; apply_queued, apply_all and the destructor all end in cut_out, which asks together_from
 * for the next group and falls back to single cuts when the engine refuses it. Open batches form a
 * chain from innermost_batch through outer_, and the static look-ups walk that chain, so a plate's
 * tools are found whichever batch holds them. Batches must therefore close in the reverse order of
 * their opening.
 */
#include "model/objects/plate_cut_batch.h"

#include "model/objects/flat_object.h"
#include "model/objects/regeneration_report.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/modeling/booleans.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/owner_transform.h"
#include "platform/kernel/queries/containment.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/face.h"

#include <algorithm>

namespace {

plate_cut_batch* innermost_batch = nullptr;

// The entity's box; empty when it cannot be measured.
SPAbox measured_box(ENTITY* entity)
{
    ENTITY_LIST list;
    list.add(entity);
    SPAposition low;
    SPAposition high;
    if (!api_get_entity_box(list, low, high).ok())
        return SPAbox();
    return SPAbox(low, high);
}

std::vector<SPAbox> face_edge_boxes(BODY* face)
{
    ENTITY_LIST edges;
    (void)api_get_edges(face, edges);
    std::vector<SPAbox> boxes;
    boxes.reserve(static_cast<std::size_t>(edges.count()));
    for (ENTITY* e : edges)
        boxes.push_back(measured_box(e));
    return boxes;
}

// An empty box stands for one that could not be measured, so it counts as meeting everything:
// doubt then leads to a smaller group or an earlier cut, not to a missed clash.
bool meets(const SPAbox& a, const SPAbox& b) { return a.empty() || b.empty() || overlap(a, b, SPAresabs); }

// The tools that may go to the engine together, from the first: each tool
// meets none of the others and no edge of the face that another of them
// meets. A tool that cannot be measured goes alone.
template <class Tool>
std::size_t together_from(const std::vector<Tool>& tools, std::size_t first, BODY* face)
{
    // The boxes are taken anew for each group, because the cut before it may have split edges of
    // the face or added new ones.
    const std::vector<SPAbox> edge_boxes = face_edge_boxes(face);
    std::vector<bool> edge_taken(edge_boxes.size(), false);
    std::vector<std::size_t> met_edges;
    std::size_t end = first;
    for (; end < tools.size(); ++end) {
        const SPAbox& box = tools[end].box;
        // With tools A and B that go together and an unmeasured C, the call from A ends before C,
        // and the next call, starting at C, returns C alone.
        if (box.empty())
            return end == first ? end + 1 : end;
        bool clashes = false;
        for (std::size_t i = first; i < end && !clashes; ++i)
            clashes = meets(box, tools[i].box);
        met_edges.clear();
        for (std::size_t e = 0; e < edge_boxes.size() && !clashes; ++e)
            if (meets(box, edge_boxes[e])) {
                clashes = edge_taken[e];
                met_edges.push_back(e);
            }
        if (clashes)
            break;
        // Edges are marked only once the tool is accepted. If tool 0 meets edge 0, tool 1 edge 1
        // and tool 2 edge 0, tool 2 clashes and the result is 2, so tools 0 and 1 go together. The
        // first tool finds nothing to clash with, so the result is at least first + 1 and the loop
        // in cut_out advances.
        for (std::size_t e : met_edges)
            edge_taken[e] = true;
    }
    return end;
}

// Positions are compared in the bodies' own coordinates and boxes in the
// model's: the two agree only for bodies standing where they were made.
bool in_place(BODY* body) { return body != nullptr && get_owner_body_transf(body).identity(); }

// Inside one of the body's faces and clear of its edges.
bool strictly_inside(BODY* body, const SPAposition& position)
{
    ENTITY_LIST faces;
    // A failed query counts as not inside, so that face_to_search_at takes the cuts out instead of
    // answering with the tool.
    if (!api_get_faces(body, faces).ok())
        return false;
    for (ENTITY* f : faces) {
        point_face_containment where = point_unknown_face;
        if (api_point_in_face(position, static_cast<FACE*>(f), SPAtransf(), where).ok() && where == point_inside_face)
            return true;
    }
    return false;
}

}  // namespace

BODY* plate_cut_batch::face_to_search_at(const flat_object* plate, const SPAposition& position, bool tools_too)
{
    BODY* face = plate->get_Body2DBeforeQueuedCuts();
    if (!in_place(face))
        return plate->get_Body2D();
    const SPAbox at(position, position);
    const queued_tool* reaching = nullptr;
    int reaching_count = 0;
    for (const plate_cut_batch* b = innermost_batch; b != nullptr; b = b->outer_) {
        const auto it = b->find(plate);
        if (it == b->queues_.end())
            continue;
        for (const queued_tool& t : it->tools)
            if (meets(at, t.box)) {
                reaching = &t;
                ++reaching_count;
            }
    }
    if (reaching_count == 0)
        return face;
    // The test is made against the face, not the tool: on an edge or outside the face, the tool's
    // corner alone does not settle which vertex results. With two or more tools reaching the
    // position, one may cut away the other's corner, so the cuts are made first.
    if (tools_too && reaching_count == 1 && in_place(reaching->tool) && strictly_inside(face, position))
        return reaching->tool;
    return plate->get_Body2D();
}

plate_cut_batch::plate_cut_batch() : outer_(innermost_batch) { innermost_batch = this; }

plate_cut_batch::~plate_cut_batch()
{
    // The tools are taken out while this batch is still in the chain; only then does the outer
    // batch become the innermost again.
    apply_all();
    innermost_batch = outer_;
}

plate_cut_batch* plate_cut_batch::open_batch() { return innermost_batch; }

void plate_cut_batch::queue(flat_object* plate, BODY* plate_face, BODY* tool, flat_object* cut)
{
    auto it = find(plate);
    // The face given with a plate's first tool is the one kept; for later tools the argument is
    // not read until that queue has been taken out.
    if (it == queues_.end()) {
        queues_.push_back({plate, plate_face, {}});
        it = queues_.end() - 1;
    }
    it->tools.push_back({tool, cut, measured_box(tool)});
}

bool plate_cut_batch::queued_reach(const flat_object* plate, const SPAbox& box)
{
    for (const plate_cut_batch* b = innermost_batch; b != nullptr; b = b->outer_) {
        const auto it = b->find(plate);
        if (it == b->queues_.end())
            continue;
        for (const queued_tool& t : it->tools)
            if (box.empty() || meets(box, t.box))
                return true;
    }
    return false;
}

void plate_cut_batch::apply_queued(const flat_object* plate)
{
    // The outer batches queued first: their tools go first.
    std::vector<plate_cut_batch*> open;
    for (plate_cut_batch* b = innermost_batch; b != nullptr; b = b->outer_)
        open.push_back(b);
    for (auto b = open.rbegin(); b != open.rend(); ++b) {
        auto it = (*b)->find(plate);
        if (it == (*b)->queues_.end())
            continue;
        // The queue leaves the list before it is cut, so a look-up for the same plate during the
        // cut does not find these tools again. The cut runs on the batch that queued them, so
        // failures land in that batch's own list.
        plate_queue taken = std::move(*it);
        (*b)->queues_.erase(it);
        (*b)->cut_out(taken);
    }
}

void plate_cut_batch::discard_queued(const flat_object* plate)
{
    for (plate_cut_batch* b = innermost_batch; b != nullptr; b = b->outer_) {
        auto it = b->find(plate);
        if (it == b->queues_.end())
            continue;
        // The batch owns the tools, so they are deleted here; no failure is recorded for their
        // cuts.
        for (const queued_tool& t : it->tools)
            (void)api_delent(t.tool);
        b->queues_.erase(it);
    }
}

void plate_cut_batch::apply_all()
{
    // The front is fetched anew each round instead of holding an iterator, so the loop stays valid
    // even if the list changes during a cut.
    while (!queues_.empty()) {
        plate_queue taken = std::move(queues_.front());
        queues_.erase(queues_.begin());
        cut_out(taken);
    }
}

std::vector<flat_object*> plate_cut_batch::take_failed_cuts()
{
    std::vector<flat_object*> taken;
    taken.swap(failed_);
    return taken;
}

std::vector<plate_cut_batch::plate_queue>::iterator plate_cut_batch::find(const flat_object* plate)
{
    return std::find_if(queues_.begin(), queues_.end(), [plate](const plate_queue& q) { return q.plate == plate; });
}

std::vector<plate_cut_batch::plate_queue>::const_iterator plate_cut_batch::find(const flat_object* plate) const
{
    return std::find_if(queues_.begin(), queues_.end(), [plate](const plate_queue& q) { return q.plate == plate; });
}

// A group the engine refuses is cut one tool at a time, so that only the
// cuts that cannot be made fail, as they would have cut by cut.
void plate_cut_batch::cut_out(plate_queue& queue)
{
    flat_object::set_CutInProgress(true);
    std::size_t next = 0;
    while (next < queue.tools.size()) {
        const std::size_t end = together_from(queue.tools, next, queue.face);
        std::vector<BODY*> group;
        for (std::size_t i = next; i < end; ++i)
            group.push_back(queue.tools[i].tool);
        if (!api_subtract_all(group, queue.face).ok())
            for (std::size_t i = next; i < end; ++i)
                if (const outcome cut = api_subtract(queue.tools[i].tool, queue.face); !cut.ok()) {
                    (void)api_delent(queue.tools[i].tool);
                    record_failure(queue.tools[i].cut);
                    report_cut_refused(queue.tools[i].cut, queue.plate);
                }
        next = end;
    }
    flat_object::set_CutInProgress(false);
    // Only pointers are dropped here: each tool has by now gone into its cut or been deleted after
    // a refusal.
    queue.tools.clear();
    queue.plate->remeasure_Body2DBox();
}

void plate_cut_batch::record_failure(flat_object* cut)
{
    // One cut may be refused by several plates, yet it is listed once, at the place of its first
    // failure.
    if (std::find(failed_.begin(), failed_.end(), cut) == failed_.end())
        failed_.push_back(cut);
}
