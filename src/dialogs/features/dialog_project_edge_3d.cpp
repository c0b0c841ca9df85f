/*
 * Offers three mutually exclusive projection buttons and keeps the index of the last one clicked
 * in choice_, which the caller reads through GetChoice after the dialog closes. The window
 * position is loaded when the dialog is built and saved again only when it ends with OK.
 */
#include "dialogs/features/dialog_project_edge_3d.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/services/settings_profile.h"

namespace dialogs {

namespace {

constexpr std::string_view project_edge_position = "ProjectEdge3DDialog";

}  // namespace

CDialogProjectEdge3D::CDialogProjectEdge3D(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Project Edge 3D");
    auto* layout = new QVBoxLayout(this);
    auto* pictures = new QHBoxLayout;
    choices_ = new QButtonGroup(this);
    choices_->setExclusive(true);
    // The buttons name the projection their pictures show.
    static constexpr const char* texts[] = {"Straight", "Along Plane Normal", "Onto Plane Intersection"};
    for (int index = 0; index < 3; ++index) {
        auto* button = new QPushButton(texts[index], this);
        button->setCheckable(true);
        button->setObjectName(QString("projection_%1").arg(index));
        choices_->addButton(button, index);
        pictures->addWidget(button);
        // The index is captured by value because the loop variable is gone by the time a click
        // arrives. The same number is the button's id in the group.
        connect(button, &QPushButton::clicked, this, [this, index] { choice_ = index; });
    }
    // Checking a button from code emits no clicked signal, so this relies on choice_ starting at 0
    // to agree with the button shown.
    choices_->button(0)->setChecked(true);
    layout->addLayout(pictures);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("ok");
    ok->setDefault(true);
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("cancel");
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] { accept(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    const services::DialogPosition position = services::load_dialog_position(project_edge_position);
    if (position.stored())
        move(position.x, position.y);
}

int CDialogProjectEdge3D::GetChoice() const { return choice_ == 0 || choice_ == 1 ? choice_ : 2; }

void CDialogProjectEdge3D::accept()
{
    // Cancel goes through reject, so a window moved and then cancelled keeps its earlier stored
    // position.
    services::save_dialog_position(project_edge_position, {pos().x(), pos().y()});
    QDialog::accept();
}

}  // namespace dialogs
