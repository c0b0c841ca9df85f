/*
 * Checks the neighbours, the interfaces through which the model reaches dialogs, panels, views and
 * other parts of the program. Each accessor returns the installed implementation or a built-in
 * default that refuses. The first test asks the defaults, so it relies on nothing being installed;
 * the second installs its own for a scope and watches which one is called.
 */
#include "model/neighbours/dialogs_neighbour.h"
#include "model/neighbours/dimensions_neighbour.h"
#include "model/neighbours/feature_kinds_neighbour.h"
#include "model/neighbours/panels_neighbour.h"
#include "model/neighbours/regeneration_neighbour.h"
#include "model/neighbours/shell_neighbour.h"
#include "model/neighbours/sketches_neighbour.h"
#include "model/neighbours/tools_neighbour.h"
#include "model/part/k_factor_source.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/services/settings_profile.h"

#include <gtest/gtest.h>

namespace {

// Without an installed neighbour every call says "not available": nothing
// is reported as done, no dialog is confirmed.
TEST(ModelNeighbours, BuiltInDefaultsReportNotAvailable)
{
    // Handed to ask_value() below, which could change it; the last check shows that a refusal does
    // not.
    double value = 3.0;
    ENTITY_LIST list;
    EXPECT_FALSE(shell_neighbour().active_view_shows_part(nullptr));
    EXPECT_FALSE(shell_neighbour().add_viewed_part(nullptr));
    EXPECT_FALSE(shell_neighbour().remove_viewed_part(nullptr));
    EXPECT_FALSE(regeneration_neighbour().regenerate_part(nullptr));
    EXPECT_FALSE(dimensions_neighbour().rebuild_reference_dimensions(nullptr));
    {
        // The compensation is no neighbour: without options or a current
        // material it answers "not available" itself.
        services::ScopedTestProfile profile;
        // An empty profile sets no options, so both calculations must return no value, and the
        // K-factor one must also say why.
        EXPECT_FALSE(bend_radius_by_tooling(1.0, 1.0, "Steel", 10.0, 1.0, 1.0, 1.0).value);
        const CompensationAnswer k = k_factor_by_options(1.0, 1.0, 1.0, "Steel");
        EXPECT_FALSE(k.value) << "no K-factor is made up";
        EXPECT_FALSE(k.why_not.empty());
    }
    EXPECT_FALSE(dialogs_neighbour().ask_value("Thickness", value));
    EXPECT_FALSE(dialogs_neighbour().edit_part_inner_radius(nullptr));
    EXPECT_FALSE(dialogs_neighbour().erase_entities(list));
    EXPECT_FALSE(dialogs_neighbour().erase_feature(nullptr, true));
    EXPECT_FALSE(feature_kinds_neighbour().is_punch_feature_kind(nullptr));
    EXPECT_FALSE(feature_kinds_neighbour().is_pattern_feature(nullptr));
    EXPECT_FALSE(feature_kinds_neighbour().is_fillet_feature(nullptr));
    EXPECT_FALSE(sketches_neighbour().on_vertex_removed(nullptr));
    EXPECT_FALSE(sketches_neighbour().on_vertex_inserted(nullptr));
    EXPECT_FALSE(sketches_neighbour().refresh_segments(nullptr));
    EXPECT_EQ(value, 3.0) << "a refused dialog leaves the value";
}

// Counts its calls, so that a test can tell which of two installed objects a free function
// reached.
struct counting_panels : PanelsNeighbour {
    int refreshes = 0;
    void refresh_part_manager_bar() override { ++refreshes; }
};

// Installations nest: the inner scope's neighbour answers until it ends,
// then the outer one again, then the built-in default.
TEST(ModelNeighbours, ScopedInstallationsNestAndRestore)
{
    counting_panels outer, inner;
    {
        ScopedNeighbour<PanelsNeighbour> outer_scope(&outer);
        refresh_part_manager_bar();
        {
            ScopedNeighbour<PanelsNeighbour> inner_scope(&inner);
            EXPECT_EQ(&panels_neighbour(), &inner);
            // The call goes through the free function, so only the inner counter moves. The outer
            // one gets the calls before and after this scope: 2 against 1.
            refresh_part_manager_bar();
        }
        EXPECT_EQ(&panels_neighbour(), &outer);
        refresh_part_manager_bar();
    }
    EXPECT_EQ(outer.refreshes, 2);
    EXPECT_EQ(inner.refreshes, 1);
    // Both objects are still alive here, so the differing addresses show that the slot was reset
    // and not merely left unused.
    EXPECT_NE(&panels_neighbour(), &outer);
    EXPECT_NE(&panels_neighbour(), &inner);
}

}  // namespace
