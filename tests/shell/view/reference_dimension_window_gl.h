#pragma once
// What the reference dimension window tests share: a shown main window with
// a sketched 100 x 60 plate (corner at the origin, top face at z 2), the
// reference dimension tool and its dialog, dimensions placed with mouse
// clicks, right clicks on a dimension with a chosen menu item, drags of the
// widgets of its ends and plane, the plate's sides made half circles, and
// the picture of the window.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRect>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

#include "dialogs/dimensions/dialog_reference_dimension.h"
#include "dialogs/dimensions/reference_dimension_dialog_port.h"
#include "dimensions/entities/reference_dimension.h"
#include "dimensions/entities/reference_dimension_drawing.h"
#include "dimensions/entities/reference_dimension_ids.h"
#include "dimensions/entities/reference_dimension_manager.h"
#include "dimensions/entities/reference_dimension_point.h"
#include "display/dimension_shape.h"
#include "display/reference_dimension_display_object.h"
#include "display/reference_dimension_display_object_maker.h"
#include "event_waits.h"
#include "model/design/feature.h"
#include "model/history/history_manager.h"
#include "model/objects/part_regeneration.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/vm/gl/gl_widget.h"
#include "platform/vm/input/input_event.h"
#include "platform/vm/view/view.h"
#include "menu_choice_gl.h"
#include "plate_window_gl.h"
#include "shell/document/document_commands.h"
#include "sketch/derived_lines.h"
#include "sketch/sketch_feature.h"
#include "sketch/sketch_plane.h"
#include "tools/reference_dimension_tool.h"
#include "tools/tool_manager.h"

namespace shell_test {

// Magenta, the colour the tests give the texts they look for on the
// window's picture: nothing of the model is drawn in it.
inline bool is_magenta(QRgb pixel) { return qRed(pixel) > 180 && qGreen(pixel) < 90 && qBlue(pixel) > 180; }

// Pixels from p to the segment from a to b on the window's drawing.
inline double pixels_to_segment(QPoint p, QPoint a, QPoint b)
{
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double length2 = dx * dx + dy * dy;
    const double along =
        length2 > 0 ? std::clamp(((p.x() - a.x()) * dx + (p.y() - a.y()) * dy) / length2, 0.0, 1.0) : 0.0;
    return std::hypot(p.x() - (a.x() + along * dx), p.y() - (a.y() + along * dy));
}

// The width's offset line of the plate's sketch: 60 from its x axis.
inline constexpr ParameterId offset_distance = 36;

inline offset_line* width_line(smpart_manager* root, double width = 60.0)
{
    for (feature* f = root->get_FirstSMPart()->get_FirstFeature(); f != nullptr; f = f->get_NextFeature()) {
        if (!is_sketch_feature(f))
            continue;
        auto* plane = dynamic_cast<sketch_plane*>(static_cast<sketch_feature*>(f)->get_SketchPlane());
        for (construction_entity* e = plane == nullptr ? nullptr : plane->get_ConstructionEntity(); e != nullptr;
             e = e->get_NextConstructionEntity())
            if (auto* line = dynamic_cast<offset_line*>(e);
                line != nullptr && std::fabs(std::fabs(line->get_Distance()) - width) < 1e-9)
                return line;
    }
    return nullptr;
}

class ReferenceDimensionWindowGl : public PlateWindowGl {
protected:
    ReferenceDimensionWindowGl() : PlateWindowGl(60.0) {}

    void SetUp() override
    {
        PlateWindowGl::SetUp();
        if (HasFatalFailure())
            return;
        maker_ =
            dynamic_cast<display::ReferenceDimensionDisplayObjectMaker*>(&dimensions::reference_dimension_drawing());
        ASSERT_NE(maker_, nullptr);
        view_->ApplyPreset(1);
        view_->OnZoomExtents();
        test_support::settle_events();
    }

