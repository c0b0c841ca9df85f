// The dimension display objects of flange bends and reliefs: which ones the
// current mode places in the flat-pattern and the 3D views, and where;
// "Show All" brings back hidden ones; switching the display objects off
// takes every one away; without the Dimensions subsystem nothing is drawn.

#include "features/relief_feature.h"
#include "model/framework/context_menu.h"
#include "flange_bend_test_support.h"
#include "model/neighbours/dimensions_neighbour.h"
#include "model/neighbours/panels_neighbour.h"
#include "model/neighbours/shell_neighbour.h"
#include "model_test_support.h"
#include "platform/services/neighbour_slot.h"

#include <map>
#include <string>
#include <vector>
#include <utility>

namespace {

// Remembers what was last drawn of each dimension.
class DrawnDimensions : public DimensionsNeighbour {
public:
    bool show_feature_dimension(ENTITY*, const FeatureDimension& d, bool visible) override
    {
        visible_[{d.view_type, d.parameter}] = visible;
        return true;
    }
    int visible_count() const
    {
        int count = 0;
        for (const auto& [key, on] : visible_)
            count += on ? 1 : 0;
        return count;
    }
    bool visible(int view_type, int parameter) const
    {
        const auto found = visible_.find({view_type, parameter});
        return found != visible_.end() && found->second;
    }
    std::size_t published() const { return visible_.size(); }

private:
    std::map<std::pair<int, int>, bool> visible_;
};

class QuietShell : public ShellNeighbour {
public:
    bool highlight_entities(const ENTITY_LIST&, bool) override { return true; }
};

void expect_point(const SPAposition& got, const SPAposition& wanted)
{
    EXPECT_NEAR((got - wanted).len(), 0.0, 1e-9) << got.x() << " " << got.y() << " " << got.z() << " wanted "
                                                 << wanted.x() << " " << wanted.y() << " " << wanted.z();
}

class FeatureDimensions : public ::testing::Test {
protected:
    void SetUp() override
    {
        register_feature_classes();
        ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
        active = std::make_unique<model_test::active_root>(root);
        ASSERT_TRUE(api_qvl_create_smpart(root, &part, 2.0, 3.0, "").ok());
    }

