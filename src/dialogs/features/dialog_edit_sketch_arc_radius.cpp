/*
 * Asks for an arc's radius and for how its centre behaves, or for turning the arc into a line. The
 * caller sets m_dblRadius before exec; showEvent then fills the controls from it and from the
 * stored mode, and accept reads them back. The run function at the end turns the dialog's three
 * outcomes into one answer.
 */
#include "dialogs/features/dialog_edit_sketch_arc_radius.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "dialogs/shell/number_field.h"
#include "options/options_holder.h"
#include "platform/services/messages.h"
#include "platform/services/settings_profile.h"

namespace dialogs {

namespace {

constexpr const char* section = "EditSketchArcRadius";
constexpr const char* mode_value = "m_intEditMode";

}  // namespace

CDialogEditSketchArcRadius::CDialogEditSketchArcRadius(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Edit Radius");
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout();
    row->addWidget(new QLabel("Radius", this));
    radius_ = new QLineEdit(this);
    radius_->setObjectName("radius");
    row->addWidget(radius_);
    layout->addLayout(row);
    auto* mode = new QGroupBox("Mode", this);
    auto* modes = new QVBoxLayout(mode);
    lock_centre_ = new QRadioButton("Lock Center", mode);
    lock_centre_->setObjectName("lock_center");
    move_centre_ = new QRadioButton("Move Center", mode);
    move_centre_->setObjectName("move_center");
    modes->addWidget(lock_centre_);
    modes->addWidget(move_centre_);
    layout->addWidget(mode);
    auto* convert = new QPushButton("Convert to Line", this);
    convert->setObjectName("convert_to_line");
    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("ok");
    ok->setDefault(true);
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("cancel");
    layout->addWidget(convert);
    layout->addWidget(ok);
    layout->addWidget(cancel);
    // Ends the dialog directly, without accept, so the radius text isn't checked and the mode
    // isn't stored.
    connect(convert, &QPushButton::clicked, this, [this] { done(convert_to_line_result); });
    // accept is virtual, so the base class pointer still reaches the override below with its
    // checks.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CDialogEditSketchArcRadius::showEvent(QShowEvent* event)
{
    // The present member is the default when no mode is stored; a value other than 1 selects Lock
    // Center.
    m_intEditMode = services::SettingsProfile::current().get_int(section, mode_value, m_intEditMode);
    // Shown at the length precision; left as shown, the radius keeps its
    // full value.
    shown_ = COptionsHolder::FormatValue(m_dblRadius, false, true);
    radius_->setText(QString::fromStdString(shown_));
    (m_intEditMode == 1 ? move_centre_ : lock_centre_)->setChecked(true);
    QDialog::showEvent(event);
}

void CDialogEditSketchArcRadius::accept()
{
    const std::string text = radius_->text().toStdString();
    double typed = m_dblRadius;
    // Text equal to shown_ is not parsed: if 12.34567 appears as 12.35 and stays so, typed keeps
    // 12.34567. Changed text must be a number.
    if (text != shown_ && !read_number_field(text, typed)) {
        services::message_box(number_field_message);
        // Returning before QDialog::accept keeps the dialog open with the text as typed, and
        // neither radius nor mode is changed.
        return;
    }
    m_dblRadius = typed;
    m_intEditMode = move_centre_->isChecked() ? 1 : 0;
    // Stored only on OK, so a cancelled choice isn't remembered.
    services::SettingsProfile::current().set_int(section, mode_value, m_intEditMode);
    QDialog::accept();
}

edit_radius_answer run_edit_sketch_arc_radius(QWidget* parent, edit_radius_values& values)
{
    CDialogEditSketchArcRadius dialog(parent);
    dialog.m_dblRadius = values.radius;
    const int result = dialog.exec();
    // Tested before the general check, which would take this result for a cancel. Values are
    // written only on OK.
    if (result == CDialogEditSketchArcRadius::convert_to_line_result)
        return edit_radius_answer::convert_to_line;
    if (result != QDialog::Accepted)
        return edit_radius_answer::cancelled;
    values.radius = dialog.m_dblRadius;
    values.move_centre = dialog.m_intEditMode == 1;
    return edit_radius_answer::confirmed;
}

}  // namespace dialogs
