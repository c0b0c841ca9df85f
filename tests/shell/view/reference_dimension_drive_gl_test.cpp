// Under a real display (xvfb-run), with the mouse and the keyboard: a
// vertical reference dimension between the right corners of a sketched
// 100 x 60 plate, opened with "Edit dimension" from its line's menu, drives
// the plate's width. "Drive parameter >>", a click on the plate shows the
// sketch's dimensions, a click on the width's dimension (its line, or its
// text "60") links it; 70 typed as the wanted value and Solve make the flat
// 100 x 70 in its DXF, one Undo gives back 60. Wanted values of 0, below 0,
// or that the part cannot reach are refused with their reason, and the
// model saves as before. With the plate's right side a half circle, the
// width no longer moves the arc's end: a dimension from it is refused, one
// along the left side is driven.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QLineF>
#include <QRect>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "dimensions/entities/reference_dimension.h"
#include "dimensions/entities/reference_dimension_ids.h"
#include "dimensions/entities/reference_dimension_point.h"
#include "dimensions/systems/dimension_system3d_ver2.h"
#include "display/dimension_display_object.h"
#include "display/sketch_display_object_maker.h"
#include "export/dxf/dxf_export_driver.h"
#include "export/dxf/dxf_settings_holder.h"
#include "flat_export_readback.h"
#include "model/history/event_qvl.h"
#include "model/objects/part_regeneration.h"
#include "options/options_holder.h"
#include "platform/kernel/bb/api_block.h"
#include "model_test_support.h"
#include "platform/services/messages.h"
#include "platform/services/neighbour_slot.h"
#include "reference_dimension_window_gl.h"
#include "sketch/sketch_display_seam.h"
#include "text_differences.h"
#include "unique_temp_folder.h"

