/*
 * Binds dialog controls to member variables, each binding a pair of functions that write the
 * control and read it back. ToControls runs the writers and FromControls the readers, both in the
 * order the bindings were added. The functions hold pointers to the controls and references to the
 * members, so both must outlive the use of the Exchange.
 */
#include "dialogs/options/exchange.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSlider>

#include "dialogs/shell/number_field.h"
#include "platform/services/messages.h"
#include "platform/services/number_text.h"

namespace dialogs {

namespace {

// Returns false so that a reader can report and fail in one statement.
bool refuse(QLineEdit* edit, const std::string& message)
{
    services::message_box(message);
    edit->setFocus();
    edit->selectAll();
    return false;
}

}  // namespace

void Exchange::Add(std::function<void()> to_control, std::function<bool()> from_control)
{
    bindings_.push_back({std::move(to_control), std::move(from_control)});
}

void Exchange::ToControls()
{
    // Marks the time in which changes to the controls come from here and not from the user.
    writing_ = true;
    for (const Binding& binding : bindings_)
        binding.to_control();
    writing_ = false;
}

bool Exchange::FromControls() const
{
    // Stops at the first refusal, so the user sees one message at a time. Members bound earlier
    // have already been written by then: if the third of five fails, the first two hold new values
    // and the last three their old ones.
    for (const Binding& binding : bindings_)
        if (!binding.from_control())
            return false;
    return true;
}

void Exchange::Check(QCheckBox* box, int& member)
{
    Add([box, &member] { box->setChecked(member != 0); },
        [box, &member] {
            member = box->isChecked() ? 1 : 0;
            return true;
        });
}

void Exchange::Check(QCheckBox* box, bool& member)
{
    Add([box, &member] { box->setChecked(member); },
        [box, &member] {
            member = box->isChecked();
            return true;
        });
}

void Exchange::Slider(QSlider* slider, int& member)
{
    Add([slider, &member] { slider->setValue(member); },
        [slider, &member] {
            member = slider->value();
            return true;
        });
}

void Exchange::ComboIndex(QComboBox* combo, int& member)
{
    // With five entries a member of 7 selects nothing, and reading back then leaves the 7 in
    // place.
    Add([combo, &member] { combo->setCurrentIndex(member >= 0 && member < combo->count() ? member : -1); },
        [combo, &member] {
            // A value the list cannot show stays as it is.
            if (combo->currentIndex() >= 0)
                member = combo->currentIndex();
            return true;
        });
}

void Exchange::RadioIndex(QButtonGroup* group, int& member)
{
    Add(
        [group, &member] {
            // A member that matches no button leaves the present choice alone.
            if (QAbstractButton* button = group->button(member))
                button->setChecked(true);
        },
        [group, &member] {
            // checkedId is -1 when nothing is checked, and ids that QButtonGroup assigns by itself
            // are negative too, so the buttons need explicit ids from 0 up.
            if (group->checkedId() >= 0)
                member = group->checkedId();
            return true;
        });
}

void Exchange::Double(QLineEdit* edit, double& member, std::optional<NumberRange> range)
{
    Add([edit, &member] { edit->setText(QString::fromStdString(number_field_text(member))); },
        [edit, &member, range] {
            // Read into a local first, so a refused entry leaves the member unchanged.
            double value = 0.0;
            if (!read_number_field(edit->text().toStdString(), value))
                return refuse(edit, std::string(number_field_message));
            // Both limits are themselves accepted; without a range any number that can be read
            // passes.
            if (range && (value < range->minimum || value > range->maximum))
                return refuse(edit, "Please enter a number between " + number_field_text(range->minimum) + " and " +
                                        number_field_text(range->maximum) + ".");
            member = value;
            return true;
        });
}

void Exchange::Integer(QLineEdit* edit, int& member)
{
    Add([edit, &member] { edit->setText(QString::number(member)); },
        [edit, &member] {
            const std::string text = edit->text().trimmed().toStdString();
            // Checked before the conversion, so text that is not an integer never reaches
            // ddx_text_to_int; surrounding spaces are already trimmed.
            if (!services::is_integer_text(text))
                return refuse(edit, "Please enter an integer.");
            member = services::ddx_text_to_int(text);
            return true;
        });
}

}  // namespace dialogs
