#include "shell/document_view.h"

#include <QLabel>
#include <QOpenGLContext>
#include <QVBoxLayout>

#include "platform/kernel/topology/body.h"
#include "platform/services/command_ids.h"
#include "platform/vm/display/entity_registry.h"
#include "platform/vm/gl/gl_widget.h"
#include "platform/vm/props/props.h"
#include "platform/vm/view/view.h"
#include "shell/document.h"
#include "tools/tool_manager.h"

namespace {

// Some platforms (the off-screen one of the tests) cannot show an OpenGL
// widget at all; asked once.
bool opengl_available()
{
    static const bool available = [] {
        QOpenGLContext context;
        return context.create();
    }();
    return available;
}

}  // namespace

CPlakenorView::CPlakenorView(std::unique_ptr<CPlakenorDoc> document, QWidget* parent)
    : QWidget(parent), document_(std::move(document)), tools_(std::make_unique<vm_qvl_tool_manager>())
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (opengl_available()) {
        gl_ = new vm_gl_widget(this);
        layout->addWidget(gl_);
    } else {
        layout->addWidget(new QLabel("The model can not be shown: OpenGL is not available.", this));
    }
    setAttribute(Qt::WA_DeleteOnClose);
    show_document();
    update_title();
}

CPlakenorView::~CPlakenorView() = default;

void CPlakenorView::show_document()
{
    if (gl_ == nullptr)
        return;
    vm_view& view = gl_->view();
    auto material = vm_make<vm_material_props>();
    material->set_BaseColor({0.55, 0.65, 0.8});
    material->set_NumSides(2);
    for (BODY* body : document_->imported_bodies()) {
        auto object = vm_create_entity_display_object(body);
        if (!object)
            continue;
        object->PushMaterialProps(material.get());
        view.host().AddDisplayObject(object.get());
    }
    view.camera().set_PositionTargetUp({200, -250, 180}, {0, 0, 0}, {0, 0, 1});
    view.FitToAll();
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
    if (id == services::ids::ID_ZOOM_EXTENTS && gl_ != nullptr) {
        gl_->view().FitToAll();
        gl_->update();
        return true;
    }
    return false;
}

std::optional<shell::CommandState> CPlakenorView::command_state(int id)
{
    if (id == services::ids::ID_ZOOM_EXTENTS)
        return shell::CommandState{.enabled = gl_ != nullptr, .checked = false};
    return std::nullopt;
}
