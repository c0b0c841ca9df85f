/*
 * Keeps a panel and a running measure tool in step. UpdateData(false) turns the tool's two points
 * and the held entity into text and pushes text and flag to the widgets; UpdateData(true) reads
 * just the button back into the flag. MeasurePanelOfBar is the side the tool calls, from
 * begin_measuring to end_measuring, while clicks and hiding go from the widgets to the tool.
 */
#include "dialogs/panels/measure_bar.h"

#include <QGroupBox>
#include <QHideEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "model/neighbours/tool_manager_interface.h"
#include "tools/measure_readouts.h"
#include "tools/measure_tool.h"
#include "tools/tool_manager.h"

namespace dialogs {

CMeasureBar::CMeasureBar(QWidget* parent) : CVariablesBar(parent)
{
    auto* layout = new QVBoxLayout(this);
    new_button_ = new QPushButton("New measurement", this);
    new_button_->setObjectName("new_measurement");
    new_button_->setCheckable(true);
    layout->addWidget(new_button_);
    distance_group_ = new QGroupBox("Distance", this);
    distance_group_->setObjectName("distance_group");
    distance_label_ = new QLabel(distance_group_);
    distance_label_->setObjectName("distance");
    (new QVBoxLayout(distance_group_))->addWidget(distance_label_);
    layout->addWidget(distance_group_);
    entity_group_ = new QGroupBox("Entity Info", this);
    entity_group_->setObjectName("entity_group");
    entity_label_ = new QLabel(entity_group_);
    entity_label_->setObjectName("entity");
    (new QVBoxLayout(entity_group_))->addWidget(entity_label_);
    layout->addWidget(entity_group_);
    layout->addStretch();
    // clicked comes from the user and not from setChecked, so a refresh that sets the button does
    // not call back into the tool.
    QObject::connect(new_button_, &QPushButton::clicked, this, [this] { OnNewMeasurement(); });
}

void CMeasureBar::SetEntity(ENTITY* entity)
{
    entity_ = entity;
    UpdateData(false);
}

void CMeasureBar::DisableControls(bool disable)
{
    new_button_->setEnabled(!disable);
    distance_group_->setEnabled(!disable);
    entity_group_->setEnabled(!disable);
}

bool CMeasureBar::IsNewMeasurement()
{
    UpdateData(true);
    return new_measurement_ != 0;
}

void CMeasureBar::SetNewMeasurement(int state)
{
    if (state == 1)
        new_measurement_ = 1;
    UpdateData(false);
}

void CMeasureBar::SetNewMeasurementCheck(bool checked)
{
    new_measurement_ = checked ? 1 : 0;
    new_button_->setChecked(checked);
}

bool CMeasureBar::UpdateData(bool save)
{
    if (save) {
        new_measurement_ = new_button_->isChecked() ? 1 : 0;
        return true;
    }
    if (tool_ != nullptr)
        distance_text_ = measure_distance_text(tool_->get_Origin(), tool_->get_MeasurePoint());
    const MeasuredEntityTexts texts = describe_measured_entity(entity_);
    entity_text_ = texts.text;
    short_entity_text_ = texts.short_text;
    // While the tool only picks an origin there is nothing to describe.
    if (tool_ != nullptr && !entity_group_->isEnabled())
        entity_text_.clear();
    new_button_->setChecked(new_measurement_ != 0);
    distance_label_->setText(QString::fromStdString(distance_text_));
    entity_label_->setText(QString::fromStdString(entity_text_));
    return true;
}

void CMeasureBar::OnNewMeasurement()
{
    // The flag is read from the button first; otherwise the next UpdateData(false) would set the
    // button back to the old flag.
    UpdateData(true);
    if (tool_ != nullptr)
        tool_->set_NewMeasurement(true);
}

void CMeasureBar::OnHidden()
{
    if (!close_on_hide_ || tool_ == nullptr)
        return;
    // Another tool may be active by now, and hiding the panel must not switch that one off.
    IQVLToolManager* manager = tool_->get_ToolManager();
    if (manager != nullptr && manager->IsToolActive(tool_measure))
        manager->ActivateTool(tool_none, true);
}

void CMeasureBar::hideEvent(QHideEvent* event)
{
    CVariablesBar::hideEvent(event);
    // Spontaneous hides come from the window system, as when the window is minimised, and leave
    // the tool running.
    if (!event->spontaneous())
        OnHidden();
}

void MeasurePanelOfBar::begin_measuring(IQVLMeasureTool* tool, bool select_origin)
{
    // The tool goes in first because SetNewMeasurement already refreshes from it. The closing
    // Refresh is still needed: UpdateData clears the entity text by the enabled state that
    // DisableControls has just set.
    bar_.SetMeasureTool(tool);
    bar_.SetNewMeasurement(1);
    bar_.DisableControls(select_origin);
    bar_.SetCloseToolOnHide(true);
    bar_.Refresh();
}

void MeasurePanelOfBar::end_measuring()
{
    // With the flag off, a later hide does not try to end the tool again.
    bar_.SetCloseToolOnHide(false);
    bar_.SetEntity(nullptr);
}

ENTITY* CMeasureBar::shown_entity() const { return entity_; }

}  // namespace dialogs
