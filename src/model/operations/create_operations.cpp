/*
 * Makes the model's entities, each inside one kernel transaction. The public functions pass a
 * lambda to create, which runs it in api_run, stores the pointer for the caller and turns a null
 * pointer into the nothing_made outcome. Both part functions test their values first, and a
 * refused value returns before any transaction opens; otherwise they meet in create_part.
 */
#include "model/operations/create_operations.h"

#include "model/groups/group_manager.h"
#include "model/history/history_manager.h"
#include "model/objects/bend_info_attribs.h"
#include "model/objects/bend_line.h"
#include "model/objects/bend_object.h"
#include "model/objects/flat_object.h"
#include "model/objects/mapping_attribs.h"
#include "model/operations/feature_names.h"
#include "model/operations/value_refusals.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "model/root/view_config.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/services/string_table.h"

namespace {

constexpr int IDS_SMPART = 41671;

// The result when the out-parameter came back empty.
outcome nothing_made() { return outcome(spaacis_api_errmod.message_code(0)); }

// Runs make in one transaction; the outcome is decided by what the
// out-parameter holds.
template <class T, class Make>
outcome create(T** out, Make&& make)
{
    return api_run([&]() -> outcome {
        // The maker runs whether or not the caller gave an out-parameter; without one, the object
        // is still made and only its pointer is not handed back.
        T* made = make();
        if (out != nullptr)
            *out = made;
        return made != nullptr ? outcome() : nothing_made();
    });
}

}  // namespace

outcome api_qvl_create_smpart_manager(smpart_manager** out)
{
    return create(out, [] {
        auto* root = new smpart_manager;
        // Neither manager's pointer is kept here: each is given the root in its constructor. All
        // three objects belong to one transaction, so a failure in a later one takes back the root
        // as well.
        new history_manager(root);
        new group_manager(default_group_manager_name, root);
        return root;
    });
}

namespace {

// The part itself, once its values are known to be fine.
outcome create_part(smpart_manager* root, smpart** out, double thickness, double inner_radius, std::string material)
{
    return create(out, [&] {
        // The name is settled before the part is constructed, so the new part cannot clash with
        // itself. make_part_name changes the string in place, and only then is it moved into the
        // part.
        std::string name = services::load_string(IDS_SMPART);
        make_part_name(root, name);
        auto* part = new smpart(root, thickness, inner_radius, std::move(name));
        part->set_Material(material);
        return part;
    });
}

outcome refused_part(smpart** out, const std::string& refusal)
{
    // create, which otherwise writes the out-parameter, does not run for a refusal, so the null is
    // written here.
    if (out != nullptr)
        *out = nullptr;
    return make_failure(KERN_BAD_ARGUMENT, refusal);
}

}  // namespace

outcome api_qvl_create_smpart(smpart_manager* root, smpart** out, double thickness, double inner_radius,
                              std::string material)
{
    // A thickness of 0 or below, or an inner radius below 0, makes no sheet:
    // the part is not made and the outcome names the value.
    for (const std::string& refusal : {part_thickness_refusal(thickness), part_inner_radius_refusal(inner_radius)})
        if (!refusal.empty())
            return refused_part(out, refusal);
    return create_part(root, out, thickness, inner_radius, std::move(material));
}

outcome api_qvl_create_faces_only_smpart(smpart_manager* root, smpart** out, double inner_radius,
                                         std::string material)
{
    // Only the radius is tested: the thickness passed on below is a fixed 0, which the thickness
    // test of the ordinary part would refuse.
    if (const std::string refusal = part_inner_radius_refusal(inner_radius); !refusal.empty())
        return refused_part(out, refusal);
    return create_part(root, out, 0.0, inner_radius, std::move(material));
}

outcome api_qvl_create_group(std::string name, group** out)
{
    return create(out, [&] { return new group(std::move(name)); });
}

outcome api_qvl_create_view_config(view_config** out)
{
    return create(out, [] { return new view_config; });
}

outcome api_qvl_create_flat_object(feature* owner, int axis_to_align, bool operation, ENTITY* sketch_plane,
                                   flat_object** out)
{
    return create(out, [&] {
        auto* flat = new flat_object(axis_to_align, operation, sketch_plane);
        // The owner is set inside the same transaction as the construction, so no flat object
        // without its feature outlasts a failure between the two.
        flat->set_OwningFeature(owner);
        return flat;
    });
}

outcome api_qvl_create_bend_object(feature* owner, int axis_to_align, double angle_degrees, double inner_radius,
                                   ENTITY* sketch_plane, bend_object** out)
{
    return create(out, [&] {
        auto* bend = new bend_object(axis_to_align, angle_degrees, inner_radius, sketch_plane);
        bend->set_OwningFeature(owner);
        return bend;
    });
}

outcome api_qvl_create_bendinfo(ENTITY* face, bendinfo** out)
{
    // A null face is caught before the constructor runs; the null result then becomes the
    // nothing_made outcome.
    return create(out, [&]() -> bendinfo* { return face != nullptr ? new bendinfo(face) : nullptr; });
}

outcome api_qvl_create_bendinfo_designer(ENTITY* part, bendinfo_designer** out)
{
    return create(out, [&]() -> bendinfo_designer* { return part != nullptr ? new bendinfo_designer(part) : nullptr; });
}

outcome api_qvl_create_bend_line(flat_object* flat, bend_line** out)
{
    return create(out, [&] { return new bend_line(flat); });
}

outcome api_qvl_create_entitymap(entitymap** out, ENTITY* owner, ENTITY* mapped)
{
    // Only the owner is required. A null mapped entity is passed to the constructor as it is.
    return create(out, [&]() -> entitymap* { return owner != nullptr ? new entitymap(owner, mapped) : nullptr; });
}