    objects_test::constant_k_factor k_half{50};
    smpart_manager* root = nullptr;
    smpart* part = nullptr;
    std::unique_ptr<model_test::active_root> active;
    QuietShell shell;
    ScopedNeighbour<ShellNeighbour> shell_installed{&shell};
};

struct ModeCase {
    int command;
    bool distance1, distance2, width, width_reversed;
};

class FlangeDimensionModes : public FeatureDimensions, public ::testing::WithParamInterface<ModeCase> {};

// The edge runs from S = (100, 60) to E = (0, 60); distances 10 and 10 put
// c0 at x = 90 and c3 at x = 10. The 3D row stands on the plate's top face.
TEST_P(FlangeDimensionModes, TheModePlacesItsDimensionsInBothViews)
{
    const ModeCase c = GetParam();
    DrawnDimensions drawn;
    ScopedNeighbour<DimensionsNeighbour> installed(&drawn);
    const flange_test::FlangedPlate made =
        flange_test::make_flanged_plate(part, 3.0, 20.0, {flange_placement::two_distances, 10.0, 10.0, 80.0, 0.0, 0.0});
    ASSERT_NE(made.bend, nullptr);
    made.bend->set_ShowDisplayObjects(true);
    ASSERT_TRUE(made.bend->on_context_menu_command(nullptr, c.command));
    const FeatureDimensionRows& rows = made.bend->get_DimensionRows();
    const double offset = feature_dimension_offset();
    EXPECT_DOUBLE_EQ(offset, 12.0 + 1.25);
    for (int view : {FeatureDimensionRows::flat_pattern_view, FeatureDimensionRows::model_view}) {
        SCOPED_TRACE(view);
        const double z = view == FeatureDimensionRows::model_view ? 2.0 : 0.0;
        const FeatureDimension* d1 = rows.find(view, flange_placement::distance1_id);
        const FeatureDimension* d2 = rows.find(view, flange_placement::distance2_id);
        const FeatureDimension* w = rows.find(view, flange_placement::width_id);
        ASSERT_TRUE(d1 && d2 && w);
        EXPECT_EQ(d1->placed, c.distance1);
        EXPECT_EQ(d2->placed, c.distance2);
        EXPECT_EQ(w->placed, c.width);
        EXPECT_FALSE(rows.find(view, flange_placement::relief1_id)->placed);
        EXPECT_FALSE(rows.find(view, flange_placement::relief2_id)->placed);
        EXPECT_EQ(drawn.visible(view, flange_placement::width_id), c.width);
        if (c.distance1) {
            expect_point(d1->from, SPAposition(100, 60, z));
            expect_point(d1->to, SPAposition(made.bend->get_Corners()[0].x(), 60, z));
        }
        if (c.distance2)
            expect_point(d2->from, SPAposition(0, 60, z));
        if (c.width) {
            EXPECT_NEAR((w->to - w->from).len(), made.bend->get_Dimensions().width, 1e-9);
            // Off the edge on the bend's side, against it in "Width & Distance".
            EXPECT_NEAR(w->offset_direction.y(), c.width_reversed ? -1.0 : 1.0, 1e-12);
            EXPECT_DOUBLE_EQ(w->offset, offset);
        }
    }
    EXPECT_EQ(drawn.published(), 10u);
    EXPECT_EQ(drawn.visible_count(), rows.placed_count());

    // Off: every one taken away.
    made.bend->set_ShowDisplayObjects(false);
    EXPECT_EQ(drawn.visible_count(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, FlangeDimensionModes,
    ::testing::Values(ModeCase{flange_bend_feature::cmd_two_distances, true, true, false, false},
                      ModeCase{flange_bend_feature::cmd_distance_and_width, true, false, true, false},
                      ModeCase{flange_bend_feature::cmd_width, false, false, true, false},
                      ModeCase{flange_bend_feature::cmd_width_and_distance, false, true, true, true}));

// A hidden dimension stays away through regenerations until "Show All".
TEST_F(FeatureDimensions, ShowAllBringsBackAHiddenFlangeDimension)
{
    DrawnDimensions drawn;
    ScopedNeighbour<DimensionsNeighbour> installed(&drawn);
    const flange_test::FlangedPlate made =
        flange_test::make_flanged_plate(part, 3.0, 20.0, {flange_placement::two_distances, 10.0, 10.0, 80.0, 0.0, 0.0});
    made.bend->set_ShowDisplayObjects(true);
    EXPECT_EQ(drawn.visible_count(), 4);  // two distances in two views
    made.bend->hide_Dimension(FeatureDimensionRows::model_view, flange_placement::distance1_id);
    ASSERT_FALSE(regenerate_part(part).status.is_error());
    EXPECT_EQ(drawn.visible_count(), 3);
    EXPECT_FALSE(drawn.visible(FeatureDimensionRows::model_view, flange_placement::distance1_id));
    EXPECT_TRUE(made.bend->on_context_menu_command(nullptr, flange_bend_feature::cmd_show_all));
    EXPECT_EQ(drawn.visible_count(), 4);
    // Suppressed, the feature shows none.
    made.bend->set_Suppressed(true);
    EXPECT_EQ(drawn.visible_count(), 0);
}

// Without the Dimensions subsystem the dimensions are placed and nothing
// is drawn: the rows answer that not every one was taken.
TEST_F(FeatureDimensions, WithoutTheDimensionsSubsystemNothingIsDrawn)
{
    const flange_test::FlangedPlate made =
        flange_test::make_flanged_plate(part, 3.0, 20.0, {flange_placement::two_distances, 10.0, 10.0, 80.0, 0.0, 0.0});
    made.bend->set_ShowDisplayObjects(true);
    EXPECT_EQ(made.bend->get_DimensionRows().placed_count(), 4);
    EXPECT_FALSE(made.bend->get_DimensionRows().publish(made.bend));
}

// The relief on the 100 edge (distance 1 20, width 40, Inside, straight
// ends; D = r = 3, g = E = t = 2) in "Distance & Width": width Q5 -> Q4,
// distance 1 P1 -> Q5, the extra depth at the start slot from its bottom
// (80, 55) up to the relief's bottom; no depth while aligned Inside.
TEST_F(FeatureDimensions, TheReliefPlacesWidthDistanceAndExtraDepth)
{
    DrawnDimensions drawn;
    ScopedNeighbour<DimensionsNeighbour> installed(&drawn);
    flat_feature* plate = flange_test::make_plate(part);
    flat_object* flat = plate->get_FlatObject();
    relief_feature* relief = nullptr;
    ASSERT_TRUE(api_qvl_create_relief_feature(part, &relief).ok());
    double taken = 0.0;
    relief->set_DoubleParameter(relief_profile::distance1_id, 20.0, taken, 0);
    relief->set_DoubleParameter(relief_profile::width_id, 40.0, taken, 0);
    VERTEX_REFERENCE a, b;
    ASSERT_TRUE(relief
                    ->create_ReliefObject(flat, nullptr, flange_test::reference_at(flat, 100, 60),
                                          flange_test::reference_at(flat, 0, 60), a, b)
                    .ok());
    relief->set_ShowDisplayObjects(true);
    const FeatureDimensionRows& rows = relief->get_DimensionRows();
    const int flat_view = FeatureDimensionRows::flat_pattern_view;
    const FeatureDimension* width = rows.find(flat_view, relief_profile::width_id);
    const FeatureDimension* d1 = rows.find(flat_view, relief_profile::distance1_id);
    const FeatureDimension* extra = rows.find(flat_view, relief_profile::extra_depth_id);
    ASSERT_TRUE(width && d1 && extra);
    ASSERT_TRUE(width->placed && d1->placed && extra->placed);
    expect_point(width->from, SPAposition(80, 57, 0));
    expect_point(width->to, SPAposition(40, 57, 0));
    EXPECT_DOUBLE_EQ(width->offset, feature_dimension_offset() + 3.0);
    expect_point(d1->from, SPAposition(100, 60, 0));
    expect_point(d1->to, SPAposition(80, 57, 0));
    expect_point(extra->from, SPAposition(80, 55, 0));
    expect_point(extra->to, SPAposition(80, 57, 0));
    EXPECT_FALSE(rows.find(flat_view, relief_profile::depth_id)->placed);
    EXPECT_FALSE(rows.find(flat_view, relief_profile::distance2_id)->placed);
    EXPECT_FALSE(rows.find(flat_view, relief_profile::gap_id)->placed);
    // The 3D row: the same points on the plate's top face.
    expect_point(rows.find(FeatureDimensionRows::model_view, relief_profile::width_id)->from, SPAposition(80, 57, 2));
    EXPECT_EQ(drawn.visible_count(), 6);

    relief->hide_Dimension(flat_view, relief_profile::width_id);
    relief->update_display();
    EXPECT_EQ(drawn.visible_count(), 5);
    EXPECT_TRUE(relief->on_context_menu_command(nullptr, relief_feature::cmd_show_all));
    EXPECT_EQ(drawn.visible_count(), 6);
    relief->set_ShowDisplayObjects(false);
    EXPECT_EQ(drawn.visible_count(), 0);
}

// The panels the features ask for: (panel, feature, shown).
class PanelCalls : public PanelsNeighbour {
public:
    bool show_feature_panel(int panel, ENTITY* feature) override
    {
        calls.push_back({panel, feature, true});
        return true;
    }
    void set_panel_feature(int panel, ENTITY* feature) override { calls.push_back({panel, feature, false}); }
    struct call {
        int panel;
        ENTITY* feature;
        bool shown;
    };
    std::vector<call> calls;
};

// Selecting a flange bend's dimension edits it in the Bend panel (5), a
// relief's in the Relief panel (4); a suppressed feature is not edited; an
// erased flange bend leaves the Bend panel and comes back with undo's
// attach. Each dimension shows its parameter's name.
TEST_F(FeatureDimensions, SelectionEditsInThePanelAndDimensionsNameTheirParameter)
{
    PanelCalls panels;
    ScopedNeighbour<PanelsNeighbour> installed(&panels);
    const flange_test::FlangedPlate made = flange_test::make_flanged_plate(part, 3.0, 20.0);
    EXPECT_FALSE(made.bend->on_display_object_select(nullptr, nullptr));
    ASSERT_EQ(panels.calls.size(), 1u);
    EXPECT_EQ(panels.calls[0].panel, 5);
    EXPECT_EQ(panels.calls[0].feature, made.bend);
    EXPECT_TRUE(panels.calls[0].shown);
    EXPECT_TRUE(made.bend->on_widget_drag(nullptr, nullptr));

    made.bend->set_Suppressed(true);
    EXPECT_FALSE(made.bend->edit(1));
    EXPECT_EQ(panels.calls.size(), 1u);
    made.bend->set_Suppressed(false);

    made.bend->detach();
    ASSERT_EQ(panels.calls.size(), 2u);
    EXPECT_EQ(panels.calls[1].feature, nullptr);
    EXPECT_FALSE(panels.calls[1].shown);
    made.bend->attach(made.plate, 0);
    ASSERT_EQ(panels.calls.size(), 3u);
    EXPECT_EQ(panels.calls[2].feature, made.bend);

    relief_feature* relief = nullptr;
    ASSERT_TRUE(api_qvl_create_relief_feature(part, &relief).ok());
    EXPECT_TRUE(relief->edit(1));
    EXPECT_EQ(panels.calls.back().panel, 4);
    EXPECT_EQ(panels.calls.back().feature, relief);

    const std::pair<int, const char*> bend_texts[] = {
        {45, "Distance 1"}, {46, "Distance 2"}, {47, "Width"}, {48, "Relief 1"}, {49, "Relief 2"}};
    std::string text;
    for (const auto& [id, wanted] : bend_texts) {
        EXPECT_TRUE(flange_bend_feature::get_DimensionText(id, text)) << id;
        EXPECT_EQ(text, wanted);
    }
    EXPECT_FALSE(flange_bend_feature::get_DimensionText(4, text));
    const std::pair<int, const char*> relief_texts[] = {{39, "Distance 1"}, {40, "Distance 2"}, {41, "Width"},
                                                        {42, "Gap"},        {43, "Depth"},      {44, "Extra Depth"}};
    for (const auto& [id, wanted] : relief_texts) {
        EXPECT_TRUE(relief_feature::get_DimensionText(id, text)) << id;
        EXPECT_EQ(text, wanted);
    }
    EXPECT_FALSE(relief_feature::get_DimensionText(45, text));
}

// The menu as lines "popup/text [command]", a checked item marked "*".
std::vector<std::string> lines_of(const context_menu& menu, const std::string& popup = {})
{
    std::vector<std::string> lines;
    for (const context_menu::item& i : menu.items()) {
        if (i.popup) {
            const std::vector<std::string> inner = lines_of(*i.popup, popup + i.text + "/");
            lines.insert(lines.end(), inner.begin(), inner.end());
            continue;
        }
        lines.push_back(popup + i.text + " [" + std::to_string(i.command) + "]" + (i.checked ? "*" : ""));
    }
    return lines;
}

// The menus the features fill: their own items and popups with the current
// choices checked, then the "Feature" popup, whose suppress item depends on
// the feature's place and state.
TEST_F(FeatureDimensions, TheFeaturesFillTheirMenusWithPopupsAndTheFeaturePopup)
{
    const flange_test::FlangedPlate made = flange_test::make_flanged_plate(part, 3.0, 20.0);
    made.bend->set_ShowDisplayObjects(true);
    context_menu bend_menu;
    ASSERT_TRUE(made.bend->append_context_menu(nullptr, &bend_menu, 0));
    // The bend is the part's second feature: it cannot be suppressed.
    EXPECT_EQ(lines_of(bend_menu), (std::vector<std::string>{
                                       "Edit Dimension [32962]",
                                       "Dimension/Distance & Width [32989]",
                                       "Dimension/Width [32988]",
                                       "Dimension/Width & Distance [32990]",
                                       "Dimension/Two Distances [32987]*",
                                       "Feature/Display objects [33012]*",
                                       "Feature/Show All [33013]",
                                       "Feature/Edit... [32974]",
                                       "Feature/Delete Feature... [32828]",
                                   }));
    // A menu that holds "Edit Dimension" already gets no second one.
    context_menu holding;
    holding.append(32962, "Edit Dimension");
    ASSERT_TRUE(made.bend->append_context_menu(nullptr, &holding, 0));
    EXPECT_EQ(lines_of(holding).size(), 9u);
    EXPECT_TRUE(holding.contains(32987));

    // The third feature may be suppressed, and once suppressed it offers
    // the way back instead; its display objects are off.
    made.flange->set_ShowDisplayObjects(false);
    const std::vector<std::string> third_feature{"Feature/Display objects [33012]", "Feature/Show All [33013]",
                                                 "Feature/Edit... [32974]", "Feature/Suppress Feature [32969]",
                                                 "Feature/Delete Feature... [32828]"};
    context_menu flange_menu;
    ASSERT_TRUE(made.flange->append_context_menu(nullptr, &flange_menu, 0));
    EXPECT_EQ(lines_of(flange_menu), third_feature);
    made.flange->set_Suppressed(true);
    context_menu suppressed_menu;
    ASSERT_TRUE(made.flange->append_context_menu(nullptr, &suppressed_menu, 0));
    std::vector<std::string> suppressed = third_feature;
    suppressed[3] = "Feature/Un-Suppress Feature [32995]";
    EXPECT_EQ(lines_of(suppressed_menu), suppressed);

    // A relief that cuts nothing yet: its align is set as its menu sets it,
    // but without the rebuild, which such a relief cannot pass (its menu's
    // change would be taken back).
    relief_feature* relief = nullptr;
    ASSERT_TRUE(api_qvl_create_relief_feature(part, &relief).ok());
    relief->set_ShowDisplayObjects(false);
    int taken = 0;
    ASSERT_TRUE(relief->set_IntegerParameter(52, relief_profile::outside, taken, 0));
    context_menu relief_menu;
    ASSERT_TRUE(relief->append_context_menu(nullptr, &relief_menu, 0));
    EXPECT_EQ(lines_of(relief_menu), (std::vector<std::string>{
                                         "Align/Align Inside [32984]",
                                         "Align/Align Outside [32985]*",
                                         "Align/Distance [32986]",
                                         "Dimension/Two Distances [32987]",
                                         "Dimension/Width [32988]",
                                         "Dimension/Distance & Width [32989]*",
                                         "Dimension/Width & Distance [32990]",
                                         "Feature/Display objects [33012]",
                                         "Feature/Show All [33013]",
                                         "Feature/Edit... [32974]",
                                         "Feature/Suppress Feature [32969]",
                                         "Feature/Delete Feature... [32828]",
                                     }));
}

// The context menus as data: the flange bend's "Edit Dimension" and its
// "Dimension" popup, the relief's "Align" and "Dimension" popups, the
// current choices checked.
TEST_F(FeatureDimensions, TheMenusOfferTheModesWithTheCurrentOneChecked)
{
    const flange_test::FlangedPlate made = flange_test::make_flanged_plate(part, 3.0, 20.0);
    const std::vector<FeatureMenuItem> bend = made.bend->get_MenuItems();
    ASSERT_EQ(bend.size(), 5u);
    EXPECT_EQ(bend[0].text, "Edit Dimension");
    EXPECT_TRUE(bend[0].popup.empty());
    const char* bend_texts[] = {"Distance & Width", "Width", "Width & Distance", "Two Distances"};
    for (std::size_t i = 1; i < bend.size(); ++i) {
        EXPECT_EQ(bend[i].text, bend_texts[i - 1]);
        EXPECT_EQ(bend[i].popup, "Dimension");
        EXPECT_EQ(bend[i].checked, i == 4) << i;  // two distances
    }

    relief_feature* relief = nullptr;
    ASSERT_TRUE(api_qvl_create_relief_feature(part, &relief).ok());
    const std::vector<FeatureMenuItem> items = relief->get_MenuItems();
    ASSERT_EQ(items.size(), 7u);
    const char* relief_texts[] = {"Align Inside", "Align Outside",    "Distance",        "Two Distances",
                                  "Width",        "Distance & Width", "Width & Distance"};
    const bool checked[] = {true, false, false, false, false, true, false};  // Inside, "Distance & Width"
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].text, relief_texts[i]) << i;
        EXPECT_EQ(items[i].popup, i < 3 ? "Align" : "Dimension") << i;
        EXPECT_EQ(items[i].checked, checked[i]) << i;
        EXPECT_EQ(items[i].command, i < 3 ? 32984 + int(i) : 32987 + int(i) - 3);
    }
}

}  // namespace

