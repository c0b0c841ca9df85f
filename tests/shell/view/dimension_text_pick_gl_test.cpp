// Under a real display (xvfb-run), with the mouse: the drawn text of a
// sketch's dimension (the 60 of a 100 x 60 plate's width) and of a flange's
// length dimension (its 30) is part of the dimension, as a reference
// dimension's text is. A right click on the middle of the text brings up the
// dimension's menu, whose "Edit Dimension" asks for the dimension's value; a
// double click there opens the edit dialog of the line the dimension
// belongs to. Each does what the same click on the dimension's line does,
// and neither takes the plate or the flange behind the text.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QLineF>
#include <QTimer>

#include <string>

#include "back_edge_flange_gl.h"
#include "display/dimension_display_object.h"
#include "display/sketch_display_object_maker.h"
#include "options/options_holder.h"
#include "reference_dimension_window_gl.h"
#include "sketch/offset_line_bend_xy.h"
#include "sketch/sketch_display_seam.h"
#include "sketch/sketch_plane.h"

namespace dimension_text_pick_gl {

// While it lives, the next modal dialog that comes up is noted (its title
// and the text of its field of that name, when it has one) and cancelled.
class ModalSeen {
public:
    explicit ModalSeen(const char* field) : field_(field)
    {
        looking_.setInterval(5);
        QObject::connect(&looking_, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr || !dialog->isVisible())
                return;
            looking_.stop();
            seen_ = dialog->windowTitle().toStdString();
            if (auto* edit = dialog->findChild<QLineEdit*>(field_))
                seen_ += ": " + edit->text().toStdString();
            dialog->reject();
        });
        looking_.start();
    }
    // "title: field text", or empty when no dialog came up.
    const std::string& seen() const { return seen_; }

private:
    const char* field_;
    QTimer looking_;
    std::string seen_;
};

enum class Click { right, twice };
enum class Where { line, text };

// A dimension under test: the line that owns it, the preset view it is
// looked at in, and what each click on it takes.
struct DimensionCase {
    const char* name;
    ENTITY* line;
    sketch_plane* plane;
    int preset;
    // "Edit Dimension" of a right click's menu: the value dialog, with the value.
    const char* menu_takes;
    // A double click: the owning line's own dialog, with the field that
    // holds the value.
    const char* double_click_field;
    const char* double_click_takes;
};

class DimensionTextPickGl : public shell_test::ReferenceDimensionWindowGl {
protected:
    void SetUp() override
    {
        ReferenceDimensionWindowGl::SetUp();
        if (HasFatalFailure())
            return;
        // The dimensions' texts magenta, to be found on the window's picture.
        ASSERT_TRUE(COptionsHolder::HasGeneral());
        COptionsHolder::GetDesigner().m_rgbDimensionText = {1.0, 0.0, 1.0};
        flange_ = shell_test::back_edge_flange(root_->get_FirstSMPart(), 60.0);
        ASSERT_TRUE(flange_.ok) << flange_.why;
        ASSERT_NE(flange_.length_line, nullptr);
        sketches_ = dynamic_cast<display::SketchDisplayObjectMaker*>(NeighbourSlot<SketchDisplayObjects>::installed());
        ASSERT_NE(sketches_, nullptr);
    }

    // The dimension of the line in the 3D views, its sketch plane edited so
    // that it shows, looked at in the preset view; null when it does not show.
    IQVLDimension* show_dimension(const DimensionCase& c)
    {
        if (!c.plane->edit(1))
            return nullptr;
        view_->ApplyPreset(c.preset);
        zoom_out_around_the_model();
        EntityDisplayObject* object = sketches_->dimension_of(c.line, construction_model_widget);
        if (object == nullptr || !object->get_Visible())
            return nullptr;
        return vm_query<IQVLDimension>(object).get();
    }

    // What a click there takes: for a right click what "Edit Dimension" of
    // its menu opens, for a double click the dialog that comes up.
    std::string taken_by(const DimensionCase& c, Click click, QPoint at)
    {
        if (click == Click::twice) {
            const ModalSeen dialog(c.double_click_field);
            double_click(at);
            return dialog.seen();
        }
        const ModalSeen dialog("value");
        const shell_test::MenuChoice choice("Edit Dimension");
        right_click(at);
        return choice.found() ? dialog.seen() : "a menu without \"Edit Dimension\": " + choice.items();
    }

    flange_creation::Result flange_;
    display::SketchDisplayObjectMaker* sketches_ = nullptr;
};

TEST_F(DimensionTextPickGl, ARightClickAndADoubleClickOnTheTextTakeTheDimensionAsOnItsLine)
{
    offset_line* width = shell_test::width_line(root_);
    ASSERT_NE(width, nullptr);
    auto* plate_plane = dynamic_cast<sketch_plane*>(width->get_SketchPlane());
    ASSERT_NE(plate_plane, nullptr);
    // The plate's width seen from above, the flange's length from the right,
    // where it stands square to the view.
    const DimensionCase cases[] = {
        {"the plate's width", width, plate_plane, 1, "Edit Dimension: 60", "offset", "Edit Offset Line: 60"},
        {"the flange's length", flange_.length_line, flange_.plane, 2, "Edit Dimension: 30", "length", "Edit Flange: 30"},
    };
    for (const DimensionCase& c : cases) {
        SCOPED_TRACE(c.name);
        IQVLDimension* dimension = show_dimension(c);
        ASSERT_NE(dimension, nullptr) << "the dimension shows";
        const DimensionShape& shape = dimension->get_Shape();
        const QRect text = drawn_text_box(shape.text_position, shell_test::is_magenta);
        ASSERT_FALSE(text.isEmpty()) << "its text is drawn";
        const QPoint on_text = text.center();
        const QPoint on_line = pixel_of(shape.t + (shape.u - shape.t) * 0.5);
        // The middle of the text lies clear of the line and of the text's
        // anchor (more than the window's pick aperture of 8 pixels): a pick
        // there is the text's or nothing's.
        EXPECT_GT(QLineF(on_text, pixel_of(shape.text_position)).length(), 8.0);
        EXPECT_GT(shell_test::pixels_to_segment(on_text, pixel_of(shape.t), pixel_of(shape.u)), 8.0);
        for (const Click click : {Click::right, Click::twice})
            for (const Where where : {Where::line, Where::text})
                EXPECT_EQ(taken_by(c, click, where == Where::line ? on_line : on_text),
                          click == Click::right ? c.menu_takes : c.double_click_takes)
                    << (click == Click::right ? "right click" : "double click") << " on its "
                    << (where == Where::line ? "line" : "text");
    }
    app_.ExitInstance();
}

}  // namespace dimension_text_pick_gl
