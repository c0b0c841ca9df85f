// The part's "Suppress all fillets" command as the shell runs it: every
// fillet feature goes, a chamfer stays, the corners come back sharp and one
// undo gives back the rounded part's text exactly.

#include "corner_test_support.h"
#include "features/chamfer_feature.h"
#include "features/feature_create_operations.h"
#include "features/fillet_feature.h"
#include "flange_bend_test_support.h"
#include "model/history/history_manager.h"
#include "platform/services/command_ids.h"
#include "platform/services/neighbour_slot.h"
#include "session/feature_kinds_of_layers.h"

#include <numbers>

namespace {

// What a corner of radius r takes from a sharp rectangle.
double rounded_corner_loss(double r) { return r * r * (1.0 - std::numbers::pi / 4.0); }

class SuppressAllFillets : public corner_test::CornerPartTest {
protected:
    fillet_feature* fillet_corners(double radius, std::initializer_list<std::pair<double, double>> corners)
    {
        fillet_feature* fillet = nullptr;
        EXPECT_TRUE(api_qvl_create_fillet_feature(part, radius, &fillet).ok());
        for (const auto& [x, y] : corners)
            EXPECT_NE(fillet->add_Corner(flange_test::reference_at(plate->get_FlatObject(), x, y)), nullptr);
        return fillet;
    }

    double plate_area() { return area_of(plate->get_FlatObject()->get_Body2D()); }

    session::LayerFeatureKinds kinds;
    ScopedNeighbour<FeatureKindsNeighbour> kinds_installed{&kinds};
    PartRegeneration pass;
    ScopedNeighbour<RegenerationNeighbour> regeneration_installed{&pass};
    flat_feature* plate = nullptr;
};

TEST_F(SuppressAllFillets, EveryFilletGoesTheChamferStaysAndOneUndoGivesTheTextBack)
{
    // 100 x 50 plate: R5 on two corners, R8 on a third, a 5 x 5 chamfer on the fourth.
    plate = flange_test::make_plate(part, 100.0, 50.0);
    fillet_feature* small = fillet_corners(5.0, {{0.0, 0.0}, {100.0, 0.0}});
    fillet_feature* large = fillet_corners(8.0, {{100.0, 50.0}});
    chamfer_feature* chamfer = nullptr;
    ASSERT_TRUE(api_qvl_create_chamfer_feature(part, 5.0, 5.0, &chamfer).ok());
    ASSERT_NE(chamfer->add_Corner(flange_test::reference_at(plate->get_FlatObject(), 0.0, 50.0)), nullptr);
    regenerate();

    const double chamfered = 5000.0 - 12.5;
    const double rounded = chamfered - 2.0 * rounded_corner_loss(5.0) - rounded_corner_loss(8.0);
    ASSERT_NEAR(plate_area(), rounded, 1e-6);
    ASSERT_NEAR(part_volume(), corner_test::thickness * rounded, 1e-5);
    history_manager* history = root->get_HistoryManager();
    history->clear_RedoList();
    const std::string before = model_test::save_text_undated(root);

    ASSERT_TRUE(part->on_context_menu_command(nullptr, services::ids::ID_SUPPRESS_ALL_FILLETS));
    EXPECT_TRUE(small->get_Suppressed());
    EXPECT_TRUE(large->get_Suppressed());
    EXPECT_FALSE(chamfer->get_Suppressed());
    EXPECT_FALSE(plate->get_Suppressed());
    EXPECT_NEAR(plate_area(), chamfered, 1e-6);
    EXPECT_NEAR(part_volume(), corner_test::thickness * chamfered, 1e-5);
    const std::string suppressed = model_test::save_text_undated(root);
    EXPECT_NE(suppressed, before);

    // The undo keeps the group on the redo list, which is saved too, so
    // the text is compared once redo has made the group undoable again and
    // once the last undo has let the redo list go.
    ASSERT_TRUE(history->undo_last_group());
    EXPECT_FALSE(small->get_Suppressed());
    EXPECT_FALSE(large->get_Suppressed());
    EXPECT_FALSE(chamfer->get_Suppressed());
    EXPECT_NEAR(plate_area(), rounded, 1e-6);
    EXPECT_NEAR(part_volume(), corner_test::thickness * rounded, 1e-5);

    ASSERT_TRUE(history->redo_last_group());
    EXPECT_TRUE(small->get_Suppressed());
    EXPECT_TRUE(large->get_Suppressed());
    EXPECT_FALSE(chamfer->get_Suppressed());
    EXPECT_NEAR(plate_area(), chamfered, 1e-6);
    EXPECT_TRUE(model_test::save_text_undated(root) == suppressed);

    ASSERT_TRUE(history->undo_last_group());
    history->clear_RedoList();
    EXPECT_NEAR(plate_area(), rounded, 1e-6);
    EXPECT_TRUE(model_test::save_text_undated(root) == before);
}

}  // namespace
