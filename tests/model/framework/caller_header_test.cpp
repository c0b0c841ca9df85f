// Compiled with warnings as errors (see CMakeLists.txt): an outside class
// derived from the framework's root must build without warnings from the
// framework's headers.
#include "model/framework/entity_qvl.h"
#include "platform/kernel/entity/entity_list.h"

#include <gtest/gtest.h>

namespace {

class caller_entity : public entity_qvl {};

TEST(FrameworkHeaders, DefaultMemberAndDependentCallsDoNothing)
{
    caller_entity owner;
    caller_entity member;
    ENTITY_LIST list;
    owner.collect_following_dependents(list);
    owner.collect_preceding_dependents(list);
    owner.append_member(&member);
    owner.insert_member(&member, nullptr);
    owner.remove_member(&member);
    EXPECT_EQ(list.count(), 0);
}

}  // namespace
