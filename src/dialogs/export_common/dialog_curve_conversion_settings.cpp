/*
 * Lets the user edit the curve conversion members as text and keeps OK enabled only while the
 * input is valid. exec() fills the controls through OnInitDialog(); from then on every text
 * change, arrow step or radio click ends in Update(), which judges the whole input anew. accept()
 * trusts that judgement and copies the texts back into the members, so a new field needs its rule
 * in Update() as well as its line in accept().
 */
#include "dialogs/export_common/dialog_curve_conversion_settings.h"

#include "dialogs/export_common/dialog_buttons.h"
#include "dialogs/export_common/spin_arrows.h"
#include "dialogs/shell/dialog_value.h"
#include "platform/services/c_locale.h"
#include "platform/services/number_text.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>

namespace dialogs {

namespace {

std::string text_of(const QLineEdit* edit) { return edit->text().toStdString(); }
void set_text(QLineEdit* edit, const std::string& text) { edit->setText(QString::fromStdString(text)); }

// A label that opens the step of its value when clicked.
QPushButton* step_label(const char* text, QWidget* parent)
{
    auto* label = new QPushButton(text, parent);
    label->setFlat(true);
    return label;
}

bool is_number(const QLineEdit* edit)
{
    std::string text = text_of(edit);
    return services::is_number_text(text);
}

// The result of the parse is ignored here, so a caller that must tell a bad text from a number has
// to ask is_number too, as positive_number does.
double number_of(const QLineEdit* edit)
{
    double value = 0.0;
    services::parse_double(text_of(edit), value);
    return value;
}

// Refuses negative numbers and those closer to zero than 1e-8: 0.05 passes, while 0 and 1e-9 do
// not.
bool positive_number(const QLineEdit* edit)
{
    const double v = number_of(edit);
    return is_number(edit) && v >= 0.0 && std::fabs(v) >= 1e-8;
}

}  // namespace

CDialogCurveConversionSettings::CDialogCurveConversionSettings(QWidget* parent)
    : QDialog(parent), arcs_(new QLineEdit(this)), points_(new QLineEdit(this)), tolerance_(new QLineEdit(this)),
      radius_(new QLineEdit(this)), arcs_spin_(new SpinArrows(this)), points_spin_(new SpinArrows(this)),
      tolerance_spin_(new SpinArrows(this)), radius_spin_(new SpinArrows(this)),
      as_lines_(new QRadioButton("As lines", this)), as_arcs_(new QRadioButton("As arcs", this))
{
    setWindowTitle("Curve Conversion Settings");
    auto* layout = new QVBoxLayout(this);
    auto* ellipse = new QGroupBox("Ellipse", this);
    auto* ellipse_grid = new QGridLayout(ellipse);
    auto* arcs_label = step_label("Number of arcs", ellipse);
    ellipse_grid->addWidget(arcs_label, 0, 0);
    ellipse_grid->addWidget(arcs_, 0, 1);
    ellipse_grid->addWidget(arcs_spin_, 0, 2);
    layout->addWidget(ellipse);

    auto* spline = new QGroupBox("Spline", this);
    auto* spline_grid = new QGridLayout(spline);
    spline_grid->addWidget(as_lines_, 0, 0);
    spline_grid->addWidget(as_arcs_, 0, 1);
    auto* points_label = step_label("Control Points", spline);
    spline_grid->addWidget(points_label, 1, 0);
    spline_grid->addWidget(points_, 1, 1);
    spline_grid->addWidget(points_spin_, 1, 2);
    auto* tolerance_label = step_label("Tolerance", spline);
    spline_grid->addWidget(tolerance_label, 2, 0);
    spline_grid->addWidget(tolerance_, 2, 1);
    spline_grid->addWidget(tolerance_spin_, 2, 2);
    radius_label_ = step_label("Max Radius", spline);
    spline_grid->addWidget(radius_label_, 3, 0);
    spline_grid->addWidget(radius_, 3, 1);
    spline_grid->addWidget(radius_spin_, 3, 2);
    layout->addWidget(spline);

    ok_ = add_ok_cancel_buttons(*this, *layout);

    // One handler serves all four edits because Update() looks at every field anyway. The flag is
    // read at the time of the signal, so OnInitDialog() can silence it while filling.
    for (QLineEdit* edit : {arcs_, points_, tolerance_, radius_})
        connect(edit, &QLineEdit::textChanged, this, [this] {
            if (handlers_active_)
                Update();
        });
    // clicked comes only from the user, not from setChecked, so these two need no handlers_active_
    // guard.
    connect(as_lines_, &QRadioButton::clicked, this, [this] { Update(); });
    connect(as_arcs_, &QRadioButton::clicked, this, [this] { Update(); });
    // Each lambda reads its step member when the arrow is clicked, so a step changed through the
    // label applies from the next click on.
    arcs_spin_->on_step = [this](int d) { StepInteger(arcs_, m_intEllipseArcsStep, d); };
    points_spin_->on_step = [this](int d) { StepInteger(points_, m_intSplineControlPointsStep, d); };
    tolerance_spin_->on_step = [this](int d) { StepReal(tolerance_, m_dblSplineToleranceStep, d); };
    radius_spin_->on_step = [this](int d) { StepReal(radius_, m_dblMaxArcRadiusStep, d); };
    connect(arcs_label, &QPushButton::clicked, this, [this] {
        // The question works on a copy, so a cancelled answer or a step of 0 or less leaves the
        // old step in place.
        int step = m_intEllipseArcsStep;
        if (ask_integer(this, step) && step > 0)
            m_intEllipseArcsStep = step;
    });
    connect(points_label, &QPushButton::clicked, this, [this] {
        int step = m_intSplineControlPointsStep;
        if (ask_integer(this, step) && step > 0)
            m_intSplineControlPointsStep = step;
    });
    connect(tolerance_label, &QPushButton::clicked, this, [this] { ask_spin_step(this, m_dblSplineToleranceStep); });
    connect(radius_label_, &QPushButton::clicked, this, [this] { ask_spin_step(this, m_dblMaxArcRadiusStep); });
}

int CDialogCurveConversionSettings::exec()
{
    OnInitDialog();
    return QDialog::exec();
}

void CDialogCurveConversionSettings::OnInitDialog()
{
    // setText emits textChanged, and Update() would otherwise run on half-filled controls. It
    // matters again on a second exec(), when the flag is still true from the first; the one
    // Update() below then judges the complete set.
    handlers_active_ = false;
    set_text(arcs_, services::c_format("%d", m_intEllipseArcs));
    set_text(points_, services::c_format("%d", m_intSplineControlPoints));
    set_text(tolerance_, services::format_number(m_dblSplineTolerance, 8, true));
    set_text(radius_, services::format_number(m_dblMaxArcRadius, 8, true));
    as_lines_->setChecked(m_intSplineConversion == 1);
    // Any stored value other than 1 shows as arcs, and accept() then writes it back as 2.
    as_arcs_->setChecked(m_intSplineConversion != 1);
    Update();
    handlers_active_ = true;
}

// Sets the enabled state of the arrows, the radius row and OK from the present texts. ok starts
// true and each field can only turn it false, so the order of the fields does not matter. Arrows
// follow a looser rule than OK: they need only a readable number, so that the user can step from
// an invalid value to a valid one.
void CDialogCurveConversionSettings::Update()
{
    bool ok = true;
    // Number of arcs: an integer of at least 4 and a multiple of 4.
    if (arcs_->text().isEmpty()) {
        arcs_spin_->setEnabled(false);
        ok = false;
    } else {
        // A text that is no integer is refused, not read as its number prefix.
        const bool integer = services::is_integer_text(text_of(arcs_));
        arcs_spin_->setEnabled(integer);
        const int arcs = services::c_atoi(text_of(arcs_));
        // 32 passes; 33 leaves a remainder of 1 and disables OK, though the arrows stay usable.
        // With the default step of 1, stepping up from 32 therefore enables OK again only at 36.
        ok = ok && integer && arcs >= 4 && arcs % 4 == 0;
    }
    if (points_->text().isEmpty()) {
        points_spin_->setEnabled(false);
        ok = false;
    } else {
        const bool integer = services::is_integer_text(text_of(points_));
        points_spin_->setEnabled(integer);
        ok = ok && integer && services::c_atoi(text_of(points_)) >= 2;
    }
    if (tolerance_->text().isEmpty()) {
        tolerance_spin_->setEnabled(false);
        ok = false;
    } else {
        tolerance_spin_->setEnabled(is_number(tolerance_));
        ok = ok && positive_number(tolerance_);
    }
    // The radius counts only for splines as arcs. In lines mode its text may be empty or
    // unreadable without blocking OK.
    const bool arcs_mode = !as_lines_->isChecked();
    radius_label_->setEnabled(arcs_mode);
    radius_->setEnabled(arcs_mode);
    radius_spin_->setEnabled(arcs_mode && is_number(radius_));
    if (arcs_mode)
        ok = ok && !radius_->text().isEmpty() && positive_number(radius_);
    ok_->setEnabled(ok);
}

void CDialogCurveConversionSettings::StepInteger(QLineEdit* edit, int step, int direction)
{
    if (edit->text().isEmpty())
        return;
    // Stepping down stops at 0, which Update() still refuses for both integer fields. set_text
    // fires textChanged, so OK is judged again without a call here.
    const int value = std::max(0, services::c_atoi(text_of(edit)) + direction * step);
    set_text(edit, services::c_format("%d", value));
}

void CDialogCurveConversionSettings::StepReal(QLineEdit* edit, double step, int direction)
{
    if (edit->text().isEmpty())
        return;
    // A tolerance of 0.05 with a step of 0.01 goes to 0.04 on the down arrow; five clicks down
    // reach 0, where OK is disabled.
    double value = number_of(edit) + direction * step;
    // A result a rounding error below 0 is 0, not a tiny negative.
    if (value < 0.0 || std::fabs(value) < 1e-12)
        value = 0.0;
    set_text(edit, services::c_format("%.8g", value));
}

void CDialogCurveConversionSettings::accept()
{
    // accept() can also be called without the button, so the last verdict of Update() is asked
    // here before any member is written.
    if (!ok_->isEnabled())
        return;
    m_intEllipseArcs = services::c_atoi(text_of(arcs_));
    m_intSplineConversion = as_lines_->isChecked() ? 1 : 2;
    m_intSplineControlPoints = services::c_atoi(text_of(points_));
    m_dblSplineTolerance = number_of(tolerance_);
    // In lines mode the edit is disabled and unchecked, so the member keeps its former radius.
    if (radius_->isEnabled())
        m_dblMaxArcRadius = number_of(radius_);
    QDialog::accept();
}

}  // namespace dialogs
