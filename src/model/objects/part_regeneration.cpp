#include "model/objects/part_regeneration.h"

#include "compensation/compensation_table.h"

#include "model/objects/flat_alignment.h"

#include "model/design/feature.h"
#include "model/design/pass_solver.h"
#include "model/neighbours/dialogs_neighbour.h"
#include "model/neighbours/feature_kinds_neighbour.h"
#include "model/neighbours/sketches_neighbour.h"
#include "model/objects/flat_object.h"
#include "model/objects/flat_roster.h"
#include "model/objects/plate_cut_batch.h"
#include "model/objects/regeneration_report.h"
#include "model/objects/walls_over_bends_edit.h"
#include "model/part/part_placement_frame.h"
#include "model/objects/suppressed_previews.h"
#include "model/objects/vertex_name_index.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/topology/body.h"
#include "platform/services/messages.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

const smpart* outlines_only_part = nullptr;

// What the running regeneration of a part started from (the changed
// entity, whose sketch plane the sketches drawn on it follow), kept for the
// passes: a solver's step that asks for another pass marks those sketches
// again. One part regenerates at a time; a regeneration nested inside a
// stage keeps its own and gives the outer one back.
struct RegenerationStart {
    const smpart* part = nullptr;
    ENTITY* changed = nullptr;
};
RegenerationStart regeneration_start;

class RegenerationStartScope {
public:
    RegenerationStartScope(const smpart* part, ENTITY* changed) : previous_(regeneration_start)
    {
        regeneration_start = {part, changed};
    }
    ~RegenerationStartScope() { regeneration_start = previous_; }
    RegenerationStartScope(const RegenerationStartScope&) = delete;
    RegenerationStartScope& operator=(const RegenerationStartScope&) = delete;

    static ENTITY* of(const smpart* part)
    {
        return regeneration_start.part == part ? regeneration_start.changed : nullptr;
    }

private:
    RegenerationStart previous_;
};

}  // namespace

OutlinesOnlyScope::OutlinesOnlyScope(const smpart* part) : previous_(outlines_only_part)
{
    outlines_only_part = part;
}

OutlinesOnlyScope::~OutlinesOnlyScope() { outlines_only_part = previous_; }

bool OutlinesOnlyScope::covers(const smpart* part) { return part != nullptr && part == outlines_only_part; }

namespace {

constexpr char unsettled_regeneration_text[] =
    "The part did not settle: a feature still asked for another regeneration pass and was marked invalid.";

entity_qvl* as_qvl(ENTITY* e) { return is_entity_qvl(e) ? static_cast<entity_qvl*>(e) : nullptr; }

bool is_eligible(const entity_qvl* e) { return e != nullptr && e->get_Suppressed() == 0 && e->get_Invalid() == 0; }

// The bookkeeping after every stage call.
class PassBook {
public:
    PassBook(smpart* part, ENTITY_LIST& failed) : part_(part), failed_(failed), result_(regen_status::DONE, part) {}

    void record(entity_qvl* called, const regen_status& status)
    {
        working_ = status;
        result_.merge_Flags(status);
        if (!status.is_error())
            return;
        ENTITY_LIST dependents;
        invalidate_Dependents(part_, status.get_Entity() != nullptr ? status.get_Entity() : called, false, dependents);
        failed_.add(called);
        for (ENTITY* e : dependents)
            failed_.add(e);
    }

    const regen_status& working() const { return working_; }
    void reset_working(const regen_status& status) { working_ = status; }
    const regen_status& result() const { return result_; }

private:
    smpart* part_;
    ENTITY_LIST& failed_;
    regen_status result_;
    regen_status working_{regen_status::DONE, nullptr};
};

// The plates of the feature that its alignment stage did not lay against a
// neighbour (the first features', and any that joins none) stand in the
// part's own frame; placed before the next feature aligns, so that it lays
// itself against where they end up.
void place_unaligned_flats(smpart* part, feature* owner)
{
    ENTITY_LIST objects;
    owner->get_Objects(objects);
    const SPAtransf part_transf = part->get_PartTransf();
    for (ENTITY* e : objects) {
        if (!is_flat_object(e))
            continue;
        auto* flat = static_cast<flat_object*>(e);
        if (!is_eligible(flat) || flat->is_AlignedInPass() || flat->get_Body3D() == nullptr)
            continue;
        if (!part_transf.identity())
            (void)api_apply_transf(flat->get_Body3D(), part_transf);
        flat->set_AlignmentTransf(SPAtransf());
    }
}

// The part's regeneration list from its first feature through `last`, or
// through its last feature without one.
ENTITY_LIST regeneration_list_through(smpart* part, const feature* last)
{
    ENTITY_LIST list;
    for (feature* f = part->get_FirstFeature(); f != nullptr; f = f->get_NextFeature()) {
        list.add(f);
        ENTITY_LIST objects;
        f->get_Objects(objects);
        for (ENTITY* o : objects)
            list.add(o);
        if (f == last)
            break;
    }
    return list;
}

}  // namespace

