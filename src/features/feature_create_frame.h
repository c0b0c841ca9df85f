#pragma once
// The frame every journalled feature create operation runs: the name, the
// feature made whole, then joined to its part's list and the root group,
// all in one transaction.

#include "model/design/feature.h"
#include "model/groups/group_manager.h"
#include "model/operations/feature_names.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/bb/bulletin_board.h"
#include "platform/services/string_table.h"

#include <new>
#include <string>

namespace features_detail {

// The new feature joins the root group of its part's model root, so the
// group tree shows every feature of the part.
inline void join_root_group(smpart* part, feature* made)
{
    if (part == nullptr || part->get_SMPartManager() == nullptr)
        return;
    if (group_manager* root_group = part->get_SMPartManager()->get_GroupManager())
        root_group->add_Feature(made);
}

// Constructs the feature in memory of its own: when the constructor throws
// (after the entity base noted the new entity with the transaction) the
// transaction forgets it before the memory goes, so that the rollback does
// not destroy it a second time.
template <class F, class... Args>
F* construct_feature(std::string name, const Args&... args)
{
    void* memory = ::operator new(sizeof(F));
    try {
        return new (memory) F(nullptr, std::move(name), args...);
    } catch (...) {
        bb_detail::forget_unconstructed(static_cast<ENTITY*>(static_cast<F*>(memory)));
        ::operator delete(memory);
        throw;
    }
}

// The feature is made outside the part and joined only once whole: a
// constructor that throws (a part it needs could not be made) leaves
// nothing in the part's list, and the operation fails instead of reporting
// success. The out-parameter is set on success only. Values the kind's
// constructor takes after the part and the name follow the out-parameter.
template <class F, class... Args>
outcome create_named_feature(smpart* part, std::string base, F** out, const Args&... args)
{
    F* made = nullptr;
    const outcome result = api_run([&] {
        std::string name = std::move(base);
        make_feature_name(part, name);
        made = construct_feature<F>(std::move(name), args...);
        if (part != nullptr)
            part->add_Feature(made);
        join_root_group(part, made);
    });
    if (result.ok() && out != nullptr)
        *out = made;
    return result;
}

// The same with the name base from the string table.
template <class F, class... Args>
outcome create_feature(smpart* part, int name_id, F** out, const Args&... args)
{
    return create_named_feature(part, services::load_string(name_id), out, args...);
}

}  // namespace features_detail
