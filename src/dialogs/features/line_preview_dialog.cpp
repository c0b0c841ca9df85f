/*
 * Carries typed values from a dialog's fields to a construction line and restores the line when
 * the dialog ends. Derived classes supply the reading, applying, restoring and checking steps; the
 * base fixes their order. changed_ records edits not yet applied, and handling_changes_ separates
 * the user's edits from the dialog's own writes.
 */
#include "dialogs/features/line_preview_dialog.h"

#include <QLineEdit>
#include <QToolButton>

#include <string>

#include "model/neighbours/shell_neighbour.h"
#include "options/options_holder.h"
#include "sketch/construction_line.h"
#include "sketch/sketch_plane.h"

namespace dialogs {

QString value_text(double value, bool angle)
{
    return QString::fromStdString(COptionsHolder::FormatValue(value, angle, true));
}

bool number_in(const QLineEdit& edit, double& value)
{
    std::string text = edit.text().toStdString();
    return COptionsHolder::IsNumberText(text) && COptionsHolder::ParseDouble(text, value);
}

QToolButton* arrow_button(QWidget* parent, Qt::ArrowType type, const char* name)
{
    auto* button = new QToolButton(parent);
    button->setArrowType(type);
    button->setObjectName(name);
    return button;
}

CLinePreviewDialog::CLinePreviewDialog(QWidget* parent) : QDialog(parent) {}

void CLinePreviewDialog::watch(QLineEdit& edit)
{
    connect(&edit, &QLineEdit::textChanged, this, [this] {
        if (handling_changes_) {
            changed_ = true;
            validate();
        }
    });
}

void CLinePreviewDialog::write_quietly(QLineEdit& edit, const QString& text)
{
    // setText emits textChanged before it returns, so the flag need only be off around this call.
    // It always ends up on, even if the caller had turned it off.
    handling_changes_ = false;
    edit.setText(text);
    handling_changes_ = true;
}

bool CLinePreviewDialog::spin(QLineEdit& edit, int steps, bool angle, const std::function<bool(double&)>& limit,
                              double& value)
{
    double moved = 0.0;
    if (!number_in(edit, moved))
        return false;
    moved += steps;
    if (!limit(moved))
        return false;
    // Set before the text, so a validate() triggered by setText already finds the new number here.
    value = moved;
    // Written as the user's own change: Update and the checks follow it.
    edit.setText(value_text(moved, angle));
    return true;
}

void CLinePreviewDialog::show_placement(construction_line& line)
{
    line.regenerate_placement();
    line.update_display();
    if (sketch_plane* plane = line.get_SketchPlane())
        plane->update_display();
    shell_neighbour().redraw_active_view();
}

void CLinePreviewDialog::OnUpdate()
{
    // On unusable input changed_ stays set, so a later OK tries the fields again.
    if (!exchange_from_controls())
        return;
    apply();
    changed_ = false;
    validate();
}

void CLinePreviewDialog::accept()
{
    // Unusable fields keep the dialog open. Without pending edits, the members already hold what
    // was last applied.
    if (changed_) {
        if (!exchange_from_controls())
            return;
        apply();
        changed_ = false;
    }
    put_back();
    QDialog::accept();
}

void CLinePreviewDialog::reject()
{
    // Restores the line first, then the members, before the dialog ends.
    put_back();
    forget_edits();
    QDialog::reject();
}

}  // namespace dialogs