ENTITY_LIST get_regeneration_list(smpart* part) { return regeneration_list_through(part, nullptr); }

void invalidate_Dependents(smpart* part, ENTITY* entity, bool restore, ENTITY_LIST& out)
{
    entity_qvl* qvl = as_qvl(entity);
    if (qvl == nullptr)
        return;
    qvl->set_Invalid(true);
    out = part->get_FollowingDependents(entity);
    for (ENTITY* e : out)
        if (entity_qvl* d = as_qvl(e))
            d->set_Invalid(!restore);
}

regen_status regenerate_features(smpart* part, const ENTITY_LIST& entities, ENTITY_LIST& rebuilt, ENTITY_LIST& failed)
{
    PassBook book(part, failed);

    // A sketch plane that takes part is made valid with everything drawn on
    // it: a construction line that failed in an earlier pass is not in the
    // list and would otherwise never get its retry.
    for (ENTITY* e : entities)
        if (feature_kinds_neighbour().is_sketch_plane(e))
            if (entity_qvl* plane = as_qvl(e); is_eligible(plane))
                plane->set_Invalid(false);
    // Everything invalid but not suppressed gets its retry.
    for (ENTITY* e : entities) {
        entity_qvl* q = as_qvl(e);
        if (q != nullptr && q->get_Invalid() != 0 && q->get_Suppressed() == 0) {
            ENTITY_LIST dependents;
            invalidate_Dependents(part, q, true, dependents);
        }
    }

    std::vector<design_entity*> designs;
    for (ENTITY* e : entities)
        if (is_design_entity(e))
            designs.push_back(static_cast<design_entity*>(e));

    for (design_entity* d : designs)
        if (is_eligible(d))
            book.record(d, d->regenerate_begin());
    // The stages below look through the flats of earlier features often;
    // they make and remove none, so one listing serves them all.
    const flat_roster roster(part);
    // The cuts of the flat stage are queued on their plates and taken out
    // together once the stage is over (or when a plate's face is read).
    {
        plate_cut_batch cuts;
        for (design_entity* d : designs) {
            if (!is_eligible(d))
                continue;
            const regen_status placed = d->regenerate_placement();
            book.record(d, placed);
            if (!placed.is_error() && is_eligible(d))
                book.record(d, d->regenerate_flat());
        }
        cuts.apply_all();
        for (flat_object* cut : cuts.take_failed_cuts())
            if (is_eligible(cut))
                book.record(cut, {regen_status::GEOMETRY_FAILED, cut});
    }

    // A part without thickness is an outline only; so is a part whose
    // builder asked for its outlines alone while it adds feature after
    // feature.
    if (std::fabs(part->get_Thickness()) < 1e-8 || OutlinesOnlyScope::covers(part)) {
        for (ENTITY* e : entities)
            rebuilt.add(e);
        return book.result();
    }

    for (design_entity* d : designs) {
        if (is_eligible(d)) {
            const regen_status solid = d->regenerate_solid();
            book.record(d, solid);
            if (!solid.is_error())
                rebuilt.add(d);
        }
        if (book.working().is_abort())
            return book.working();
    }

    book.reset_working({regen_status::DONE, part});
    {
        const AlignmentSearchScope searching;
        for (design_entity* d : designs) {
            if (book.working().is_abort())
                break;
            if (!is_feature(d))
                continue;
            if (is_eligible(d))
                book.record(d, d->regenerate_alignment());
            place_unaligned_flats(part, static_cast<feature*>(d));
        }
    }
    if (book.working().is_abort())
        return book.working();

    // The solvers step last: a step measures what every other feature of
    // the pass has built. A feature that asks for another pass does not
    // stop the others' end stages: each of a chain of planes whose lines
    // follow the one before settles in the same pass, instead of one plane
    // per pass. The solvers wait for the pass that settles.
    for (const bool solvers : {false, true}) {
        std::optional<regen_status> repeat;
        for (design_entity* d : designs) {
            if ((as_pass_solver(d) != nullptr) != solvers)
                continue;
            if (is_eligible(d))
                book.record(d, d->regenerate_end());
            if (book.working().is_abort())
                return book.working();
            if (book.working().is_repeat()) {
                // A solver's step moved a value anything may read: the
                // sketches drawn on the plane the change started from
                // follow it again in the next pass, and no others.
                if (solvers) {
                    sketches_neighbour().mark_sketches_following_plane(RegenerationStartScope::of(part), entities);
                    return book.working();
                }
                // A sketch of this pass right after a feature whose
                // geometry moved follows its origin in the next pass; so do
                // the sketches on a plane whose lines moved.
                sketches_neighbour().mark_sketches_on_plane(d, entities);
                if (is_feature(d))
                    if (feature* next = static_cast<feature*>(d)->get_NextFeature();
                        std::find(designs.begin(), designs.end(), next) != designs.end())
                        sketches_neighbour().mark_sketch_following(next);
                repeat = repeat.value_or(book.working());
            }
        }
        if (repeat)
            return *repeat;
    }
    // What the suppressed features show follows the part they would be in.
    for (design_entity* d : designs)
        if (is_feature(d) && d->get_Suppressed() != 0)
            refresh_suppressed_preview(d);
    return book.result();
}

