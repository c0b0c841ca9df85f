// A fillet or chamfer suppressed by its own "Suppress" command comes back,
// corner and all, with one undo.

#include "corner_test_support.h"
#include "features/chamfer_feature.h"
#include "features/feature_create_operations.h"
#include "features/fillet_feature.h"
#include "flange_bend_test_support.h"
#include "model/history/history_manager.h"
#include "platform/services/command_ids.h"
#include "platform/services/neighbour_slot.h"

#include <numbers>
#include <ostream>

namespace {

// One test case: the maker of the feature and the area its corner takes from the 100 x 50 plate.
// The test derives every area and volume it expects for the cut plate from that one number.
struct CornerKind {
    const char* name;
    // Makes the feature on the plate's corner at the origin.
    feature* (*make)(smpart* part, flat_feature* plate);
    double area_taken;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CornerKind; without it a failing case would be shown as raw bytes.
void PrintTo(const CornerKind& kind, std::ostream* out) { *out << kind.name; }

feature* fillet_r5(smpart* part, flat_feature* plate)
{
    fillet_feature* fillet = nullptr;
    EXPECT_TRUE(api_qvl_create_fillet_feature(part, 5.0, &fillet).ok());
    EXPECT_NE(fillet->add_Corner(flange_test::reference_at(plate->get_FlatObject(), 0.0, 0.0)), nullptr);
    return fillet;
}

feature* chamfer_5_by_5(smpart* part, flat_feature* plate)
{
    chamfer_feature* chamfer = nullptr;
    EXPECT_TRUE(api_qvl_create_chamfer_feature(part, 5.0, 5.0, &chamfer).ok());
    EXPECT_NE(chamfer->add_Corner(flange_test::reference_at(plate->get_FlatObject(), 0.0, 0.0)), nullptr);
    return chamfer;
}

class CornerSuppressUndo : public corner_test::CornerPartTest, public ::testing::WithParamInterface<CornerKind> {};

TEST_P(CornerSuppressUndo, OneUndoGivesTheCornerAndTheTextBack)
{
    // Declared before the slot that takes its address, so that it outlives the slot. The test
    // calls regenerate() only once, so the later changes of area have to come from the command and
    // the undo themselves.
    PartRegeneration pass;
    ScopedNeighbour<RegenerationNeighbour> regeneration(&pass);
    flat_feature* plate = flange_test::make_plate(part, 100.0, 50.0);
    feature* corner = GetParam().make(part, plate);
    regenerate();
    const double cut = 5000.0 - GetParam().area_taken;
    ASSERT_NEAR(area_of(plate->get_FlatObject()->get_Body2D()), cut, 1e-6);
    history_manager* history = root->get_HistoryManager();
    // Both texts are taken with the redo list emptied, here and again after the undo, so that what
    // can be redone does not make them differ.
    history->clear_RedoList();
    const std::string before = model_test::save_text_undated(root);

    ASSERT_TRUE(corner->on_context_menu_command(nullptr, services::ids::ID_SUPPRESS_FEATURE));
    EXPECT_TRUE(corner->get_Suppressed());
    EXPECT_NEAR(area_of(plate->get_FlatObject()->get_Body2D()), 5000.0, 1e-6);

    ASSERT_TRUE(history->undo_last_group());
    history->clear_RedoList();
    EXPECT_FALSE(corner->get_Suppressed());
    EXPECT_NEAR(area_of(plate->get_FlatObject()->get_Body2D()), cut, 1e-6);
    EXPECT_NEAR(part_volume(), corner_test::thickness * cut, 1e-5);
    EXPECT_TRUE(model_test::save_text_undated(root) == before);
}

// The fillet takes a 5 x 5 square less a quarter disc, 25 - 19.63 = 5.37, and leaves about
// 4994.63; the chamfer takes a triangle, 5 x 5 / 2 = 12.5, and leaves 4987.5.
INSTANTIATE_TEST_SUITE_P(Kinds, CornerSuppressUndo,
                         ::testing::Values(CornerKind{"Fillet", fillet_r5, 25.0 * (1.0 - std::numbers::pi / 4.0)},
                                           CornerKind{"Chamfer", chamfer_5_by_5, 12.5}),
                         [](const ::testing::TestParamInfo<CornerKind>& info) { return info.param.name; });

}  // namespace
