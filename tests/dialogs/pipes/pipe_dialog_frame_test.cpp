// The look of the pipe dialogs: the pictures come from the program data, each
// field stands on its own dimension, the thickness and the measure buttons on
// the wall section, the split buttons on their marks (No08's corners where
// its builder splits), the link form's preview follows its buttons, and
// without the pictures the fields keep their places.

#include "dialogs/pipes/pipe_parameter_dialog.h"
#include "dialogs/pipes/pipe_picture_layout.h"
#include "qt_test_application.h"
#include "recording_pipe_builders.h"

#include "platform/services/messages.h"
#include "platform/services/program_files.h"
#include "platform/services/settings_profile.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>

namespace pipe_dialogs {
namespace {

// Builds pipe dialogs without showing them and compares their child widgets with the tables of the
// picture layout. Picture labels are found by an object name made from the bitmap id, fields by
// the name of their value, and places are compared as centres relative to the parent picture. The
// builders only record their calls, which lets a test follow a button's choice through OK to the
// builder's arguments. Dialogs within one test share the fixture's profile, so a value stored by
// one OK shows up in the next dialog.
class PipeDialogFrame : public ::testing::Test, public TestApplication {
protected:
    services::ScopedTestProfile profile_;
    services::ScopedMessageRecorder messages_;
    testing::RecordingPipeBuilders builders_;
};

QPoint centre_of(const QWidget* widget)
{
    // The geometry is relative to the parent widget, so a centre means a point of the picture only
    // once the parent has been checked as well.
    const QRect box = widget->geometry();
    // QRect::center() is not used because it works from the last pixel inside: a box of width 80
    // at 0 gives 39 there and 40 here.
    return {box.x() + box.width() / 2, box.y() + box.height() / 2};
}

// The dialog gives its picture labels the same names, so a change to the pattern must be made on
// both sides.
QString picture_name(int bitmap_id) { return QStringLiteral("bitmap_%1").arg(bitmap_id); }

TEST_F(PipeDialogFrame, EveryPictureLoadsFromTheProgramDataAtItsLayoutSize)
{
    struct Expected {
        int bitmap;
        QSize size;
    };
    // Each picture is paired with the size the layout reserves for it. Marks are pixel positions
    // on the picture, so a picture of another size would put the fields beside their dimensions.
    std::vector<Expected> pictures = {
        {wall_section_bitmap, {wall_section_width, wall_section_height}},
        {split_ring_bitmap, {split_picture_width, split_picture_height}},
        {split_rectangle_bitmap, {split_picture_width, split_picture_height}},
        {apply_count_bitmap, {apply_count_picture_width, apply_count_picture_height}},
    };
    for (int form = 0; form < 3; ++form)
        pictures.push_back({link_form_bitmap(form), {link_form_preview_width, link_form_preview_height}});
    for (const PipeKind& kind : pipe_kinds())
        pictures.push_back({kind.main_bitmap, {main_picture_width, main_picture_height}});
    // Four shared pictures, three link forms and one main picture for each of the sixteen kinds
    // make 23.
    ASSERT_EQ(pictures.size(), 23u);
    for (const Expected& expected : pictures) {
        const QPixmap picture = load_pipe_picture(expected.bitmap);
        ASSERT_FALSE(picture.isNull()) << expected.bitmap;
        EXPECT_EQ(picture.size(), expected.size) << expected.bitmap;
    }
    // Link forms count from 0 and their bitmap ids are consecutive, so form 1 has bitmap 584.
    EXPECT_EQ(link_form_bitmap(0), 583);
    EXPECT_EQ(link_form_bitmap(2), 585);
}

TEST_F(PipeDialogFrame, FieldsAndButtonsStandOnTheirPlacesOfThePictures)
{
    for (const PipeKind& kind : pipe_kinds()) {
        PipeParameterDialog dialog(kind, PipeUnits::millimetres, builders_);
        EXPECT_EQ(dialog.objectName(), QStringLiteral("IDD_%1").arg(kind.dialog_id));
        // findChild returns null when no label has this name, hence the assertion before the
        // pointer is used.
        auto* main_picture = dialog.findChild<QLabel*>(picture_name(kind.main_bitmap));
        ASSERT_NE(main_picture, nullptr) << kind.class_name;
        EXPECT_FALSE(main_picture->pixmap().isNull()) << kind.class_name;
        for (const DimensionMark& mark : main_picture_marks(kind.id)) {
            QWidget* field = dialog.field(mark.value);
            ASSERT_NE(field, nullptr) << mark.value;
            // Without the right parent the centre check below could pass with coordinates of some
            // other widget.
            EXPECT_EQ(field->parentWidget(), main_picture) << mark.value;
            EXPECT_EQ(centre_of(field), QPoint(mark.field.x, mark.field.y)) << mark.value;
            EXPECT_EQ(field->width(), picture_field_width);
        }
        auto* wall = dialog.findChild<QLabel*>(picture_name(wall_section_bitmap));
        const auto radios = dialog.findChildren<QRadioButton*>();
        // The spiral has neither wall section nor measure buttons nor split picture. Their absence
        // is checked, and the rest of the loop body is skipped because it would use the null wall
        // label.
        if (kind.id == PipeKindId::Spiral) {
            EXPECT_EQ(wall, nullptr);
            EXPECT_TRUE(radios.empty());
            EXPECT_EQ(dialog.findChild<QLabel*>(picture_name(split_ring_bitmap)), nullptr);
            continue;
        }
        ASSERT_NE(wall, nullptr) << kind.class_name;
        // The thickness is the one value not on the main picture.
        int on_wall = 0;
        for (const PipeValueSpec& spec : kind.values) {
            QWidget* field = dialog.field(spec.name);
            // A value may have no field of its own, so null is skipped here. Real values standing
            // on another picture were already covered by the marks above.
            if (spec.role != ValueRole::real || !field || field->parentWidget() != wall)
                continue;
            ++on_wall;
            EXPECT_NE(spec.name.find("Thickness"), std::string_view::npos) << spec.name;
            EXPECT_EQ(centre_of(field), QPoint(wall_thickness_field.x, wall_thickness_field.y));
        }
        // Exactly one is required, so a thickness field that is missing from the wall section
        // fails just as a second field on it does.
        EXPECT_EQ(on_wall, 1) << kind.class_name;
        ASSERT_EQ(radios.size(), 3);
        for (int choice = 0; choice < 3; ++choice) {
            const PicturePoint at = measure_button_point(choice);
            // The index into the radio buttons is taken as the measure choice, so the dialog has
            // to create them in the order 0, 1, 2.
            EXPECT_EQ(radios[choice]->parentWidget(), wall);
            EXPECT_EQ(centre_of(radios[choice]), QPoint(at.x, at.y)) << choice;
        }
        // Outside (0) is the bottom line, inside (2) the top one.
        EXPECT_GT(measure_button_point(0).y, measure_button_point(2).y);
        // Which split picture is used depends on the kind, so its id comes from the kind and not
        // from a constant.
        auto* split = dialog.findChild<QLabel*>(picture_name(kind.split_bitmap));
        ASSERT_NE(split, nullptr) << kind.class_name;
        for (const PipeValueSpec& spec : kind.values) {
            if (spec.role != ValueRole::split)
                continue;
            QWidget* box = dialog.field(spec.name);
            ASSERT_NE(box, nullptr) << spec.name;
            EXPECT_EQ(box->parentWidget(), split) << spec.name;
            // The mark is derived from the value's name alone, so renaming a split value also
            // moves its button or leaves it without a mark.
            const PicturePoint at = split_button_point(split_mark_of(spec.name));
            EXPECT_EQ(centre_of(box), QPoint(at.x, at.y)) << spec.name;
        }
    }
}

TEST_F(PipeDialogFrame, SplitMarksSitWhereTheBuildersSplit)
{
    // Flag 2k of the rectangle kinds is corner k; corner 0 lies at (+x, -y).
    const struct {
        // Names follow several schemes. Plain numbers such as 90 are angles running from the right
        // over the top, No08's corners count from 1, other corners from 0, and side k lies between
        // corners k and k + 1. So RecRecSplit3 is the side between corner 1, top right, and corner
        // 2, top left: the top.
        const char* value;
        SplitMark mark;
    } marks[] = {
        {"m_intPipeNo08SplitBottom_1", SplitMark::bottom_right},
        {"m_intPipeNo08SplitTop_0", SplitMark::right},
        {"m_intPipeNo08SplitBottom_2", SplitMark::top_right},
        {"m_intPipeNo08SplitTop_90", SplitMark::top},
        {"m_intPipeNo08SplitBottom_3", SplitMark::top_left},
        {"m_intPipeNo08SplitTop_180", SplitMark::left},
        {"m_intPipeNo08SplitBottom_4", SplitMark::bottom_left},
        {"m_intPipeNo08SplitTop_270", SplitMark::bottom},
        {"m_intPipeNo09Split_Corner_0", SplitMark::bottom_right},
        {"m_intPipeNo09Split_Mid_1", SplitMark::top},
        {"m_intPipeNo10SplitCor_3", SplitMark::bottom_left},
        {"m_intPipeNo10SplitSide_2", SplitMark::left},
        {"m_intPipeRecRecSplit0", SplitMark::bottom_right},
        {"m_intPipeRecRecSplit3", SplitMark::top},
        {"m_intPipeRecRecSplit7", SplitMark::bottom},
        {"m_intPipeNo01Split_270", SplitMark::bottom},
        {"m_intPipeCirCirSplit_0", SplitMark::right},
        {"m_intPipeNo12Split_90", SplitMark::top},
    };
    for (const auto& m : marks)
        EXPECT_EQ(split_mark_of(m.value), m.mark) << m.value;
    // A value that is not a split throws instead of getting a default place.
    EXPECT_THROW(split_mark_of("m_dblPipeNo08Height"), std::out_of_range);
    // Every split value of every kind has a mark, each mark once per kind.
    for (const PipeKind& kind : pipe_kinds()) {
        // The list starts empty for each kind, since different kinds may use the same mark. Two
        // values of one kind on one mark would put their buttons on top of each other.
        std::vector<SplitMark> seen;
        for (const PipeValueSpec& spec : kind.values) {
            if (spec.role != ValueRole::split)
                continue;
            const SplitMark mark = split_mark_of(spec.name);
            EXPECT_EQ(std::count(seen.begin(), seen.end(), mark), 0) << spec.name;
            seen.push_back(mark);
        }
    }
    // On the picture the bottom-right mark is right of and below the centre.
    const PicturePoint corner0 = split_mark_point(SplitMark::bottom_right);
    // Picture y grows downwards while the model's y grows upwards, so the corner at (+x, -y) has
    // the larger y on the picture.
    EXPECT_GT(corner0.x, split_picture_width / 2);
    EXPECT_GT(corner0.y, split_picture_height / 2);
}

TEST_F(PipeDialogFrame, LinkFormButtonsShowTheirPreviewAndReachTheBuilder)
{
    PipeParameterDialog dialog(pipe_kind(PipeKindId::No03), PipeUnits::millimetres, builders_);
    // The preview is recognised by its size, which stays the same whichever form is shown.
    QLabel* preview = nullptr;
    for (auto* label : dialog.findChildren<QLabel*>()) {
        if (label->size() == QSize(link_form_preview_width, link_form_preview_height))
            preview = label;
    }
    ASSERT_NE(preview, nullptr);
    // QPixmap has no comparison of its contents, so both sides are turned into images, which
    // compare pixel by pixel.
    const auto shown = [preview] { return preview->pixmap().toImage(); };
    EXPECT_EQ(shown(), load_pipe_picture(583).toImage());
    QPushButton* second = nullptr;
    for (auto* button : dialog.findChildren<QPushButton*>()) {
        // Button captions count from 1 and forms from 0, so the button "2" selects form 1.
        if (button->text() == "2")
            second = button;
    }
    ASSERT_NE(second, nullptr);
    second->click();
    EXPECT_EQ(shown(), load_pipe_picture(584).toImage());
    // Shows that the two bitmaps differ. If they were equal, the check above would pass even with
    // a preview that never changed.
    EXPECT_NE(shown(), load_pipe_picture(583).toImage());
    dialog.accept();
    ASSERT_EQ(builders_.calls.size(), 1u);
    // The link form is the last argument of this builder call. std::get throws if that argument is
    // not an int, which also fails the test.
    EXPECT_EQ(std::get<int>(builders_.calls[0].arguments.back()), 1);

    // No03 and No04 share the stored link form.
    PipeParameterDialog tee(pipe_kind(PipeKindId::No04), PipeUnits::millimetres, builders_);
    // The OK above stored form 1, so the tee must open with bitmap 584. The flag stays false if no
    // preview label is found at all.
    bool preview_of_second = false;
    for (auto* label : tee.findChildren<QLabel*>()) {
        if (label->size() == QSize(link_form_preview_width, link_form_preview_height))
            preview_of_second = label->pixmap().toImage() == load_pipe_picture(584).toImage();
    }
    EXPECT_TRUE(preview_of_second);
}

TEST_F(PipeDialogFrame, OkAndCancelAreNamedFromTheStringTable)
{
    PipeParameterDialog dialog(pipe_kind(PipeKindId::No01), PipeUnits::millimetres, builders_);
    QStringList texts;
    for (auto* button : dialog.findChildren<QPushButton*>())
        texts << button->text();
    // contains compares whole strings, so a caption with a shortcut mark such as "&OK" would not
    // match.
    EXPECT_TRUE(texts.contains("OK"));
    EXPECT_TRUE(texts.contains("Cancel"));
}

TEST_F(PipeDialogFrame, WithoutThePicturesTheFieldsKeepTheirPlacesAndOkStillBuilds)
{
    services::ScopedTestFolders empty_folders;
    // Confirms that the picture really cannot be loaded now. The folders must be replaced before
    // the dialog is built, because it has to meet the absence while creating its labels.
    EXPECT_TRUE(load_pipe_picture(524).isNull());
    PipeParameterDialog dialog(pipe_kind(PipeKindId::No07), PipeUnits::millimetres, builders_);
    auto* main_picture = dialog.findChild<QLabel*>(picture_name(524));
    ASSERT_NE(main_picture, nullptr);
    EXPECT_TRUE(main_picture->pixmap().isNull());
    // The label takes its size from the layout and not from the pixmap, which is what keeps the
    // field centres valid with an empty picture.
    EXPECT_EQ(main_picture->size(), QSize(main_picture_width, main_picture_height));
    const DimensionMark& first = main_picture_marks(PipeKindId::No07).front();
    EXPECT_EQ(centre_of(dialog.field(first.value)), QPoint(first.field.x, first.field.y));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(builders_.calls.size(), 1u);
}

}  // namespace
}  // namespace pipe_dialogs