namespace {

feature* feature_of_entity(ENTITY* e)
{
    if (is_feature(e))
        return static_cast<feature*>(e);
    if (is_flat_object(e))
        return static_cast<flat_object*>(e)->get_OwningFeature();
    return nullptr;
}

// A flat that adds material and has its 2D body: what a cut takes holes out of.
bool is_cut_plate(const flat_object* flat)
{
    return flat->get_Operation() && flat->get_Body2D() != nullptr && flat->get_Invalid() == 0 &&
           flat->get_Suppressed() == 0;
}

// The box of a flat's 2D body; empty when it cannot be measured.
SPAbox body2d_box_of(const flat_object* flat)
{
    ENTITY_LIST list;
    list.add(flat->get_Body2D());
    SPAposition low, high;
    if (!api_get_entity_box(list, low, high).ok())
        return SPAbox();
    return SPAbox(low, high);
}

// The boxes of the 2D bodies of the plates among the entities.
std::vector<SPAbox> plate_boxes(const ENTITY_LIST& entities)
{
    std::vector<SPAbox> boxes;
    for (ENTITY* e : entities)
        if (is_flat_object(e) && is_cut_plate(static_cast<flat_object*>(e)))
            boxes.push_back(body2d_box_of(static_cast<flat_object*>(e)));
    return boxes;
}

// Whether a cut of a feature left out of the regeneration, after the first
// one in it, reaches a box: a rebuilt plate would have lost its hole.
// Features after `last`, left as they are on purpose, are not looked at.
bool left_out_cut_reaches(smpart* part, const ENTITY_LIST& entities, const std::vector<SPAbox>& boxes,
                          const feature* last = nullptr)
{
    if (boxes.empty())
        return false;
    bool after_first = false;
    ENTITY_LIST objects;
    const feature* end = last != nullptr ? last->get_NextFeature() : nullptr;
    for (feature* f = part->get_FirstFeature(); f != end; f = f->get_NextFeature()) {
        if (entities.contains(f)) {
            after_first = true;
            continue;
        }
        if (!after_first)
            continue;
        objects.clear();
        f->get_Objects(objects);
        for (ENTITY* e : objects) {
            if (!is_flat_object(e))
                continue;
            auto* cut = static_cast<flat_object*>(e);
            if (cut->get_Operation() || cut->get_Body2D() == nullptr || cut->get_Invalid() != 0 ||
                cut->get_Suppressed() != 0)
                continue;
            const SPAbox reach = body2d_box_of(cut);
            for (const SPAbox& box : boxes)
                if (reach.empty() || overlap(reach, box, SPAresabs))
                    return true;
        }
    }
    return false;
}

RegenerationResult run_regeneration(smpart* part, const ENTITY_LIST& entities);

// The pass with the sketches drawn on the plane a change starts from marked
// as following it while the pass runs, and no sketch marked after it.
RegenerationResult run_following_plane(smpart* part, const ENTITY_LIST& entities, ENTITY* changed)
{
    const RegenerationStartScope start(part, changed);
    sketches_neighbour().mark_sketches_following_plane(changed, entities);
    RegenerationResult result = run_regeneration(part, entities);
    sketches_neighbour().clear_sketches_following_plane(entities);
    return result;
}

}  // namespace

