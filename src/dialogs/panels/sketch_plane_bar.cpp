/*
 * Builds the panel once in the constructor and then only moves the chosen line kind between the
 * button group and line_kind_index_. UpdateData(true) reads the checked button and
 * UpdateData(false) checks the stored one again. Flip Side acts on the plane held here, while
 * Return to object works through the active tool manager and needs no plane. The plane and the
 * return feature are plain pointers that release_entity drops.
 */
#include "dialogs/panels/sketch_plane_bar.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/services/application_globals.h"
#include "sketch/sketch_plane.h"
#include "tools/tool_manager.h"

namespace dialogs {

namespace {

// The position here becomes the button's id and so the value of line_kind_index_;
// default_line_kind_index counts on "Point to Point" standing at 3.
constexpr const char* line_kind_names[] = {"Angular",       "Horizontal",     "Vertical", "Point to Point",
                                           "Perpendicular", "Projected Edge", "Offset",   "Delete"};

}  // namespace

CSketchPlaneBar::CSketchPlaneBar(QWidget* parent) : CVariablesBar(parent)
{
    auto* layout = new QVBoxLayout(this);
    auto* lines = new QGroupBox("Construction Lines", this);
    lines->setObjectName("construction_lines");
    auto* line_layout = new QGridLayout(lines);
    kinds_ = new QButtonGroup(this);
    kinds_->setExclusive(true);
    int index = 0;
    for (const char* name : line_kind_names) {
        auto* radio = new QPushButton(name, lines);
        radio->setCheckable(true);
        radio->setObjectName(QString("kind_%1").arg(index));
        kinds_->addButton(radio, index);
        // Two buttons to a row: "Offset" has index 6 and lands in row 3, column 0.
        line_layout->addWidget(radio, index / 2, index % 2);
        ++index;
    }
    layout->addWidget(lines);

    grid_group_ = new QGroupBox("Grid", this);
    grid_group_->setObjectName("grid_group");
    auto* grid_layout = new QGridLayout(grid_group_);
    auto* grid = new QCheckBox("Grid", grid_group_);
    grid->setObjectName("grid");
    auto* grid_spacing = new QLineEdit(grid_group_);
    grid_spacing->setObjectName("grid_spacing");
    auto* snap = new QCheckBox("Snap", grid_group_);
    snap->setObjectName("snap");
    auto* snap_spacing = new QLineEdit(grid_group_);
    snap_spacing->setObjectName("snap_spacing");
    grid_layout->addWidget(grid, 0, 0);
    grid_layout->addWidget(grid_spacing, 0, 1);
    grid_layout->addWidget(snap, 1, 0);
    grid_layout->addWidget(snap_spacing, 1, 1);
    layout->addWidget(grid_group_);

    auto* flip = new QPushButton("Flip Side", this);
    flip->setObjectName("flip_side");
    auto* finish = new QPushButton("Finish Sketch", this);
    finish->setObjectName("finish_sketch");
    finish->setVisible(false);
    auto* back = new QPushButton("Return to object", this);
    back->setObjectName("return_to_object");
    back->setDefault(true);
    layout->addWidget(flip);
    layout->addWidget(finish);
    layout->addWidget(back);
    layout->addStretch();
    connect(flip, &QPushButton::clicked, this, [this] { OnFlipSide(); });
    connect(back, &QPushButton::clicked, this, [this] { OnReturnToObject(); });
}

void CSketchPlaneBar::SetSketchPlane(sketch_plane* plane)
{
    plane_ = plane;
    UpdateData(false);
}

bool CSketchPlaneBar::UpdateData(bool save)
{
    if (save) {
        // checkedId is -1 when no button is checked; the stored kind is kept then.
        line_kind_index_ = kinds_->checkedId() >= 0 ? kinds_->checkedId() : line_kind_index_;
        return true;
    }
    // The group returns null for an id it does not have. Checking one button unchecks the former
    // one, as the group is exclusive.
    if (QAbstractButton* stored = kinds_->button(line_kind_index_))
        stored->setChecked(true);
    // No grid settings of its own: every load hides them again.
    grid_group_->setVisible(false);
    grid_group_->setEnabled(false);
    // Each control is hidden in its own right, so showing the group again would not bring them
    // back by itself.
    for (QWidget* control : grid_group_->findChildren<QWidget*>()) {
        control->setVisible(false);
        control->setEnabled(false);
    }
    return true;
}

void CSketchPlaneBar::release_entity()
{
    plane_ = nullptr;
    return_feature_ = nullptr;
}

void CSketchPlaneBar::OnReturnToObject()
{
    // The cast gives null both for no manager and for one of another type, and the button then
    // does nothing. The same goes for a manager without a construction line tool.
    auto* tools = dynamic_cast<vm_qvl_tool_manager*>(services::get_active_tool_manager());
    if (tools == nullptr || tools->tool(tool_construction_line) == nullptr)
        return;
    tools->ActivateTool(tool_none, true);
}

void CSketchPlaneBar::OnFlipSide()
{
    if (plane_ != nullptr)
        plane_->flip_Side();
}

ENTITY* CSketchPlaneBar::shown_entity() const { return plane_; }

}  // namespace dialogs
