/*
 * Repeats the flat and solid geometry of source features under a list of transforms and hands the
 * results to a reference feature. copy_flat gives plate copies to the owner as it goes but gathers
 * hole copies, and cuts the earlier plates once the walk over the sources is over. copy_solid
 * copies 3D bodies and cuts nothing. Working bodies are deleted by explicit calls, so an early
 * return has to release what is held at that point. The subtraction in use is one setting shared
 * by every caller.
 */
#include "features/instance_copies.h"

#include "features/pattern_source_frames.h"
#include "features/reference_feature.h"
#include "model/objects/bend_line.h"
#include "model/objects/flat_object.h"
#include "model/operations/create_operations.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/bb/kernel_errors.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/modeling/booleans.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/topology/body.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace instance_copies {

namespace {

void raise_if_failed(const outcome& o)
{
    // Turns a failed outcome back into a kernel error, which ends the enclosing api_run at once
    // with the same number and details.
    if (!o.ok())
        sys_error(o.error_number(), o.error_info_ref());
}

flat_object* as_flat(ENTITY* e) { return is_flat_object(e) ? static_cast<flat_object*>(e) : nullptr; }

BODY* transformed_copy(BODY* body, const SPAtransf& t)
{
    if (body == nullptr)
        return nullptr;
    BODY* copy = nullptr;
    if (!api_copy_body(body, copy).ok() || copy == nullptr)
        return nullptr;
    // A copy that could not be moved is deleted here, so the caller gets either a finished body or
    // null and has nothing to tidy up.
    if (!api_apply_transf(copy, t).ok()) {
        (void)api_del_entity(copy);
        return nullptr;
    }
    return copy;
}

void delete_bodies(std::vector<BODY*>& bodies)
{
    for (BODY* b : bodies)
        if (b != nullptr && !b->is_lost())
            (void)api_del_entity(b);
    bodies.clear();
}

// The mapping attributes see a cut in progress for exactly as long as this
// lives, whatever path leaves the cut.
class CutInProgress {
public:
    CutInProgress() { flat_object::set_CutInProgress(true); }
    ~CutInProgress() { flat_object::set_CutInProgress(false); }
    // A copy's destructor would lower the flag while the first object still lives.
    CutInProgress(const CutInProgress&) = delete;
    CutInProgress& operator=(const CutInProgress&) = delete;
};

// The plates of the features before the first source object's own, nearest
// first.
std::vector<flat_object*> earlier_plates(flat_object* first)
{
    std::vector<flat_object*> plates;
    feature* own = first->get_OwningFeature();
    if (own == nullptr)
        return plates;
    ENTITY_LIST objects;
    // The walk starts one feature before the source's own, so plates of that feature are never
    // cut. Plates without a 2D body are left out, which lets subtract_from_plates use get_Body2D()
    // unchecked.
    for (feature* f = own->get_PreviousFeature(); f != nullptr; f = f->get_PreviousFeature()) {
        objects.clear();
        f->get_Objects(objects);
        for (ENTITY* e : objects)
            if (flat_object* flat = as_flat(e);
                flat != nullptr && flat->get_Operation() && flat->get_Body2D() != nullptr)
                plates.push_back(flat);
    }
    return plates;
}

// One union of every hole copy, so that each plate is cut once however many
// instances there are. Consumes the tools; null when they could not be
// united.
BODY* unite_cut(std::vector<BODY*>& holes)
{
    if (holes.empty())
        return nullptr;
    BODY* cut = holes.front();
    std::vector<BODY*> others(holes.begin() + 1, holes.end());
    // The first hole is the body the others are united into. A single hole skips the union and is
    // returned as it is.
    if (!others.empty() && !api_unite_all(others, cut).ok()) {
        delete_bodies(holes);
        return nullptr;
    }
    // The list is emptied without deleting anything, because its first body is now the result and
    // belongs to the caller.
    holes.clear();
    return cut;
}

// The punch's own flat bodies (copies, the caller's to delete), unless an
// earlier object of the same punch has laid them already.
std::vector<BODY*> punch_flat_bodies(feature* punch, std::vector<const feature*>& laid)
{
    std::vector<BODY*> bodies;
    if (punch == nullptr || std::find(laid.begin(), laid.end(), punch) != laid.end())
        return bodies;
    ENTITY_LIST copies;
    if (!pattern_source_frames().flat_bodies_of(punch, copies))
        return bodies;
    // The punch is noted after its bodies were obtained, so a punch that gave none can be asked
    // again for its next object. With two holes from one punch, the second gets an empty list.
    laid.push_back(punch);
    for (ENTITY* e : copies)
        bodies.push_back(static_cast<BODY*>(e));
    return bodies;
}

outcome kernel_subtraction(BODY* tool, BODY* blank) { return api_subtract(tool, blank); }

Subtraction& current_subtraction()
{
    static Subtraction current = &kernel_subtraction;
    return current;
}

bool subtract_from_plates(BODY* cut, flat_object* first)
{
    // Declared outside api_run, so the flag stays up until the run has ended, whether it succeeded
    // or failed.
    const CutInProgress running;
    const outcome result = api_run([&] {
        for (flat_object* plate : earlier_plates(first)) {
            // The subtraction uses up its tool, so each plate gets a fresh copy and the cut body
            // stays whole for the next plate.
            BODY* tool = nullptr;
            raise_if_failed(api_copy_body(cut, tool));
            plate->forget_Body2DBox();
            raise_if_failed(current_subtraction()(tool, plate->get_Body2D()));
        }
    });
    return result.ok();
}

}  // namespace