    // A click of the view's own input handler (press and release at one
    // spot), the events it causes settled.
    void click(const QPoint& at, int button = vm_button_left, int held = view_button_left)
    {
        view_->OnMouse(vm_mouse_move, vm_button_none, at.x(), at.y(), 0);
        view_->OnMouse(vm_mouse_press, button, at.x(), at.y(), held);
        view_->OnMouse(vm_mouse_release, button, at.x(), at.y(), 0);
        test_support::settle_events();
    }
    // A right click as the window system gives it to the window's drawing.
    void right_click(QPoint at)
    {
        hover(at);
        send(QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
        send(QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::NoButton);
    }
    // A double click as the window system gives it: press, release, the
    // double-click press and its release.
    void double_click(QPoint at)
    {
        hover(at);
        send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
        send(QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    }

    vm_qvl_reference_dimension_tool* tool() const
    {
        return dynamic_cast<vm_qvl_reference_dimension_tool*>(view_->tool_manager().tool(tool_reference_dimension));
    }
    dialogs::CDialogReferenceDimension& dialog() const
    {
        return static_cast<dialogs::ReferenceDimensionDialogPortOfDialog*>(tool()->dialog())->widget();
    }
    template <class W>
    W* control(const char* name) const
    {
        return dialog().findChild<W*>(name);
    }

    // The reference dimension tool started, with its dialog.
    void start_tool()
    {
        view_->tool_manager().ActivateTool(tool_reference_dimension, true);
        test_support::settle_events();
        ASSERT_NE(tool(), nullptr);
    }

    // A dimension placed with the tool's clicks: just inside the two model
    // points along an edge (so that the ends snap to the points, not to the
    // sketch's corner handles), then its location.
    dimensions::reference_dimension* place_dimension(QPoint first, QPoint second, QPoint location)
    {
        view_->tool_manager().ActivateTool(tool_reference_dimension, true);
        test_support::settle_events();
        if (tool() == nullptr)
            return nullptr;
        click(first);
        click(second);
        click(location);
        auto* manager = dynamic_cast<dimensions::reference_dimension_manager*>(root_->get_ReferenceDimensionManager());
        return manager != nullptr ? manager->get_LastReferenceDimension() : nullptr;
    }

    // The vertical dimension from the corner (100, 60) to the corner (0, 0)
    // of the top face, placed right of the plate: it measures +60, the
    // start lying further along the plane's Y.
    dimensions::reference_dimension* place_vertical_dimension()
    {
        return place_dimension(on_screen(95, 60), on_screen(5, 0), on_screen(130, 30));
    }

    // The given sides of the plate's sketch (1 right, 3 left) made half
    // circles of radius 30, the part regenerated and the view zoomed to it.
    void round_plate_sides(std::initializer_list<int> sides)
    {
        sketch_feature* sketch = plate_sketch();
        ASSERT_NE(sketch, nullptr);
        ASSERT_TRUE(api_run([&] {
                        for (const int side : sides)
                            EXPECT_TRUE(sketch->set_Radius(side, 30.0, false));
                        EXPECT_FALSE(regenerate_part(root_->get_FirstSMPart()).status.is_error());
                    }).ok());
        view_->OnZoomExtents();
        test_support::settle_events();
    }

    // The whole model in the window with room around it for the
    // dimensions drawn beside it.
    void zoom_out_around_the_model()
    {
        view_->ZoomExtentsImmediate(true);
        view_->vis_view().camera().Zoom(0.6);
        view_->RefreshCamera();
        test_support::settle_events();
    }

    void undo()
    {
        ASSERT_TRUE(shell::DocumentCommands(view_).on_command(services::ids::ID_UNDO));
        test_support::settle_events();
    }

    // A click on the dialog's control of that name.
    template <class W>
    void click_control(const char* name)
    {
        W* button = control<W>(name);
        ASSERT_NE(button, nullptr) << name;
        button->click();
        test_support::settle_events();
    }
    void press(const char* button)
    {
        control<QPushButton>(button)->click();
        test_support::settle_events();
    }
    void press_done() { press("done"); }

    // The shape drawn for the dimension; null before it is drawn.
    const DimensionShape* shape_of(const dimensions::reference_dimension* d) const
    {
        EntityDisplayObject* object = maker_->object_of(d);
        if (object == nullptr)
            return nullptr;
        return &InterfacePtr<EntityDisplayObject>(object).query<IQVLReferenceDimension>()->get_Shape();
    }
    QPoint pixel_of(const vm_vec3& p) const
    {
        const vm_view_point at = view_->vis_view().project_to_view(p);
        return {static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y))};
    }
    // The middle of the dimension's line.
    QPoint line_middle_of(const dimensions::reference_dimension* d) const
    {
        const DimensionShape* shape = shape_of(d);
        return shape == nullptr ? QPoint{} : pixel_of(shape->t + (shape->u - shape->t) * 0.5);
    }

