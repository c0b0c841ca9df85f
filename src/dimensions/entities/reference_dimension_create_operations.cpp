/*
 * Creates the dimension entities, each in its own kernel transaction, and registers their classes
 * for reading. The four creation functions share one template: each passes it a lambda that builds
 * the entity, or gives null when the parent argument is null. Parents must exist first: a manager
 * needs the part manager, a dimension its manager, and a point or plane its dimension.
 */
#include "dimensions/entities/reference_dimension_create_operations.h"

#include "dimensions/entities/reference_dimension.h"
#include "dimensions/entities/reference_dimension_list_check.h"
#include "dimensions/entities/reference_dimension_manager.h"
#include "dimensions/entities/reference_dimension_plane.h"
#include "dimensions/entities/reference_dimension_point.h"
#include "model/root/model_check.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/bb/kernel_errors.h"
#include "sketch/register_sketch_classes.h"

namespace dimensions {

namespace {

template <class T, class Make>
outcome create_dimension_entity(T** out, Make&& make)
{
    // A null from make becomes a KERN_BAD_ARGUMENT failure. The caller's pointer is written before
    // that test, so a refused call leaves it null rather than stale.
    return api_run([&]() -> outcome {
        T* made = make();
        if (out != nullptr)
            *out = made;
        return made != nullptr ? outcome() : make_failure(KERN_BAD_ARGUMENT, "nothing to make it in");
    });
}

}  // namespace

outcome api_qvl_create_reference_dimension_manager(smpart_manager* part_manager, reference_dimension_manager** out)
{
    // The return type is spelled out because the lambda returns both nullptr and a manager
    // pointer, which deduction would reject.
    return create_dimension_entity(out, [&]() -> reference_dimension_manager* {
        if (part_manager == nullptr)
            return nullptr;
        auto* manager = new reference_dimension_manager(part_manager);
        part_manager->set_ReferenceDimensionManager(manager);
        return manager;
    });
}

outcome api_qvl_create_reference_dimension(reference_dimension_manager* manager, reference_dimension** out)
{
    // Given a manager, the constructor itself appends the dimension to the list, so no linking
    // step follows.
    return create_dimension_entity(
        out, [&]() { return manager != nullptr ? new reference_dimension(manager) : nullptr; });
}

outcome api_qvl_create_reference_dimension_point(reference_dimension* dimension, reference_dimension_point** out)
{
    return create_dimension_entity(
        out, [&]() { return dimension != nullptr ? new reference_dimension_point(dimension) : nullptr; });
}

outcome api_qvl_create_reference_dimension_coordinat_system(reference_dimension* dimension,
                                                             reference_dimension_coordinat_system** out)
{
    return create_dimension_entity(out, [&]() {
        return dimension != nullptr ? new reference_dimension_coordinat_system(dimension) : nullptr;
    });
}

void register_dimension_classes()
{
    register_sketch_classes();
    // The static's initialiser runs once, so repeated calls do not add the model check again.
    static const bool added = [] {
        const int ids[] = {reference_dimension_manager::id(), reference_dimension::id(),
                           reference_dimension_point::id(), reference_dimension_coordinat_system::id()};
        (void)ids;
        add_restored_model_check(&check_restored_reference_dimensions);
        return true;
    }();
    (void)added;
}

}  // namespace dimensions
