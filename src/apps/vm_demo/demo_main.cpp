/*
 * Builds a small bracket out of kernel bodies, wraps each body in a display object and shows them
 * in a Qt window, or renders one picture to a file. The kernel start-up comes before the bodies
 * are made, and the camera is fitted once the display objects are in the view. Mouse events reach
 * a handler that offers them to the camera manipulator first and uses the moves it leaves over for
 * picking.
 */
#include <QApplication>
#include <QMainWindow>
#include <QString>

#include <cstdio>
#include <cstring>

#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/topology/body.h"
#include "platform/vm/com/class_factory.h"
#include "apps/vm_demo/demo_part.h"
#include "platform/vm/display/entity_registry.h"
#include "platform/vm/gl/gl_widget.h"
#include "platform/vm/gl/offscreen.h"
#include "platform/vm/input/camera_manipulator.h"
#include "platform/vm/props/props.h"
#include "platform/vm/start/vm_start_up.h"

namespace {
// Hands drags to one camera manipulator in the mode of the button that began
// them, and names the face or edge under the cursor in the window title.
class demo_handler : public vm_input_event_handler {
public:
    demo_handler(vm_view& view, QMainWindow& window) : view_(view), window_(window)
    {
        manipulator_ = vm_make<vm_camera_manipulator>();
        manipulator_->set_View(&view);
    }

    // Returns true when the manipulator took the event, which also skips the picking; otherwise
    // returns false, even after a move has changed the title.
    bool ProcessMouseEvent(int kind, IVMInputPosition* p) override
    {
        if (kind == vm_mouse_press) {
            const int b = p->get_Button();
            manipulator_->set_Mode(b == vm_button_middle  ? vm_mode_pan
                                   : b == vm_button_right ? vm_mode_zoom
                                                          : vm_mode_rotate);
            // The mode now records which button began the drag, so the press goes on as a left
            // press and the manipulator sees the same button for pan, zoom and rotate.
            p->set_Button(vm_button_left);
        }
        if (manipulator_->ProcessMouseEvent(kind, p))
            return true;
        if (kind == vm_mouse_move) {
            const vm_hit_list hits = view_.Pick(p->get_X(), p->get_Y(), 5, {});
            // An empty hit list gives an empty name, and so does a hit that is neither a face nor
            // an edge. The title then falls back to the plain one, and hits[0] is not read for its
            // depth.
            const std::string picked = hits.empty() ? std::string() : describe_demo_entity(hits[0].entity);
            window_.setWindowTitle(picked.empty() ? QStringLiteral("vm_demo")
                                                  : QStringLiteral("vm_demo: %1 at depth %2")
                                                        .arg(QString::fromStdString(picked))
                                                        .arg(hits[0].depth, 0, 'f', 2));
        }
        return false;
    }

private:
    vm_view& view_;
    QMainWindow& window_;
    InterfacePtr<vm_camera_manipulator> manipulator_;
};

void delete_bodies(const std::vector<BODY*>& bodies)
{
    // Deleting a body releases its display object through the kernel's
    // entity-lost notice.
    for (BODY* body : bodies)
        api_del_entity(body);
}
}  // namespace

int main(int argc, char** argv)
{
    // Answered before any window system is touched, so it works anywhere.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "-h") == 0 || std::strcmp(argv[i], "--help") == 0) {
            std::fputs("usage: vm_demo [--snapshot FILE]\n"
                       "Shows a bent bracket: left drag turns, middle drag pans, right drag and the wheel zoom;\n"
                       "the title names the face or edge under the cursor.\n"
                       "  --snapshot FILE   render the opening picture off-screen to FILE (PNG) and exit\n"
                       "  -h, --help        print this text and exit\n",
                       stdout);
            return 0;
        }
    QApplication app(argc, argv);
    vm_start_up();  // the kernel's faceter gives the bodies their meshes
    QMainWindow window;
    // The window owns the widget as its Qt parent, so the view reference taken from it below is
    // good only while the window lives.
    auto* widget = new vm_gl_widget(&window);
    window.setCentralWidget(widget);
    window.resize(900, 700);

    std::string note;
    const std::vector<BODY*> bodies = make_demo_bracket(120, 80, 3, &note);
    // A note alone does not end the program: a bracket without its hole, or left as two bodies, is
    // still shown. Only an empty list does.
    if (!note.empty())
        qWarning("vm_demo: %s", note.c_str());
    if (bodies.empty())
        return 1;

    vm_view& view = widget->view();
    auto material = vm_make<vm_material_props>();
    material->set_BaseColor({0.55, 0.65, 0.8});
    material->set_NumSides(2);
    for (BODY* body : bodies) {
        std::string why;
        auto object = vm_create_entity_display_object(body, &why);
        if (!object) {
            qWarning("vm_demo: the bracket cannot be shown: %s", why.c_str());
            // Takes down all the bodies, including one already added to the view by an earlier
            // pass of this loop.
            delete_bodies(bodies);
            return 1;
        }
        object->PushMaterialProps(material.get());
        view.host().AddDisplayObject(object.get());
    }
    view.camera().set_PositionTargetUp({200, -250, 180}, {0, 0, 0}, {0, 0, 1});
    view.camera().set_Perspective(true);
    // The fit needs the objects in the view and the viewing direction set, so it follows both; the
    // field is scaled afterwards to adjust the fitted result.
    view.FitToAll();
    view.camera().ScaleField(0.9);

    // "vm_demo --snapshot FILE" writes the opening picture off-screen and ends.
    const QStringList args = app.arguments();
    if (args.size() == 3 && args[1] == "--snapshot") {
        vm_image image;
        std::string why;
        // The save runs only if the render succeeded, so the reason printed below belongs to the
        // step that failed.
        const bool ok =
            vm_render_offscreen(view, 900, 700, image, &why) && vm_save_image(image, args[2].toStdString(), &why);
        if (!ok)
            qWarning("vm_demo: %s", why.c_str());
        delete_bodies(bodies);
        return ok ? 0 : 1;
    }

    auto handler = InterfacePtr<demo_handler>(new demo_handler(view, window));
    view.RegisterInputHandler(handler.get());
    window.show();
    const int result = app.exec();
    // The bodies go after the event loop has ended but while the window and its view still exist.
    delete_bodies(bodies);
    return result;
}
