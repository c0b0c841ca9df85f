/*
 * Lets the user pick one colour and one line type for contour lines. exec() loads both lists from
 * the public members, and accept() writes the selections back before closing, so Cancel leaves the
 * members as the opener set them.
 */
#include "dialogs/export_geo/dialog_contour_settings.h"

#include "dialogs/export_common/dialog_buttons.h"
#include "dialogs/export_common/export_color_combo_box.h"
#include "dialogs/export_geo/geo_colour_lists.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace dialogs {

CDialogContourSettings::CDialogContourSettings(QWidget* parent)
    : QDialog(parent), colours_(new CExportColorComboBox(true, this)), line_types_(new QComboBox(this))
{
    setWindowTitle("Contour Settings");
    // The entries must exist before OnInitDialog can select one of them.
    fill_line_types(*line_types_);
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox("Contour lines", this);
    auto* form = new QFormLayout(group);
    form->addRow("Color", colours_);
    form->addRow("Line type", line_types_);
    layout->addWidget(group);
    // The returned OK button is not kept: both values come from lists, so there is no typed text
    // to check.
    add_ok_cancel_buttons(*this, *layout);
}

int CDialogContourSettings::exec()
{
    OnInitDialog();
    return QDialog::exec();
}

void CDialogContourSettings::OnInitDialog()
{
    select_geo_colour(*colours_, m_intContourLineColor);
    select_line_type(*line_types_, m_intContourLineType);
}

void CDialogContourSettings::accept()
{
    read_geo_colour(*colours_, m_intContourLineColor);
    read_line_type(*line_types_, m_intContourLineType);
    QDialog::accept();
}

}  // namespace dialogs
