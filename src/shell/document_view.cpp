/*
 * Shows a document's bodies in a widget, either through an OpenGL child or, where no context can
 * be created, through a bare view behind a text label. The constructors run build, which makes one
 * of the two and then fills it, and the other methods reach whichever exists through vis_view.
 * Commands go to the tools first, then to the view's own zoom, then to the output commands, and an
 * id that none of them takes is reported as not handled.
 */
#include "shell/document_view.h"

#include <QLabel>
#include <QOpenGLContext>
#include <QVBoxLayout>

#include "platform/kernel/topology/body.h"
#include "platform/services/command_ids.h"
#include "platform/vm/display/entity_registry.h"
#include "platform/vm/gl/gl_widget.h"
#include "platform/vm/gl/offscreen.h"
#include "platform/vm/props/props.h"
#include "platform/vm/view/view.h"
#include "shell/document.h"
#include "shell/view_export_commands.h"
#include "tools/tool_manager.h"

namespace {

// Some platforms (the off-screen one of the tests) cannot show an OpenGL
// widget at all; asked once.
bool opengl_available()
{
    // A function-local static is initialised once, so the trial context is made on the first call
    // only and later views reuse the answer.
    static const bool available = [] {
        QOpenGLContext context;
        return context.create();
    }();
    return available;
}

}  // namespace

CPlakenorView::CPlakenorView(std::shared_ptr<CPlakenorDoc> document, int kind, QWidget* parent)
    : QWidget(parent), document_(std::move(document)), tools_(std::make_unique<vm_qvl_tool_manager>()),
      display_type_(kind)
{
    build();
}

CPlakenorView::CPlakenorView(std::unique_ptr<CPlakenorDoc> document, QWidget* parent)
    : CPlakenorView(std::shared_ptr<CPlakenorDoc>(std::move(document)), shell::view_model, parent)
{}

CPlakenorView::~CPlakenorView()
{
    // Pairs with the detach in build, which leaves this class holding the reference. The OpenGL
    // widget needs no such step, as Qt deletes it with its parent.
    if (own_view_ != nullptr)
        own_view_->Release();
}

void CPlakenorView::build()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (opengl_available()) {
        gl_ = new vm_gl_widget(this);
        layout->addWidget(gl_);
    } else {
        own_view_ = vm_make<vm_view>().detach();
        layout->addWidget(new QLabel("The model can not be shown: OpenGL is not available.", this));
    }
    // Closing the window deletes this object, so it has to be created with new and pointers to it
    // must not be used after a close.
    setAttribute(Qt::WA_DeleteOnClose);
    show_document();
    update_title();
}

vm_qvl_tool_manager& CPlakenorView::tool_manager() { return *tools_; }

// Valid only once build has made one of the two views, since with neither it would dereference
// null.
vm_view& CPlakenorView::vis_view() { return gl_ != nullptr ? gl_->view() : *own_view_; }

void CPlakenorView::SetDisplayType(int kind) { display_type_ = kind; }

bool CPlakenorView::render_image(QSize size, QImage& image, std::string* why)
{
    vm_image picture;
    // On failure the caller's image is left as it was.
    if (!vm_render_offscreen(vis_view(), size.width(), size.height(), picture, why))
        return false;
    image = QImage(picture.width, picture.height, QImage::Format_ARGB32);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            image.setPixel(x, y, picture.pixel(x, y));
    return true;
}

// Adds to the view's host without removing what is there, so a second call would add the bodies
// again.
void CPlakenorView::show_document()
{
    vm_view& view = vis_view();
    auto material = vm_make<vm_material_props>();
    material->set_BaseColor({0.55, 0.65, 0.8});
    material->set_NumSides(2);
    for (BODY* body : document_->imported_bodies()) {
        // A body that yields no display object is skipped, and the others are still shown.
        auto object = vm_create_entity_display_object(body);
        if (!object)
            continue;
        object->PushMaterialProps(material.get());
        view.host().AddDisplayObject(object.get());
    }
    view.camera().set_PositionTargetUp({200, -250, 180}, {0, 0, 0}, {0, 0, 1});
    // Fitting comes after the objects are added and the camera is turned, because it depends on
    // both.
    view.FitToAll();
    if (gl_ != nullptr)
        gl_->update();
}

void CPlakenorView::update_title()
{
    setWindowTitle(QString::fromStdString(document_->title()) + (document_->is_modified() ? "*" : ""));
}

bool CPlakenorView::on_command(int id)
{
    // The tool manager sees the tool commands before anyone else.
    if (shell::is_tool_command(id) && tools_->OnCommand(id))
        return true;
    if (id == services::ids::ID_ZOOM_EXTENTS) {
        vis_view().FitToAll();
        if (gl_ != nullptr)
            gl_->update();
        return true;
    }
    // Exports, sending and printing (view_export_commands.h).
    if (shell::on_view_output_command(*this, id))
        return true;
    return false;
}

std::optional<shell::CommandState> CPlakenorView::command_state(int id)
{
    // Zoom Extents is enabled even when the document has no bodies. For an id that is neither this
    // nor an output command the answer is empty, which differs from a disabled state.
    if (id == services::ids::ID_ZOOM_EXTENTS)
        return shell::CommandState{.enabled = true, .checked = false};
    // Exports, sending and printing (view_export_commands.h).
    if (auto state = shell::view_output_command_state(*this, id))
        return state;
    return std::nullopt;
}