namespace {

// A value a view shows twice (copy 1 of a row) is one dimension to the
// user: hiding or deriving it reaches both rows, and only in its view type.
TEST(FeatureDimensionRowCopies, HideAndDerivedReachEveryCopyOfTheRow)
{
    constexpr ParameterId size_x = static_cast<ParameterId>(21);
    constexpr ParameterId size_y = static_cast<ParameterId>(22);
    FeatureDimensionRows rows({size_x, size_y});
    rows.add_copy(FeatureDimensionRows::model_view, size_x, 1);
    rows.add_copy(FeatureDimensionRows::model_view, size_y, 1);
    rows.set_hidden(FeatureDimensionRows::model_view, size_x, true);
    rows.set_derived(FeatureDimensionRows::model_view, size_y, true);
    const auto row = [&](int view_type, ParameterId parameter, int copy) {
        const FeatureDimension* d = rows.find(view_type, parameter, copy);
        EXPECT_NE(d, nullptr);
        return d != nullptr ? *d : FeatureDimension{};
    };
    EXPECT_TRUE(row(FeatureDimensionRows::model_view, size_x, 0).hidden);
    EXPECT_TRUE(row(FeatureDimensionRows::model_view, size_x, 1).hidden);
    EXPECT_FALSE(row(FeatureDimensionRows::flat_pattern_view, size_x, 0).hidden);
    EXPECT_FALSE(row(FeatureDimensionRows::model_view, size_y, 1).hidden);
    EXPECT_TRUE(row(FeatureDimensionRows::model_view, size_y, 0).derived);
    EXPECT_TRUE(row(FeatureDimensionRows::model_view, size_y, 1).derived);
    EXPECT_FALSE(row(FeatureDimensionRows::flat_pattern_view, size_y, 0).derived);
    EXPECT_FALSE(row(FeatureDimensionRows::model_view, size_x, 1).derived);
    rows.show_all();
    EXPECT_FALSE(row(FeatureDimensionRows::model_view, size_x, 1).hidden);
}

}  // namespace