ENTITY_LIST get_partial_regeneration_list(smpart* part, ENTITY* changed, ENTITY* last)
{
    ENTITY_LIST list;
    const feature* last_feature = feature_of_entity(last);
    feature* changed_feature = feature_of_entity(changed);
    if (part == nullptr || changed_feature == nullptr || changed_feature->get_SMPart() != part ||
        part->get_SMPartManager() == nullptr)
        return list;
    ENTITY_LIST reached = part->get_SMPartManager()->get_Dependents(changed_feature, 1);
    reached.add(part->get_FollowingDependents(changed_feature));
    for (feature* f = part->get_FirstFeature(); f != nullptr; f = f->get_NextFeature()) {
        // A feature before the changed one that was shaped with its old
        // values (a relief the bend after it sizes) is reached too.
        if (!f->is_in_list(reached) && !reached.contains(f) && !f->is_reshaped_by(changed_feature))
            continue;
        // A solver measures what the whole part builds, and its steps
        // change a value that features outside the reach may read.
        if (f->needs_FullRegeneration() || as_pass_solver(f) != nullptr)
            return ENTITY_LIST();
        list.add(f);
        ENTITY_LIST objects;
        f->get_Objects(objects);
        list.add(objects);
        // What follows the last entity is not reached, nor asked whether it
        // needs the whole part.
        if (f == last_feature)
            break;
    }
    return list;
}

namespace {

// The three passes; the public calls below run them keeping the walls over
// their bends (walls_over_bends_edit.h).

RegenerationResult regenerate_whole(smpart* part)
{
    if (part == nullptr) {
        RegenerationResult result;
        result.status.set(regen_status::MISSING_INPUT, nullptr);
        return result;
    }
    return run_following_plane(part, get_regeneration_list(part), nullptr);
}

RegenerationResult regenerate_reach(smpart* part, ENTITY* changed, ENTITY* last)
{
    const ENTITY_LIST entities = get_partial_regeneration_list(part, changed, last);
    // A whole part regenerated in place of the reach still starts from the
    // changed entity: the sketches drawn on its plane follow it.
    if (entities.count() == 0)
        return part != nullptr ? run_following_plane(part, get_regeneration_list(part), changed) : regenerate_whole(part);
    feature* last_feature = feature_of_entity(last);
    if (!entities.contains(last_feature))
        last_feature = nullptr;
    std::vector<SPAbox> boxes = plate_boxes(entities);
    RegenerationResult result = run_following_plane(part, entities, changed);
    for (const SPAbox& box : plate_boxes(entities))
        boxes.push_back(box);
    if (left_out_cut_reaches(part, entities, boxes, last_feature))
        return run_following_plane(part, regeneration_list_through(part, last_feature), changed);
    return result;
}

RegenerationResult regenerate_added(smpart* part, feature* added)
{
    if (part == nullptr || added == nullptr || added->get_SMPart() != part || added->get_NextFeature() != nullptr ||
        added->needs_FullRegeneration() || as_pass_solver(added) != nullptr)
        return regenerate_reach(part, added, nullptr);
    ENTITY_LIST entities;
    entities.add(added);
    ENTITY_LIST objects;
    added->get_Objects(objects);
    entities.add(objects);
    std::vector<SPAbox> boxes = plate_boxes(entities);
    RegenerationResult result = run_regeneration(part, entities);
    for (const SPAbox& box : plate_boxes(entities))
        boxes.push_back(box);
    if (left_out_cut_reaches(part, entities, boxes))
        return regenerate_whole(part);
    return result;
}

}  // namespace

RegenerationResult regenerate_part(smpart* part, ENTITY* changed, ENTITY* last)
{
    return regenerate_keeping_walls(part, [&] { return regenerate_reach(part, changed, last); });
}

RegenerationResult regenerate_new_feature(smpart* part, feature* added)
{
    return regenerate_keeping_walls(part, [&] { return regenerate_added(part, added); });
}

RegenerationResult regenerate_part(smpart* part)
{
    return regenerate_keeping_walls(part, [&] { return regenerate_whole(part); });
}

