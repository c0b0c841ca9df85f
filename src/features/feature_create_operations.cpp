#include "features/feature_create_operations.h"

#include "features/bend_feature.h"
#include "features/flat_feature.h"
#include "model/groups/group_manager.h"
#include "model/operations/feature_names.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/bb/kernel_errors.h"
#include "platform/services/string_table.h"

namespace {

constexpr int ids_flat_feature_name = 41672;  // "Contour"
constexpr int ids_bend_feature_name = 41673;  // "Bend Static"

// The new feature joins the root group of its part's model root, so the
// group tree shows every feature of the part.
void join_root_group(smpart* part, feature* made)
{
    if (part == nullptr || part->get_SMPartManager() == nullptr)
        return;
    if (group_manager* root_group = part->get_SMPartManager()->get_GroupManager())
        root_group->add_Feature(made);
}

template <class F>
outcome create_feature(smpart* part, int name_id, F** out)
{
    F* made = nullptr;
    const outcome result = api_run([&] {
        std::string name = services::load_string(name_id);
        make_feature_name(part, name);
        made = new F(part, std::move(name));
        join_root_group(part, made);
    });
    if (result.ok() && out != nullptr)
        *out = made;
    return result;
}

}  // namespace

outcome api_qvl_create_flat_feature(smpart* part, flat_feature** out)
{
    return create_feature(part, ids_flat_feature_name, out);
}

outcome api_qvl_create_bend_feature(smpart* part, bend_feature** out)
{
    return create_feature(part, ids_bend_feature_name, out);
}
