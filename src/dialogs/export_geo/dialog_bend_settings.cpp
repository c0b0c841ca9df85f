/*
 * Edits the bend line colours, line types and hem pre-angle held in the dialog's public members.
 * Running the dialog copies the members into the controls, and accept() copies the controls back,
 * so after Cancel the edited controls have not touched them. In between, typing and the spin
 * arrows both end in Validate, which decides whether OK and the arrows are enabled. The
 * notifications_ flag keeps the dialog's own text changes from triggering that check halfway.
 */
#include "dialogs/export_geo/dialog_bend_settings.h"

#include "dialogs/export_common/dialog_buttons.h"
#include "dialogs/export_common/export_color_combo_box.h"
#include "dialogs/export_common/spin_arrows.h"
#include "dialogs/export_geo/geo_colour_lists.h"
#include "dialogs/shell/dialog_value.h"
#include "export/contours_geo/writer/geo_export_settings.h"
#include "options/options_holder.h"
#include "platform/services/c_locale.h"
#include "platform/services/number_text.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace dialogs {

namespace {

QString shown(double value) { return QString::fromStdString(COptionsHolder::FormatValue(value, false, true)); }

}  // namespace

CDialogBendSettings::CDialogBendSettings(QWidget* parent)
    : QDialog(parent), up_colours_(new CExportColorComboBox(true, this)), up_types_(new QComboBox(this)),
      down_colours_(new CExportColorComboBox(true, this)), down_types_(new QComboBox(this)),
      pre_angle_(new QLineEdit(this)), spin_(new SpinArrows(this))
{
    setWindowTitle("Bend Settings");
    fill_line_types(*up_types_);
    fill_line_types(*down_types_);
    auto* layout = new QVBoxLayout(this);
    auto* up = new QGroupBox("Bend lines up", this);
    auto* up_form = new QFormLayout(up);
    up_form->addRow("Color", up_colours_);
    up_form->addRow("Line type", up_types_);
    layout->addWidget(up);
    auto* down = new QGroupBox("Bend lines down", this);
    auto* down_form = new QFormLayout(down);
    down_form->addRow("Color", down_colours_);
    down_form->addRow("Line type", down_types_);
    layout->addWidget(down);
    auto* hem = new QGroupBox("Hem-Bend", this);
    auto* hem_row = new QHBoxLayout(hem);
    auto* label = new QPushButton("Pre-angle", hem);
    label->setFlat(true);
    hem_row->addWidget(label);
    hem_row->addWidget(pre_angle_);
    hem_row->addWidget(spin_);
    layout->addWidget(hem);
    ok_ = add_ok_cancel_buttons(*this, *layout);
    // Connected after ok_ is assigned, since Validate uses it. textChanged also fires for setText,
    // hence the flag.
    connect(pre_angle_, &QLineEdit::textChanged, this, [this] {
        if (notifications_)
            Validate();
    });
    spin_->on_step = [this](int direction) { Step(direction); };
    connect(label, &QPushButton::clicked, this, [this] { ask_spin_step(this, m_dblPreAngleForHemBendSnap); });
}

int CDialogBendSettings::exec()
{
    // Refills the controls on each run, so the opener must set the members before calling exec().
    OnInitDialog();
    return QDialog::exec();
}

void CDialogBendSettings::OnInitDialog()
{
    notifications_ = false;
    select_geo_colour(*up_colours_, m_intBendLineUpColor);
    select_line_type(*up_types_, m_intBendLineUpLineType);
    select_geo_colour(*down_colours_, m_intBendLineDownColor);
    select_line_type(*down_types_, m_intBendLineDownLineType);
    pre_angle_->setText(shown(m_dblPreAngleForHemBend));
    notifications_ = true;
    Validate();
}

void CDialogBendSettings::Validate()
{
    std::string text = pre_angle_->text().toStdString();
    // The arrows need only a number, while OK also needs a valid angle. At 180 OK is off, yet with
    // a step of 1 the down arrow still leads back to 179.
    spin_->setEnabled(COptionsHolder::IsNumberText(text));
    double v = 0.0;
    ok_->setEnabled(COptionsHolder::ParseDouble(pre_angle_->text().toStdString(), v) &&
                    export_geo::is_valid_pre_angle(v));
}

void CDialogBendSettings::Step(int direction)
{
    notifications_ = false;
    std::string text = pre_angle_->text().toStdString();
    if (COptionsHolder::IsNumberText(text)) {
        // The sign of direction picks the way: from 30 with a step of 1, direction -1 gives 29. A
        // result outside the valid range is dropped and the text stays, so 179.5 does not step up
        // to 180.5.
        const double v = services::c_atof(text) + direction * m_dblPreAngleForHemBendSnap;
        if (export_geo::is_valid_pre_angle(v))
            pre_angle_->setText(shown(v));
    }
    notifications_ = true;
    Validate();
}

void CDialogBendSettings::accept()
{
    // accept() is public and can be reached without a click on OK, so a disabled button alone
    // would not keep an invalid angle out.
    if (!ok_->isEnabled())
        return;
    read_geo_colour(*up_colours_, m_intBendLineUpColor);
    read_line_type(*up_types_, m_intBendLineUpLineType);
    read_geo_colour(*down_colours_, m_intBendLineDownColor);
    read_line_type(*down_types_, m_intBendLineDownLineType);
    double v = 0.0;
    if (COptionsHolder::ParseDouble(pre_angle_->text().toStdString(), v))
        m_dblPreAngleForHemBend = v;
    QDialog::accept();
}

}  // namespace dialogs