namespace {

// The first feature among the failed entities (a failed object stands for
// its feature); null when none failed. A solver's step (a driven dimension
// system) is left out: its steps belong to its solve, whose outcome the
// solve itself tells the user.
const feature* first_failed_feature(const ENTITY_LIST& failed)
{
    for (ENTITY* e : failed) {
        if (as_pass_solver(e) != nullptr)
            continue;
        if (const feature* f = feature_of_entity(e))
            return f;
    }
    return nullptr;
}

std::string failed_feature_text(const feature& failed)
{
    return "The feature \"" + failed.get_FeatureName() +
           "\" could not be regenerated: it and the features that depend on it are marked invalid.";
}

RegenerationResult run_regeneration(smpart* part, const ENTITY_LIST& entities)
{
    RegenerationResult result;
    RegenerationReportScope report;
    // The features look up the corners of the plates they stand on, each
    // plate listed once instead of at every lookup.
    const VertexNameIndexScope corners_by_name;
    // Every bend asks the Compensation options for its K-factor: they are
    // read (the K-factor file with them) once for the regeneration, which
    // no change of the options can interrupt.
    const compensation::OptionsTableScope options_read_once;
    // The frame the part is snapped into may have moved with other parts.
    if (part_placement_frame* frame = as_part_placement_frame(part->get_PartCoordinateSystem3D()); frame != nullptr)
        frame->update_Axes();
    for (ENTITY* e : entities)
        if (pass_solver* solver = as_pass_solver(e); solver != nullptr)
            solver->begin_PassSolve();
    // A pass that asks for another is built again whole by the next one,
    // every entity retried: what it met (a relief drawn from a corner that
    // has still to move, its cut refused) the part no longer has. So the
    // part's problems and failures, like its status, are those of its last
    // pass; an edit and its redo, which reach the same part by different
    // roads through different passes, then tell the same.
    const std::size_t before_passes = report.mark();
    do {
        report.forget_since(before_passes);
        result.failed.clear();
        result.status = regenerate_features(part, entities, result.rebuilt, result.failed);
        ++result.passes;
    } while (result.status.is_repeat() && result.passes < max_regeneration_passes);
    // Sketches marked to follow during the passes let go of the mark.
    sketches_neighbour().clear_sketches_following_plane(entities);

    // A stage that never settles is at fault, not the part: it and its
    // dependents become invalid and the part keeps what was rebuilt.
    if (result.status.is_repeat()) {
        result.repeat_bound_hit = true;
        report_regeneration_problem(unsettled_regeneration_text);
        if (ENTITY* culprit = result.status.get_Entity(); culprit != nullptr && culprit != part) {
            ENTITY_LIST dependents;
            invalidate_Dependents(part, culprit, false, dependents);
            result.failed.add(culprit);
            for (ENTITY* e : dependents)
                result.failed.add(e);
        }
    }
    // A stage that failed without saying why still names what failed: the
    // user sees which feature to look at, not a part that quietly stands
    // still.
    if (report.nothing_reported())
        if (const feature* failed = first_failed_feature(result.failed))
            report_regeneration_problem(failed_feature_text(*failed));
    result.messages = report.take();
    for (ENTITY* e : result.rebuilt)
        if (entity_qvl* q = as_qvl(e)) {
            q->update_from_references();
            q->update_display();
            q->update_hook();
        }
    // The flat pattern stands where the part's transform puts it.
    part->apply_Transform(part->get_Transf(), false);
    // No mark here: a regeneration only brings the bodies up to what the
    // part's features say, which a recorded change (or an undo) has marked
    // through the history already, and a read (an export, Update model, a
    // draw) must not mark.
    regeneration_neighbour().part_regenerated(part);
    return result;
}

}  // namespace

bool PartRegeneration::regenerate_part(smpart* part)
{
    const RegenerationResult result = ::regenerate_part(part);
    show_regeneration_messages(result.messages);
    return !result.status.is_part_failed();
}

// What a stage met is never dropped: without a dialog to show it in, the
// message service gets it (a program without windows records it).
void show_regeneration_messages(const std::vector<std::string>& messages)
{
    if (messages.empty() || dialogs_neighbour().show_regeneration_messages(messages))
        return;
    std::string text;
    for (const std::string& message : messages)
        text += (text.empty() ? "" : "\n") + message;
    services::message_box(text, "Korvane", services::MessageButtons::ok, services::MessageIcon::warning);
}
