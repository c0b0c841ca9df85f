/*
 * Gives the docked panels their shared base: finding the part and model behind the shown entity,
 * and stepping numeric fields. A step is computed by free functions that touch no widget; the
 * member functions then write an accepted result to the field and, on request, to the panel's
 * member.
 */
#include "dialogs/panels/variables_bar.h"

#include <QLineEdit>

#include <cmath>
#include <cstdlib>
#include <string>

#include "model/design/feature.h"
#include "model/part/smpart.h"
#include "options/options_holder.h"

namespace dialogs {

namespace {

// The kernel's equality tolerance for lengths and angles.
constexpr double equal_tolerance = 1e-6;

bool is_equal(double a, double b) { return std::fabs(a - b) < equal_tolerance; }

// With a maximum of 10, a value of 10.0000005 still passes, so rounding noise cannot block a step
// onto the bound.
bool inside(double value, double minimum, double maximum)
{
    return (value >= minimum || is_equal(value, minimum)) && (value <= maximum || is_equal(value, maximum));
}

std::string field_text(const QLineEdit& edit) { return edit.text().toStdString(); }

}  // namespace

SpinStep spin_double(const std::string& text, double step, bool angle, double minimum, double maximum)
{
    if (text.empty())
        return {};
    // The step is subtracted, so "10" with a step of -5 gives 15. Text that does not start with a
    // number reads as 0.
    double value = std::atof(text.c_str()) - step;
    if (!std::isfinite(value) || !inside(value, minimum, maximum))
        return {};
    // The range is checked before this wrap: 359 stepped by -1 becomes 0 only if the maximum
    // admits 360.
    if (angle && is_equal(value, 360.0))
        value = 0.0;
    return {true, value};
}

SpinStep spin_int(const std::string& text, int step, int minimum, int maximum)
{
    if (text.empty())
        return {};
    // The subtraction is done in 64 bits, so it cannot overflow near the limits of int; a result
    // that passes the bounds fits an int again.
    const long long value = static_cast<long long>(std::atoi(text.c_str())) - step;
    if (value < minimum || value > maximum)
        return {};
    return {true, static_cast<double>(value)};
}

double snap_step(int delta, bool angle, double sketch_snap)
{
    if (angle)
        return delta;
    // Only the sign of the delta counts here: with a snap of 0.5, deltas of 3 and 1 both step by
    // 0.5, and 0 counts as positive.
    return delta < 0 ? -sketch_snap : sketch_snap;
}

CVariablesBar::CVariablesBar(QWidget* parent) : QWidget(parent) {}
CVariablesBar::~CVariablesBar() = default;

smpart* CVariablesBar::shown_part() const
{
    ENTITY* shown = shown_entity();
    // The part test comes first because a part is its own answer, while a feature has to be asked
    // for its part.
    if (is_smpart(shown))
        return static_cast<smpart*>(shown);
    if (is_feature(shown))
        return static_cast<feature*>(shown)->get_SMPart();
    return nullptr;
}

smpart_manager* CVariablesBar::shown_model() const
{
    const smpart* part = shown_part();
    return part != nullptr ? part->get_SMPartManager() : nullptr;
}

bool CVariablesBar::Create()
{
    created_ = OnInitBar();
    return created_;
}

void CVariablesBar::OnEditKeyUp(int) {}

bool CVariablesBar::OnInitBar()
{
    UpdateData(false);
    return true;
}

bool CVariablesBar::UpdateData(bool) { return true; }

void CVariablesBar::SpinDoubleEdit(double& member, QLineEdit& edit, double step, bool store, bool angle,
                                   double minimum, double maximum)
{
    const SpinStep result = spin_double(field_text(edit), step, angle, minimum, maximum);
    if (!result.taken)
        return;
    // Setting the text raises the field's change signal, through which most
    // panels take the value.
    edit.setText(QString::fromStdString(COptionsHolder::FormatValue(result.value, angle, true)));
    if (!store)
        return;
    // The member is set before the exchange, which reads the controls into the members and then
    // reloads the controls from them.
    member = result.value;
    UpdateData(true);
    UpdateData(false);
}

void CVariablesBar::SpinIntEdit(int& member, QLineEdit& edit, int step, bool store, int minimum, int maximum)
{
    const SpinStep result = spin_int(field_text(edit), step, minimum, maximum);
    if (!result.taken)
        return;
    const int value = static_cast<int>(result.value);
    edit.setText(QString::number(value));
    if (!store)
        return;
    member = value;
    UpdateData(true);
    UpdateData(false);
}

void CVariablesBar::SpinSnapEdit(double& member, QLineEdit& edit, int delta, bool store, bool angle, double minimum,
                                 double maximum)
{
    // A snap of 1.0 stands in while no general options are loaded.
    const double snap = COptionsHolder::HasGeneral() ? COptionsHolder::GetDesigner().m_dblSketchSnap : 1.0;
    SpinDoubleEdit(member, edit, snap_step(delta, angle, snap), store, angle, minimum, maximum);
}

}  // namespace dialogs
