/*
 * Builds a small form for H and D and, on OK, turns both texts into numbers, passes them with the
 * thickness to inner_radius_from_pin_height and keeps the rounded radius. The dialog closes with
 * OK only when each of these steps succeeds; otherwise it stays open with the texts as typed. The
 * caller reads Ri() after an accepted run.
 */
#include "dialogs/compensation/dialog_test_bend_height.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

#include "compensation/test_bend_fit.h"
#include "options/options_holder.h"
#include "platform/services/messages.h"
#include "platform/services/number_text.h"
#include "platform/services/string_ids.h"
#include "platform/services/string_table.h"

namespace dialogs {

namespace {

QString text_of(double value) { return QString::fromStdString(services::ddx_double_to_text(value)); }

// The value counts only when this returns true; both the form check and the parse must pass.
bool read_number(const QLineEdit& edit, double& value)
{
    std::string text = edit.text().toStdString();
    return services::is_number_text(text) && services::parse_double(text, value);
}

}  // namespace

CDialogTestBendHeight::CDialogTestBendHeight(QWidget* parent, double t, double D, double H, double Ri)
    : QDialog(parent), D_(D), H_(H), t_(t), Ri_(Ri)
{
    setWindowTitle("H");
    auto* layout = new QFormLayout(this);
    height_edit_ = new QLineEdit(text_of(H), this);
    height_edit_->setObjectName("height");
    diameter_edit_ = new QLineEdit(text_of(D), this);
    diameter_edit_->setObjectName("diameter");
    layout->addRow("H", height_edit_);
    layout->addRow("D", diameter_edit_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)
        ->setText(QString::fromStdString(services::load_string(services::ids::IDS_OK)));
    buttons->button(QDialogButtonBox::Cancel)
        ->setText(QString::fromStdString(services::load_string(services::ids::IDS_CANCEL)));
    layout->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void CDialogTestBendHeight::accept()
{
    double d = 0;
    double h = 0;
    // A text that is not a number leaves the dialog open without a message, and D_, H_ and Ri_
    // keep their values.
    if (!read_number(*diameter_edit_, d) || !read_number(*height_edit_, h))
        return;
    D_ = d;
    H_ = h;
    const auto outcome = compensation::inner_radius_from_pin_height(t_, D_, H_);
    if (!outcome.inner_radius) {
        services::message_box(outcome.message_id);
        return;
    }
    // Shown to the General length precision, so the value is kept at it.
    const double rounded =
        services::ddx_text_to_double(COptionsHolder::FormatValue(*outcome.inner_radius, false, false));
    // A radius that was positive before rounding can become 0 here. The negated test also refuses
    // a NaN.
    if (!(rounded > 0.0)) {
        services::message_box(compensation::test_bend_messages::total_height_too_large);
        return;
    }
    // Ri_ is set only after the last check, so a refused OK leaves the earlier radius in place.
    Ri_ = rounded;
    QDialog::accept();
}

}  // namespace dialogs