Subtraction replace_subtraction(Subtraction subtraction)
{
    const Subtraction previous = current_subtraction();
    current_subtraction() = subtraction != nullptr ? subtraction : &kernel_subtraction;
    return previous;
}

flat_object* first_flat_object(const ENTITY_LIST& objects)
{
    return objects.iteration_count() > 0 ? as_flat(objects.first()) : nullptr;
}

SPAvector unit_or(const SPAvector& v, const SPAvector& fallback)
{
    // For (3, 0, 4) the length is 5 and the result (0.6, 0, 0.8). A NaN length fails the
    // comparison below and gives the fallback too.
    const double length = std::sqrt(v.x() * v.x() + v.y() * v.y() + v.z() * v.z());
    return length > 1e-8 ? SPAvector(v.x() / length, v.y() / length, v.z() / length) : fallback;
}

bend_line* copy_bend_line(reference_feature& owner, bend_line* source, const SPAtransf& t)
{
    if (source == nullptr)
        return nullptr;
    bend_line* made = nullptr;
    if (!api_qvl_create_bend_line(nullptr, &made).ok() || made == nullptr)
        return nullptr;
    owner.add_BendLine(made);
    made->set_FlatObject(source->get_FlatObject());
    SPAposition first;
    SPAposition second;
    source->get_EndPositions(first, second);
    // The end positions are carried through t; angle, radius, K factor and direction are taken
    // over unchanged.
    made->set_EndPositions(first * t, second * t);
    made->set_Angle(source->get_Angle());
    made->set_InnerRadius(source->get_InnerRadius());
    made->set_KFactor(source->get_KFactor());
    made->set_Direction(source->get_Direction());
    made->set_AttBendInfo(source->get_AttBendInfo());
    made->set_OrginalBendLine(source);
    source->set_CopyBendLine(made);
    made->set_ReferenceFeature(&owner);
    made->set_CopyTransf(t);
    return made;
}

regen_status copy_flat(reference_feature& owner, const std::vector<SPAtransf>& instances, Holes hole_rule)
{
    const ENTITY_LIST objects = owner.get_SourceObjects();
    flat_object* first = objects.iteration_count() > 0 ? as_flat(objects.first()) : nullptr;
    if (first == nullptr)
        return {regen_status::MISSING_INPUT, &owner};
    std::vector<BODY*> holes;
    std::vector<const feature*> punches_laid;
    for (ENTITY* e : objects) {
        flat_object* flat = as_flat(e);
        if (flat == nullptr)
            continue;
        BODY* body = flat->get_Body2D();
        // Clearing body drops the hole and its punch's bodies, while the bend lines further down
        // are still copied.
        if (!flat->get_Operation() && hole_rule == Holes::left_out)
            body = nullptr;
        // A punch that keeps its outline's material lays that region beside
        // its hole; each copy of the hole lays it too, once per punch.
        std::vector<BODY*> own_bodies;
        if (body != nullptr && !flat->get_Operation())
            own_bodies = punch_flat_bodies(flat->get_OwningFeature(), punches_laid);
        ENTITY_LIST lines = flat->get_BendLines();
        // Two plates and one hole under three transforms give six bodies to the owner and three
        // entries in holes, which later become one cut.
        for (const SPAtransf& t : instances) {
            if (body != nullptr) {
                BODY* copy = transformed_copy(body, t);
                if (copy == nullptr) {
                    // Plate copies already given to the owner are its own; the gathered holes and
                    // the punch's bodies are still held here and must go.
                    delete_bodies(holes);
                    delete_bodies(own_bodies);
                    return {regen_status::GEOMETRY_FAILED, &owner};
                }
                if (flat->get_Operation())
                    owner.add_Body2D(copy);
                else
                    holes.push_back(copy);
            }
            for (BODY* own : own_bodies) {
                BODY* copy = transformed_copy(own, t);
                if (copy == nullptr) {
                    delete_bodies(holes);
                    delete_bodies(own_bodies);
                    return {regen_status::GEOMETRY_FAILED, &owner};
                }
                owner.add_Body2D(copy);
            }
            for (ENTITY* line : lines)
                copy_bend_line(owner, static_cast<bend_line*>(line), t);
        }
        delete_bodies(own_bodies);
    }
    // Without hole copies there is nothing to cut, and the earlier plates are not touched.
    if (holes.empty())
        return {regen_status::DONE, &owner};
    BODY* cut = unite_cut(holes);
    if (cut == nullptr)
        return {regen_status::GEOMETRY_FAILED, &owner};
    const bool cut_made = subtract_from_plates(cut, first);
    (void)api_del_entity(cut);
    return {cut_made ? regen_status::DONE : regen_status::GEOMETRY_FAILED, &owner};
}

regen_status copy_solid(reference_feature& owner, const std::vector<SPAtransf>& instances)
{
    const ENTITY_LIST objects = owner.get_SourceObjects();
    if (objects.iteration_count() == 0 || objects.first() == nullptr)
        return {regen_status::MISSING_INPUT, &owner};
    ENTITY_LIST templates;
    for (ENTITY* e : owner.get_SourceFeatures())
        if (is_feature(e))
            static_cast<feature*>(e)->collect_Bodies3D(templates);
    // A failed copy is remembered instead of returned at once, so the loop still reaches and
    // deletes the remaining collected bodies.
    bool failed = false;
    for (ENTITY* e : templates) {
        BODY* body = static_cast<BODY*>(e);
        for (const SPAtransf& t : instances) {
            if (BODY* copy = transformed_copy(body, t))
                owner.add_Body3D(copy);
            else
                failed = true;
        }
        (void)api_del_entity(body);
    }
    return {failed ? regen_status::GEOMETRY_FAILED : regen_status::DONE, &owner};
}

}  // namespace instance_copies