    // A right click on the dimension's text anchor and the menu's item.
    bool choose_on_dimension(dimensions::reference_dimension* d, const std::string& item)
    {
        const DimensionShape* shape = shape_of(d);
        if (shape == nullptr)
            return false;
        const MenuChoice choice(item);
        click(pixel_of(shape->text_position), vm_button_right, view_button_right);
        return choice.found();
    }

    // Presses on the owner's widget and lets go at `to` over a few moves;
    // `on_the_way`, when given, runs after each move.
    template <class Seen = void (*)()>
    void drag_widget(
        ENTITY* owner, int widget_id, const QPoint& to, Seen on_the_way = [] {})
    {
        EntityDisplayObject* widget = maker_->widget_of(owner, widget_id);
        ASSERT_NE(widget, nullptr);
        ASSERT_TRUE(widget->get_Visible());
        const vm_view_point from = view_->vis_view().project_to_view(widget->get_DragOrigin());
        const QPoint press{static_cast<int>(std::lround(from.x)), static_cast<int>(std::lround(from.y))};
        view_->OnMouse(vm_mouse_move, vm_button_none, press.x(), press.y(), 0);
        view_->OnMouse(vm_mouse_press, vm_button_left, press.x(), press.y(), view_button_left);
        for (double t : {0.25, 0.5, 0.75, 1.0}) {
            const QPoint on_way{press.x() + static_cast<int>(std::lround((to.x() - press.x()) * t)),
                                press.y() + static_cast<int>(std::lround((to.y() - press.y()) * t))};
            view_->OnMouse(vm_mouse_move, vm_button_none, on_way.x(), on_way.y(), view_button_left);
            on_the_way();
        }
        view_->OnMouse(vm_mouse_release, vm_button_left, to.x(), to.y(), 0);
        test_support::settle_events();
    }
    void drag_end_widget(dimensions::reference_dimension* d, const QPoint& to)
    {
        drag_widget(d->get_EndPoint(), dimensions::parameter::snap_point_1, to);
    }

    // The window as drawn now.
    QImage window_picture() const
    {
        view_->vis_view().Invalidate();
        test_support::settle_events();
        return view_->gl_widget()->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    }
    // Picture pixels per view pixel.
    double picture_scale(const QImage& picture) const
    {
        return double(picture.width()) / view_->vis_view().get_Width();
    }

    // The box, in view pixels, of the pixels of a colour where the window
    // draws a text anchored at `anchor`: right of the anchor, over its base
    // line and a little under it. Empty when nothing of that colour is there.
    QRect drawn_text_box(const vm_vec3& anchor, bool (*is_colour)(QRgb)) const
    {
        const QImage picture = window_picture();
        const double scale = picture_scale(picture);
        const QPoint at = pixel_of(anchor);
        const auto picture_pixels = [scale](int view_pixels) {
            return static_cast<int>(std::lround(view_pixels * scale));
        };
        const int left = picture_pixels(at.x() - 4), right = picture_pixels(at.x() + 90);
        const int top = picture_pixels(at.y() - 40), bottom = picture_pixels(at.y() + 12);
        QRect box;
        for (int y = std::max(top, 0); y <= std::min(bottom, picture.height() - 1); ++y)
            for (int x = std::max(left, 0); x <= std::min(right, picture.width() - 1); ++x)
                if (is_colour(picture.pixel(x, y)))
                    box = box.united(QRect(x, y, 1, 1));
        if (box.isEmpty())
            return {};
        return {static_cast<int>(box.left() / scale), static_cast<int>(box.top() / scale),
                static_cast<int>(std::ceil(box.width() / scale)), static_cast<int>(std::ceil(box.height() / scale))};
    }

    display::ReferenceDimensionDisplayObjectMaker* maker_ = nullptr;
};

}  // namespace shell_test