namespace reference_dimension_drive_gl {

using namespace dimensions;

// The extent of the flat's outline in its DXF: width along x, height along y.
struct FlatExtent {
    double width = 0.0;
    double height = 0.0;
    std::size_t contours = 0;
};

std::string whole_file(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

FlatExtent flat_extent_in_dxf(smpart* part)
{
    export_dxf::PartsPatternSource source({part});
    export_dxf::DxfSettingsHolder holder;
    holder.LoadSettings(false);
    const std::filesystem::path file = unique_temp_folder("refdim-drive") / "flat.dxf";
    holder.m_strOutputFileName = file.string();
    const services::Result written = export_dxf::ExportDxf(holder, source, false);
    EXPECT_TRUE(written.ok()) << written.message();
    const std::string text = whole_file(file);
    std::filesystem::remove_all(file.parent_path());
    std::vector<flat_readback::PlaneSegment> cut;
    for (const std::string& layer :
         std::set<std::string>{holder.settings.m_strContourLayer, holder.settings.m_strInnerContourLayer}) {
        const auto on_layer = flat_readback::dxf_segments_on_layer(text, layer);
        cut.insert(cut.end(), on_layer.begin(), on_layer.end());
    }
    FlatExtent extent;
    extent.contours = flat_readback::chain_contours(cut).size();
    double low_x = std::numeric_limits<double>::max(), low_y = low_x;
    double high_x = std::numeric_limits<double>::lowest(), high_y = high_x;
    for (const flat_readback::PlaneSegment& s : cut)
        for (const flat_readback::PlanePoint& p : {s.start, s.middle, s.end}) {
            low_x = std::min(low_x, p.x), high_x = std::max(high_x, p.x);
            low_y = std::min(low_y, p.y), high_y = std::max(high_y, p.y);
        }
    if (!cut.empty()) {
        extent.width = high_x - low_x;
        extent.height = high_y - low_y;
    }
    return extent;
}

class ReferenceDimensionDriveGl : public shell_test::ReferenceDimensionWindowGl {
protected:
    // The vertical dimension between the plate's right corners (100, 0) and
    // (100, 60), right of the plate.
    reference_dimension* place_right_side_dimension()
    {
        return place_dimension(on_screen(100, 5), on_screen(100, 55), on_screen(130, 30));
    }

    // The dimension placed, the tool ended, then "Edit dimension" from the
    // menu of a right click on its line.
    reference_dimension* open_right_side_dimension()
    {
        reference_dimension* made = place_right_side_dimension();
        if (made == nullptr)
            return nullptr;
        press_done();
        const shell_test::MenuChoice choice("Edit dimension");
        right_click(line_middle_of(made));
        EXPECT_TRUE(choice.found()) << "\"Edit dimension\" in the line's menu: " << choice.items();
        return choice.found() ? made : nullptr;
    }

    // The dimension of the sketch's line at that distance (60 the width,
    // 100 the length) in the 3D window, as the sketch shows it.
    IQVLDimension* sketch_dimension_shown(double distance) const
    {
        auto* sketches = dynamic_cast<display::SketchDisplayObjectMaker*>(NeighbourSlot<SketchDisplayObjects>::installed());
        if (sketches == nullptr)
            return nullptr;
        EntityDisplayObject* object =
            sketches->dimension_of(shell_test::width_line(root_, distance), construction_model_widget);
        if (object == nullptr || !object->get_Visible())
            return nullptr;
        return vm_query<IQVLDimension>(object).get();
    }

    enum class Where { line, text };

    // The reference dimension now drives the width line's distance, and the
    // dialog says the parameter is selected.
    void expect_driving(reference_dimension* made, ENTITY* width)
    {
        auto* system = dynamic_cast<dimension_system3d_ver2*>(made->get_ParametricDimension());
        ASSERT_NE(system, nullptr);
        EXPECT_EQ(system->get_DrivenEntity(), width);
        EXPECT_EQ(system->get_DrivenParameter(), shell_test::offset_distance);
        EXPECT_FALSE(tool()->dialog()->is_drive_parameter());
        EXPECT_EQ(control<QLabel>("prompt")->text().toStdString(), "Parameter selected");
    }

    // Drive parameter >>, a click on the plate, a click on the line or on
    // the drawn text of the sketch's dimension of that distance (60 the
    // width); the clicks as the mouse gives them to the window.
    void link_the_width(double distance = 60.0, Where where = Where::line)
    {
        click_control<QPushButton>("drive_parameter");
        ASSERT_TRUE(tool()->dialog()->is_drive_parameter());
        EXPECT_EQ(control<QLabel>("prompt")->text().toStdString(), "Select sketch");
        PlateWindowGl::click(on_screen(50, 30));
        EXPECT_EQ(control<QLabel>("prompt")->text().toStdString(), "Select dimension");
        std::string prompt;
        ASSERT_TRUE(tool()->GetPrompt({0, 0}, prompt));
        EXPECT_EQ(prompt, "Select sketch dimension");
        IQVLDimension* width = sketch_dimension_shown(distance);
        ASSERT_NE(width, nullptr) << "the sketch's dimensions show";
        // The dimensions beside the plate in sight.
        zoom_out_around_the_model();
        const DimensionShape& shape = width->get_Shape();
        if (where == Where::line) {
            PlateWindowGl::click(pixel_of(shape.t + (shape.u - shape.t) * 0.5));
            return;
        }
        // The sketch's dimension texts magenta, to be found on the picture.
        COptionsHolder::GetDesigner().m_rgbDimensionText = {1.0, 0.0, 1.0};
        const QRect text = drawn_text_box(shape.text_position, shell_test::is_magenta);
        ASSERT_FALSE(text.isEmpty()) << "the dimension's text is drawn";
        // Over the text, clear of the dimension's line and of the text's
        // anchor, where the pick reaches the dimension only through its text.
        ASSERT_GT(shell_test::pixels_to_segment(text.center(), pixel_of(shape.t), pixel_of(shape.u)), 8.0);
        ASSERT_GT(QLineF(text.center(), pixel_of(shape.text_position)).length(), 8.0);
        PlateWindowGl::click(text.center());
    }
};

TEST_F(ReferenceDimensionDriveGl, ThePlatesWidthPickedInTheWindowIsDrivenTo70AndOneUndoGivesBack60)
{
    reference_dimension* made = open_right_side_dimension();
    ASSERT_NE(made, nullptr);
    ASSERT_NEAR(std::fabs(made->compute_Value()), 60.0, 1e-6);
    ASSERT_EQ(view_->tool_manager().get_ActiveToolKind(), tool_reference_dimension);
    auto* wanted = control<QLineEdit>("wanted");
    auto* solve = control<QPushButton>("solve");
    ASSERT_NE(wanted, nullptr);
    ASSERT_NE(solve, nullptr);
    EXPECT_EQ(wanted->text().toStdString(), "60");
    EXPECT_FALSE(wanted->isEnabled()) << "nothing to drive yet";
    offset_line* width = shell_test::width_line(root_);
    ASSERT_NE(width, nullptr);
    const FlatExtent before = flat_extent_in_dxf(root_->get_FirstSMPart());
    EXPECT_NEAR(before.width, 100.0, 1e-6);
    EXPECT_NEAR(before.height, 60.0, 1e-6);
    const event_qvl* newest = root_->get_HistoryManager()->get_LastAddedUndoEvent();

    services::ScopedMessageRecorder messages;
    ASSERT_NO_FATAL_FAILURE(link_the_width());
    ASSERT_NO_FATAL_FAILURE(expect_driving(made, width));
    EXPECT_TRUE(wanted->isEnabled());
    EXPECT_TRUE(solve->isEnabled());

    // The document as a save left it: the drive marks it modified.
    view_->document().set_modified(false);
    type_into(wanted, "70");
    click_control<QPushButton>("solve");
    bool solved_ok = false;
    for (const services::RecordedMessage& box : messages->message_boxes())
        solved_ok = solved_ok || box.text == "Constraint Solved OK";
    EXPECT_TRUE(solved_ok);
    EXPECT_TRUE(view_->document().is_modified());
    EXPECT_TRUE(view_->windowTitle().endsWith("*"));
    EXPECT_NEAR(std::fabs(width->get_Distance()), 70.0, 1e-4);
    EXPECT_NEAR(std::fabs(made->compute_Value()), 70.0, 1e-4);
    press_done();
    const FlatExtent driven = flat_extent_in_dxf(root_->get_FirstSMPart());
    EXPECT_EQ(driven.contours, 1u);
    EXPECT_NEAR(driven.width, 100.0, 1e-4);
    EXPECT_NEAR(driven.height, 70.0, 1e-4);

    undo();
    EXPECT_NEAR(std::fabs(width->get_Distance()), 60.0, 1e-9);
    EXPECT_NEAR(std::fabs(made->compute_Value()), 60.0, 1e-6);
    EXPECT_EQ(root_->get_HistoryManager()->get_LastAddedUndoEvent(), newest) << "one undo step";
    const FlatExtent undone = flat_extent_in_dxf(root_->get_FirstSMPart());
    EXPECT_NEAR(undone.width, 100.0, 1e-6);
    EXPECT_NEAR(undone.height, 60.0, 1e-6);
    app_.ExitInstance();
}

// As a new user drives the width: the click that takes the sketch's
// dimension falls on its text "60", not on its line.
TEST_F(ReferenceDimensionDriveGl, ThePlatesWidthPickedByTheTextOfItsDimensionIsDrivenTo70)
{
    reference_dimension* made = open_right_side_dimension();
    ASSERT_NE(made, nullptr);
    offset_line* width = shell_test::width_line(root_);
    ASSERT_NE(width, nullptr);
    services::ScopedMessageRecorder messages;
    ASSERT_NO_FATAL_FAILURE(link_the_width(60.0, Where::text));
    ASSERT_NO_FATAL_FAILURE(expect_driving(made, width));
    auto* wanted = control<QLineEdit>("wanted");
    ASSERT_TRUE(wanted->isEnabled());

    type_into(wanted, "70");
    click_control<QPushButton>("solve");
    const auto& boxes = messages->message_boxes();
    EXPECT_TRUE(std::any_of(boxes.begin(), boxes.end(),
                            [](const services::RecordedMessage& box) { return box.text == "Constraint Solved OK"; }));
    EXPECT_NEAR(std::fabs(width->get_Distance()), 70.0, 1e-6);
    EXPECT_NEAR(std::fabs(made->compute_Value()), 70.0, 1e-6);
    app_.ExitInstance();
}

// What a Solve is refused with, the wanted text typed and the sketch
// dimension linked (60 the width, 100 the length, which the vertical
// dimension does not follow).
struct Refusal {
    const char* wanted;
    double linked;
    const char* reason;
};

TEST_F(ReferenceDimensionDriveGl, AWantedValueOfZeroBelowZeroOrOutOfReachIsRefusedAndTheModelSavesAsBefore)
{
    reference_dimension* made = open_right_side_dimension();
    ASSERT_NE(made, nullptr);
    services::ScopedMessageRecorder messages;
    auto* wanted = control<QLineEdit>("wanted");
    ASSERT_NE(wanted, nullptr);
    offset_line* width = shell_test::width_line(root_);
    ASSERT_NE(width, nullptr);
    const Refusal refusals[] = {
        {"0", 60.0, "Invalid wanted value."},
        {"-5", 60.0, "Invalid wanted value."},
        {"", 60.0, "No wanted value."},
        {"70", 100.0, "Can't control dimension..."},
    };
    for (const Refusal& refusal : refusals) {
        ASSERT_NO_FATAL_FAILURE(link_the_width(refusal.linked)) << refusal.wanted;
        ASSERT_TRUE(control<QPushButton>("solve")->isEnabled());
        const std::string saved_before = model_test::save_text_undated(root_);
        const event_qvl* newest = root_->get_HistoryManager()->get_LastAddedUndoEvent();
        const std::size_t boxes = messages->message_boxes().size();
        type_into(wanted, refusal.wanted);
        if (*refusal.wanted == '\0') {
            QKeyEvent erase(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
            QApplication::sendEvent(wanted, &erase);
            ASSERT_TRUE(wanted->text().isEmpty());
        }
        click_control<QPushButton>("solve");
        ASSERT_GT(messages->message_boxes().size(), boxes) << refusal.wanted;
        EXPECT_EQ(messages->message_boxes().back().text, refusal.reason) << refusal.wanted;
        EXPECT_NEAR(std::fabs(width->get_Distance()), 60.0, 1e-9) << refusal.wanted;
        EXPECT_NEAR(std::fabs(made->compute_Value()), 60.0, 1e-9) << refusal.wanted;
        EXPECT_EQ(root_->get_HistoryManager()->get_LastAddedUndoEvent(), newest) << refusal.wanted;
        const std::string saved_after = model_test::save_text_undated(root_);
        EXPECT_TRUE(saved_after == saved_before)
            << refusal.wanted << "\n" << test_support::differing_lines(saved_before, saved_after);
    }
    const FlatExtent flat = flat_extent_in_dxf(root_->get_FirstSMPart());
    EXPECT_NEAR(flat.width, 100.0, 1e-6);
    EXPECT_NEAR(flat.height, 60.0, 1e-6);
    app_.ExitInstance();
}

// A Solve on the plate whose right side is a half circle of radius 30: a
// vertical dimension between two corners (the points clicked lie just
// inside them along an edge), 60 at first, the wanted value typed, and
// what the width and the dimension are after it.
struct HalfCircleDrive {
    const char* measured;
    double first_x, first_y, second_x, second_y;
    const char* wanted;
    const char* message;
    double after;
};

// Turning a side into an arc lets the arc's two ends go of the lines they
// were snapped to: the width's line still moves the top-left corner
// (0, 60), but no longer the arc's end (100, 60). Measured from the arc's
// end, the dimension keeps 60 whatever the width: each of Solve's steps
// moves the width and none moves the dimension, so every wanted value (59
// as 70) is refused and the model saves as before. Measured along the left
// side, whose corners follow the width, 59 is reached.
TEST_F(ReferenceDimensionDriveGl, WithAHalfCircleSideTheWidthDrivesADimensionOnlyBetweenCornersThatFollowIt)
{
    ASSERT_NO_FATAL_FAILURE(round_plate_sides({1}));
    sketch_feature* sketch = plate_sketch();
    ASSERT_NE(sketch, nullptr);
    EXPECT_TRUE(sketch->is_VertexAttached(0));
    EXPECT_FALSE(sketch->is_VertexAttached(1)) << "the arc's start let go";
    EXPECT_FALSE(sketch->is_VertexAttached(2)) << "the arc's end let go";
    EXPECT_TRUE(sketch->is_VertexAttached(3));
    offset_line* width = shell_test::width_line(root_);
    ASSERT_NE(width, nullptr);
    const HalfCircleDrive drives[] = {
        {"from the arc's end (100, 60) to (0, 0)", 95, 60, 5, 0, "59", "Can't control dimension...", 60.0},
        {"from the arc's end (100, 60) to (0, 0)", 95, 60, 5, 0, "70", "Can't control dimension...", 60.0},
        {"along the left side, (0, 60) to (0, 0)", 0, 55, 0, 5, "59", "Constraint Solved OK", 59.0},
    };
    for (const HalfCircleDrive& drive : drives) {
        SCOPED_TRACE(std::string(drive.measured) + ", " + drive.wanted + " wanted");
        reference_dimension* made = place_dimension(on_screen(drive.first_x, drive.first_y),
                                                    on_screen(drive.second_x, drive.second_y), on_screen(-30, 30));
        ASSERT_NE(made, nullptr);
        ASSERT_NEAR(std::fabs(made->compute_Value()), 60.0, 1e-6);
        press_done();
        {
            const shell_test::MenuChoice choice("Edit dimension");
            right_click(line_middle_of(made));
            ASSERT_TRUE(choice.found()) << choice.items();
        }
        services::ScopedMessageRecorder messages;
        ASSERT_NO_FATAL_FAILURE(link_the_width());
        const std::string saved_before = model_test::save_text_undated(root_);
        const event_qvl* newest = root_->get_HistoryManager()->get_LastAddedUndoEvent();
        const std::size_t boxes = messages->message_boxes().size();
        type_into(control<QLineEdit>("wanted"), drive.wanted);
        click_control<QPushButton>("solve");
        ASSERT_GT(messages->message_boxes().size(), boxes);
        EXPECT_EQ(messages->message_boxes()[boxes].text, drive.message);
        EXPECT_NEAR(std::fabs(width->get_Distance()), drive.after, 1e-6);
        EXPECT_NEAR(std::fabs(made->compute_Value()), drive.after, 1e-6);
        if (drive.after == 60.0) {
            EXPECT_EQ(root_->get_HistoryManager()->get_LastAddedUndoEvent(), newest);
            const std::string saved_after = model_test::save_text_undated(root_);
            EXPECT_TRUE(saved_after == saved_before) << test_support::differing_lines(saved_before, saved_after);
        } else {
            // The corner the width moves is where the dimension measures.
            EXPECT_NEAR(sketch->get_VertexPosition(3).y(), 59.0, 1e-6);
            EXPECT_NEAR(sketch->get_VertexPosition(2).y(), 60.0, 1e-9) << "the arc's end stays";
        }
        press_done();
    }
    app_.ExitInstance();
}

}  // namespace reference_dimension_drive_gl
