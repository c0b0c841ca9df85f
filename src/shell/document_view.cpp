#include "shell/document_view.h"

#include <QVBoxLayout>

#include "platform/kernel/topology/body.h"
#include "platform/services/command_ids.h"
#include "platform/vm/display/entity_registry.h"
#include "platform/vm/gl/gl_widget.h"
#include "platform/vm/props/props.h"
#include "platform/vm/view/view.h"
#include "shell/document.h"

CPlakenorView::CPlakenorView(std::unique_ptr<CPlakenorDoc> document, QWidget* parent)
    : QWidget(parent), document_(std::move(document))
{
    gl_ = new vm_gl_widget(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(gl_);
    setAttribute(Qt::WA_DeleteOnClose);
    show_document();
    update_title();
}

CPlakenorView::~CPlakenorView() = default;

void CPlakenorView::show_document()
{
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
    if (id == services::ids::ID_ZOOM_EXTENTS) {
        gl_->view().FitToAll();
        gl_->update();
        return true;
    }
    return false;
}

std::optional<shell::CommandState> CPlakenorView::command_state(int id)
{
    if (id == services::ids::ID_ZOOM_EXTENTS)
        return shell::CommandState{};
    return std::nullopt;
}
