// The dialog of the pipe through reference points offscreen: the grid it
// shows for the stored values, the apply button of the number of points,
// and OK's refusals and build.

#include "dialogs/pipes/reference_points_pipe_dialog.h"
#include "dialogs/pipes/pipe_parameter_dialog.h"
#include "dialogs/pipes/pipe_picture_layout.h"
#include "qt_test_application.h"

#include "platform/kernel/math/spa_position.h"
#include "platform/services/messages.h"
#include "platform/services/settings_profile.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include <vector>

namespace pipe_dialogs {
namespace {

// Works the dialog through its widgets and compares what reaches the message recorder, the
// recording builder and the profile. Grid row 0 is the header, so point n stands in row n + 1,
// with its index, its reference and X, Y, Z in columns 0 to 4. In the rows handed to the builder
// the order is turned round: coordinates[axis][point]. On OK a typed count is applied and the
// input checked before the builder is called, and values are stored only after it succeeds. A
// record holds the points by value, so it can be examined after the call has returned.
struct RecordedBuild {
    pipes::ReferencePointRows points;
    double diameter;
    double thickness;
    int measure;
};

// Stands in for the real builder and returns whatever answer is set. A call is recorded before the
// answer is given, so a build that reports failure leaves a record as well.
class RecordingReferencePointsBuilder final : public ReferencePointsPipeBuilder {
public:
    bool answer = true;
    std::vector<RecordedBuild> builds;
    bool build(const pipes::ReferencePointRows& points, double diameter, double thickness, int measure) override
    {
        builds.push_back({points, diameter, thickness, measure});
        return answer;
    }
};

// The recorder and the builder live as long as the test, and their records pile up over several
// dialogs. Loops over cases therefore clear them where the next case would otherwise see old
// entries.
class ReferencePointsPipeDialogTest : public ::testing::Test, public TestApplication {
protected:
    QString cell(ReferencePointsPipeDialog& dialog, int row, int column)
    {
        const QTableWidgetItem* item = dialog.grid()->item(row, column);
        return item != nullptr ? item->text() : QString("<none>");
    }
    // Comparing the whole list of texts checks number, order and wording of the messages at once.
    std::vector<std::string> message_texts()
    {
        std::vector<std::string> texts;
        for (const auto& m : messages_->message_boxes())
            texts.push_back(m.text);
        return texts;
    }
    services::ScopedTestProfile profile_;
    services::ScopedMessageRecorder messages_;
    RecordingReferencePointsBuilder builder_;
};

TEST_F(ReferencePointsPipeDialogTest, AFreshProfileShowsTheThreePointPolylineInTheGrid)
{
    ReferencePointsPipeDialog dialog(PipeUnits::millimetres, builder_);
    QTableWidget* grid = dialog.grid();
    // Three points and the header row.
    ASSERT_EQ(grid->rowCount(), 4);
    ASSERT_EQ(grid->columnCount(), 5);
    const char* const expected[4][5] = {{"", "RefP", "X", "Y", "Z"},
                                        {"0", "0", "0.000", "0.000", "0.000"},
                                        {"1", "0", "200.000", "200.000", "0.000"},
                                        {"2", "1", "200.000", "500.000", "0.000"}};
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 5; ++column)
            EXPECT_EQ(cell(dialog, row, column), expected[row][column]) << row << " " << column;
    // X, Y and Z are offsets from the point named under RefP. Point 2 refers to point 1, so it
    // lies at (200, 200, 0) + (200, 500, 0) = (400, 700, 0).
    const std::vector<SPAposition> polyline = pipes::absolute_reference_points(dialog.values().points);
    ASSERT_EQ(polyline.size(), 3u);
    const double absolute[3][3] = {{0, 0, 0}, {200, 200, 0}, {400, 700, 0}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(polyline[i].x(), absolute[i][0]);
        EXPECT_EQ(polyline[i].y(), absolute[i][1]);
        EXPECT_EQ(polyline[i].z(), absolute[i][2]);
    }
    EXPECT_EQ(dialog.thickness_field()->text(), "2");
    EXPECT_EQ(dialog.diameter_field()->text(), "100");
    EXPECT_EQ(dialog.count_field()->text(), "3");
    EXPECT_TRUE(dialog.measure_button(0)->isChecked());
    // The header row, the index column and the first point stay as they are.
    EXPECT_FALSE(grid->item(0, 2)->flags() & Qt::ItemIsEditable);
    // Row 2 is point 1: its index is fixed, while its X two lines below can be edited.
    EXPECT_FALSE(grid->item(2, 0)->flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(grid->item(1, 2)->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(grid->item(2, 2)->flags() & Qt::ItemIsEditable);
    // Header row, index column and value cells each have their own fill; the palette's base colour
    // is the grid's background outside the cells.
    EXPECT_EQ(grid->item(0, 1)->background().color(), QColor(255, 183, 193));
    EXPECT_EQ(grid->item(3, 0)->background().color(), QColor(173, 216, 230));
    EXPECT_EQ(grid->item(3, 3)->background().color(), QColor(255, 255, 224));
    EXPECT_EQ(grid->palette().color(QPalette::Base), QColor(214, 211, 206));

    // Thickness and diameter have inch defaults of their own, while the number of points stays at
    // three.
    ReferencePointsPipeDialog inches(PipeUnits::inches, builder_);
    EXPECT_EQ(inches.thickness_field()->text(), "0.06");
    EXPECT_EQ(inches.diameter_field()->text(), "15");
    EXPECT_EQ(inches.grid()->rowCount(), 4);
}

TEST_F(ReferencePointsPipeDialogTest, TheGridShowsThePrecisionOfTheOptionsClampedToWhatHasAFormat)
{
    struct Case {
        int stored;
        const char* shown;
    };
    // Precisions from 0 to 8 are used as stored; 12 is cut to 8 and -3 raised to 0.
    for (const Case c : {Case{2, "200.00"}, Case{0, "200"}, Case{8, "200.00000000"}, Case{12, "200.00000000"},
                         Case{-3, "200"}}) {
        SCOPED_TRACE(c.stored);
        // Must be stored before the dialog is constructed, since the cell is read straight after
        // that.
        services::SettingsProfile::current().set_int("OptionsGeneral", "m_intLengthPrecision", c.stored);
        ReferencePointsPipeDialog dialog(PipeUnits::millimetres, builder_);
        // Row 2, column 2 is the X of point 1, 200 by default.
        EXPECT_EQ(cell(dialog, 2, 2), c.shown);
    }
}

TEST_F(ReferencePointsPipeDialogTest, TheApplyButtonRefusesTooFewAndTooManyPointsAndKeepsTheRows)
{
    // One dialog serves all the cases, so a refused count must leave the grid fit for the next
    // attempt.
    ReferencePointsPipeDialog dialog(PipeUnits::millimetres, builder_);
    struct Case {
        const char* count;
        const char* message;  // none for nothing shown
    };
    // 1 and 51 lie just outside the accepted range of 2 to 50. A 0 is refused as well, but without
    // a message.
    for (const Case c : {Case{"1", "Too few points"}, Case{"51", "At most 50 points"}, Case{"0", nullptr}}) {
        SCOPED_TRACE(c.count);
        messages_->clear();
        dialog.count_field()->setText(c.count);
        dialog.apply_count_button()->click();
        EXPECT_EQ(dialog.grid()->rowCount(), 4);
        if (c.message != nullptr)
            EXPECT_EQ(message_texts(), std::vector<std::string>{c.message});
        else
            EXPECT_TRUE(message_texts().empty());
    }
    messages_->clear();
    // Five points need six rows. Points 3 and 4 are new, with reference 0 and offsets 0, so they
    // coincide with point 0 until edited.
    dialog.count_field()->setText("5");
    dialog.apply_count_button()->click();
    EXPECT_TRUE(message_texts().empty());
    ASSERT_EQ(dialog.grid()->rowCount(), 6);
    EXPECT_EQ(cell(dialog, 5, 0), "4");
    EXPECT_EQ(cell(dialog, 5, 1), "0");
    EXPECT_EQ(cell(dialog, 5, 2), "0.000");
    // The Y of point 2 is still there: growing the grid adds rows and does not refill the old
    // ones.
    EXPECT_EQ(cell(dialog, 3, 3), "500.000");
}

TEST_F(ReferencePointsPipeDialogTest, OkRefusesCountsAndReferencesTheArraysCannotHoldWithoutBuilding)
{
    struct Case {
        const char* count;
        int row;  // grid row whose reference is typed, 0 for none
        const char* reference;
        const char* message;
    };
    // References are point numbers from 0 to count - 1. Row 3 is point 2 and row 2 is point 1;
    // with three points, -1 and 3 are the nearest numbers outside the range.
    const Case cases[] = {
        {"51", 0, "", "At most 50 points"},
        {"1", 0, "", "Too few points"},
        {"3", 3, "-1", "Point 2 refers to point -1, which is not one of the points 0 to 2"},
        {"3", 2, "3", "Point 1 refers to point 3, which is not one of the points 0 to 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        messages_->clear();
        // A new dialog for each case starts from the default grid, so a reference typed in one
        // case does not leak into the next.
        ReferencePointsPipeDialog dialog(PipeUnits::millimetres, builder_);
        dialog.count_field()->setText(c.count);
        if (c.row != 0)
            dialog.grid()->item(c.row, 1)->setText(c.reference);
        dialog.accept();
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        // The builder is not cleared in this loop, so this holds for the case at hand and those
        // before it.
        EXPECT_TRUE(builder_.builds.empty());
        EXPECT_EQ(message_texts(), std::vector<std::string>{c.message});
        // The key of the count serves as the sign that values were stored; a refused OK must not
        // create it.
        EXPECT_FALSE(services::SettingsProfile::current().contains("DialogCreatePipe", "m_intPipe13NumOfPoints"));
    }
}

TEST_F(ReferencePointsPipeDialogTest, OkChecksTheDiameterThenTheThicknessInOrder)
{
    struct Case {
        const char* diameter;
        const char* thickness;
        const char* message;  // none: the build is reached
    };
    // The smallest diameter accepted is 0.0001, the limit itself included, and a thickness of 0
    // passes. With -5 and -1 both values are bad, yet only the diameter is reported, which shows
    // the order of the checks.
    for (const Case c : {Case{"0.00009", "2", "Diameter is too small"}, Case{"-5", "-1", "Diameter is too small"},
                         Case{"100", "-0.001", "Thickness is too small"}, Case{"0.0001", "0", nullptr}}) {
        SCOPED_TRACE(c.diameter);
        messages_->clear();
        // The builder outlives the dialog of each case, and the last case counts on exactly one
        // record.
        builder_.builds.clear();
        ReferencePointsPipeDialog dialog(PipeUnits::millimetres, builder_);
        dialog.diameter_field()->setText(c.diameter);
        dialog.thickness_field()->setText(c.thickness);
        dialog.accept();
        if (c.message != nullptr) {
            EXPECT_EQ(message_texts(), std::vector<std::string>{c.message});
            EXPECT_TRUE(builder_.builds.empty());
        } else {
            EXPECT_TRUE(message_texts().empty());
            ASSERT_EQ(builder_.builds.size(), 1u);
            EXPECT_EQ(builder_.builds[0].diameter, 0.0001);
            EXPECT_EQ(builder_.builds[0].thickness, 0.0);
        }
    }
}

// A number typed but not applied still builds what the grid then shows:
// the rows typed in keep their texts, a new row comes with 0, and a cell
// without a number reads as 0.
TEST_F(ReferencePointsPipeDialogTest, OkAppliesATypedCountFirstAndReadsTextThatIsNoNumberAsZero)
{
    ReferencePointsPipeDialog dialog(PipeUnits::millimetres, builder_);
    // Row 3, column 3 is the Y of point 2, found again as coordinates[1][2].
    dialog.grid()->item(3, 3)->setText("650");
    // Row 2, column 4 is the Z of point 1, found again as coordinates[2][1].
    dialog.grid()->item(2, 4)->setText("abc");
    // The apply button is not pressed; accept() has to take the 4 over by itself.
    dialog.count_field()->setText("4");
    dialog.measure_button(2)->setChecked(true);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(builder_.builds.size(), 1u);
    const RecordedBuild& b = builder_.builds[0];
    EXPECT_EQ(b.points.count, 4);
    EXPECT_EQ(b.points.coordinates[1][2], 650.0);
    EXPECT_EQ(b.points.coordinates[2][1], 0.0);
    EXPECT_EQ(b.points.coordinates[0][3], 0.0);
    // Point 2 keeps its reference to point 1, and the added point 3 refers to point 0.
    EXPECT_EQ(b.points.references[2], 1);
    EXPECT_EQ(b.points.references[3], 0);
    EXPECT_EQ(b.measure, 2);
    EXPECT_EQ(b.diameter, 100.0);
    EXPECT_EQ(b.thickness, 2.0);
    // The grid itself has grown too: four points and the header.
    EXPECT_EQ(dialog.grid()->rowCount(), 5);
}

TEST_F(ReferencePointsPipeDialogTest, OnlyABuiltPipeStoresTheValuesWhichTheNextDialogShows)
{
    {
        // Input that passes the dialog's checks but fails in the builder: the message appears, the
        // dialog stays unaccepted and nothing is stored.
        builder_.answer = false;
        ReferencePointsPipeDialog dialog(PipeUnits::millimetres, builder_);
        dialog.grid()->item(3, 2)->setText("123.4567");
        dialog.accept();
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(message_texts(), std::vector<std::string>{"Can't create pipe with these values"});
        EXPECT_FALSE(services::SettingsProfile::current().contains("DialogCreatePipe", "m_intPipe13NumOfPoints"));
    }
    builder_.answer = true;
    // Nothing was stored above, so this dialog opens with the defaults again and the coordinate is
    // typed anew.
    ReferencePointsPipeDialog dialog(PipeUnits::millimetres, builder_);
    dialog.grid()->item(3, 2)->setText("123.4567");
    dialog.diameter_field()->setText("80");
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    services::SettingsProfile& profile = services::SettingsProfile::current();
    // The key with [0][2] holds the X of point 2, axis first; the same name without indices holds
    // the count. The coordinate is written with three decimals, so 123.4567 becomes 123.457, while
    // the diameter keeps sixteen.
    EXPECT_EQ(profile.raw_text("DialogCreatePipe", "m_intPipe13NumOfPoints[0][2]"), "123.457");
    EXPECT_EQ(profile.raw_text("DialogCreatePipe", "m_dblPipe13Diameter"), "80.0000000000000000");
    // The fallback -7 is no valid reference or count, so a missing key would show.
    EXPECT_EQ(profile.get_int("DialogCreatePipe", "m_RefPoint[2]", -7), 1);
    EXPECT_EQ(profile.get_int("DialogCreatePipe", "m_intPipe13NumOfPoints", -7), 3);
    // An accepted dialog also stores its position.
    EXPECT_TRUE(profile.contains("Dlg position", "lngPipeObject01X"));

    // The inch default of the diameter is 15, so 80 shows that stored values are taken as they
    // are, without conversion between the systems.
    ReferencePointsPipeDialog reopened(PipeUnits::inches, builder_);
    EXPECT_EQ(reopened.diameter_field()->text(), "80");
    EXPECT_EQ(cell(reopened, 3, 2), "123.457");
    // The value in memory is the rounded one as well; the fourth decimal typed before is gone.
    EXPECT_EQ(reopened.values().points.coordinates[0][2], 123.457);
}

// A stored number of points the arrays cannot hold gives the default three.
TEST_F(ReferencePointsPipeDialogTest, AStoredCountBeyondTheArraysGivesTheDefault)
{
    // 80 is above the limit of 50 and is not cut down to it; the dialog falls back as if no count
    // were stored.
    services::SettingsProfile::current().set_int("DialogCreatePipe", "m_intPipe13NumOfPoints", 80);
    ReferencePointsPipeDialog dialog(PipeUnits::millimetres, builder_);
    EXPECT_EQ(dialog.values().points.count, 3);
    EXPECT_EQ(dialog.grid()->rowCount(), 4);
}

// The wall section carries the thickness and the measure buttons where the
// other pipe dialogs have them, and the apply button shows its arrow.
TEST_F(ReferencePointsPipeDialogTest, TheWallPictureAndTheApplyArrowAreShown)
{
    ReferencePointsPipeDialog dialog(PipeUnits::millimetres, builder_);
    // The label is found by its object name, bitmap_ followed by the picture's number, so renaming
    // it breaks this lookup.
    auto* wall = dialog.findChild<QLabel*>(QStringLiteral("bitmap_%1").arg(wall_section_bitmap));
    ASSERT_NE(wall, nullptr);
    EXPECT_FALSE(wall->pixmap().isNull());
    EXPECT_EQ(wall->size(), QSize(wall_section_width, wall_section_height));
    // The field is a child of the picture, which makes the coordinates compared below relative to
    // the picture's corner.
    EXPECT_EQ(dialog.thickness_field()->parentWidget(), wall);
    // Only the centre is compared, so the field may differ in size from the nominal rectangle as
    // long as it sits on the same point.
    EXPECT_EQ(dialog.thickness_field()->geometry().center(),
              QRect(wall_thickness_field.x - picture_field_width / 2, wall_thickness_field.y - picture_field_height / 2,
                    picture_field_width, picture_field_height)
                  .center());
    for (int m = 0; m < 3; ++m) {
        const PicturePoint at = measure_button_point(m);
        EXPECT_EQ(dialog.measure_button(m)->parentWidget(), wall) << m;
        // The point is the button's centre and the button is 18 by 18: a point at (50, 40) would
        // give a corner at (41, 31).
        EXPECT_EQ(dialog.measure_button(m)->geometry(), QRect(at.x - 9, at.y - 9, 18, 18)) << m;
    }

    const QPixmap arrow = load_pipe_picture(apply_count_bitmap);
    // Checked first, because a picture that failed to load would make the size checks below
    // meaningless.
    ASSERT_FALSE(arrow.isNull());
    EXPECT_EQ(arrow.size(), QSize(apply_count_picture_width, apply_count_picture_height));
    EXPECT_FALSE(dialog.apply_count_button()->icon().isNull());
    // The icon is shown at the picture's own size, so it is not scaled.
    EXPECT_EQ(dialog.apply_count_button()->iconSize(), arrow.size());
    EXPECT_TRUE(dialog.apply_count_button()->text().isEmpty());
}

}  // namespace
}  // namespace pipe_dialogs
