/*
 * Checks the dimension lists of a model just read and refuses the model with SAT_BAD_DATA at the
 * first inconsistency. The entry point gathers managers and dimensions, then walks each manager's
 * list, recording the dimensions met in one shared set. Only then does it test each dimension's
 * points, plane and links, because the last test needs the set complete.
 */
#include "dimensions/entities/reference_dimension_list_check.h"

#include "dimensions/entities/reference_dimension.h"
#include "dimensions/entities/reference_dimension_manager.h"
#include "dimensions/entities/reference_dimension_plane.h"
#include "dimensions/entities/reference_dimension_point.h"
#include "platform/kernel/bb/kernel_errors.h"
#include "platform/kernel/sat/sat_file.h"

#include <string>
#include <unordered_set>
#include <vector>

namespace dimensions {

namespace {

outcome dimension_list_refusal(const sat_restore_report& read, const ENTITY* at, const std::string& what)
{
    const int index = read.all.lookup(at);
    std::string text = "reference dimension list: " + what;
    if (index >= 0 && index < static_cast<int>(read.lines.size()))
        text = "line " + std::to_string(read.lines[static_cast<std::size_t>(index)]) + ": " + text;
    return make_failure(SAT_BAD_DATA, text);
}

outcome check_manager(const sat_restore_report& read, const reference_dimension_manager* m,
                      std::unordered_set<const ENTITY*>& listed)
{
    const reference_dimension* first = m->get_FirstReferenceDimension();
    const reference_dimension* last = m->get_LastReferenceDimension();
    // Both null is an empty list and passes; exactly one null is refused.
    if ((first == nullptr) != (last == nullptr))
        return dimension_list_refusal(read, m, "the manager has only one of its first and last dimensions");
    const reference_dimension* before = nullptr;
    for (const reference_dimension* d = first; d != nullptr; before = d, d = d->get_Next()) {
        // Inserting before moving on guarantees that the walk ends: in A, B, A the second A is
        // refused. As the set is shared between managers, a dimension reached from two lists is
        // refused here too.
        if (!listed.insert(d).second)
            return dimension_list_refusal(read, d, "a dimension is met twice (the list loops)");
        // At the head, before is still null, so the first dimension must have no previous one.
        if (d->get_Previous() != before)
            return dimension_list_refusal(read, d, "a dimension has a wrong back link");
        if (d->get_Manager() != m)
            return dimension_list_refusal(read, d, "a dimension in the list names another manager");
    }
    // Here before is the last dimension visited, or null for an empty list. This catches a stored
    // last that lies outside the chain or short of its end.
    if (before != last)
        return dimension_list_refusal(read, m, "the stored last dimension is not the end of the list");
    return outcome();
}

outcome check_owned(const sat_restore_report& read, const reference_dimension* d)
{
    // A missing end point or plane is accepted; only one that is present must name this dimension
    // as its owner.
    for (const reference_dimension_point* p : {d->get_StartPoint(), d->get_EndPoint()})
        if (p != nullptr && p->get_Owner() != d)
            return dimension_list_refusal(read, p, "an end point names another dimension");
    if (d->get_Plane() != nullptr && d->get_Plane()->get_Owner() != d)
        return dimension_list_refusal(read, d->get_Plane(), "a plane names another dimension");
    // The owner tests above cannot catch this, since a point used for both ends still names the
    // right dimension.
    if (d->get_StartPoint() != nullptr && d->get_StartPoint() == d->get_EndPoint())
        return dimension_list_refusal(read, d, "both ends are one end point");
    return outcome();
}

}  // namespace

outcome check_restored_reference_dimensions(const sat_restore_report& read)
{
    // One walk over the model picks out managers and dimensions (in file
    // order): a large model is far bigger than the caches, and each walk
    // over all it holds costs a fetch of every entity.
    std::vector<const reference_dimension_manager*> managers;
    std::vector<const reference_dimension*> dimensions;
    for (const ENTITY* e : read.all) {
        if (is_reference_dimension_manager(e))
            managers.push_back(static_cast<const reference_dimension_manager*>(e));
        else if (is_reference_dimension(e))
            dimensions.push_back(static_cast<const reference_dimension*>(e));
    }
    std::unordered_set<const ENTITY*> listed;
    for (const reference_dimension_manager* manager : managers) {
        const outcome result = check_manager(read, manager, listed);
        if (!result.ok())
            return result;
    }
    // This loop includes dimensions that no manager lists, so their points and planes are checked
    // as well.
    for (const reference_dimension* d : dimensions) {
        const outcome result = check_owned(read, d);
        if (!result.ok())
            return result;
        // A dimension that names a manager but is not in its list is one an
        // undo holds (deleted, kept for the undo); one linked to neighbours
        // outside every list is damage.
        if (listed.count(d) == 0 && (d->get_Previous() != nullptr || d->get_Next() != nullptr))
            return dimension_list_refusal(read, d, "a dimension is linked outside its manager's list");
    }
    return outcome();
}

}  // namespace dimensions
