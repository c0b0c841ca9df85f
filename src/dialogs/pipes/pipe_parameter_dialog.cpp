#include "dialogs/pipes/pipe_parameter_dialog.h"

#include "dialogs/pipes/pipe_dialog_ok.h"
#include "dialogs/shell/number_field.h"
#include "dialogs/shell/window_position.h"
#include "platform/services/messages.h"
#include "platform/services/number_text.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cstdio>

namespace pipe_dialogs {
namespace {

// "m_dblPipeNo07Diameter" is shown as "Diameter": the part after the kind's
// common stem.
QString label_of(std::string_view name) {
    static constexpr std::string_view stems[] = {"m_dblPipeNo", "m_intPipeNo", "m_dblPipe", "m_intPipe", "m_pipe",
                                                 "m_int"};
    for (std::string_view stem : stems) {
        if (name.substr(0, stem.size()) == stem) {
            name.remove_prefix(stem.size());
            break;
        }
    }
    while (!name.empty() && name.front() >= '0' && name.front() <= '9') name.remove_prefix(1);
    return QString::fromUtf8(name.data(), qsizetype(name.size()));
}

QString text_of(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

PipeParameterDialog::PipeParameterDialog(const PipeKind& kind, PipeUnits units, PipeBuilders& builders,
                                         QWidget* parent)
    : QDialog(parent), values_(load_pipe_values(kind, units)), builders_(builders) {
    setWindowTitle(QString());
    auto* form = new QFormLayout;
    for (const PipeValueSpec& spec : kind.values) {
        Field field{&spec, nullptr, {}};
        const QString label = label_of(spec.name);
        switch (spec.role) {
        case ValueRole::real:
        case ValueRole::count:
            field.edit = new QLineEdit(this);
            field.edit->setObjectName(QString::fromUtf8(spec.name.data(), qsizetype(spec.name.size())));
            form->addRow(label, field.edit);
            break;
        case ValueRole::measure:
        case ValueRole::link_form: {
            auto* row = new QHBoxLayout;
            auto* group = new QButtonGroup(this);
            static const char* const measure_texts[] = {"Outside", "Mid-line", "Inside"};
            for (int choice = 0; choice < 3; ++choice) {
                QAbstractButton* button = nullptr;
                if (spec.role == ValueRole::measure) {
                    button = new QRadioButton(measure_texts[choice], this);
                } else {
                    auto* push = new QPushButton(QString::number(choice + 1), this);
                    push->setCheckable(true);
                    button = push;
                }
                group->addButton(button, choice);
                row->addWidget(button);
                field.buttons.push_back(button);
            }
            form->addRow(label, row);
            break;
        }
        case ValueRole::split: {
            // Each mark toggles on its own; no mark unchecks another.
            auto* box = new QCheckBox(this);
            form->addRow(label, box);
            field.buttons.push_back(box);
            break;
        }
        }
        fields_.push_back(std::move(field));
    }
    if (kind.id == PipeKindId::No05 || kind.id == PipeKindId::ConeCylinder) {
        derived_ = new QLabel(this);
        form->addRow(kind.id == PipeKindId::No05 ? "d:" : "Angle:", derived_);
        for (const char* source : {"m_dblPipeNo05Diameter", "m_dblPipeNo05MajorMinor",
                                   "m_dblPipeConeCylinderTopToCenterX", "m_dblPipeConeCylinderTopToCenterY"}) {
            if (auto* edit = qobject_cast<QLineEdit*>(field(source))) {
                connect(edit, &QLineEdit::textChanged, this, [this] { update_derived_text(); });
            }
        }
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    show_values();
}

QWidget* PipeParameterDialog::field(std::string_view value_name) const {
    for (const Field& f : fields_) {
        if (f.spec->name != value_name) continue;
        if (f.edit) return f.edit;
        return f.buttons.size() == 1 ? static_cast<QWidget*>(f.buttons.front()) : nullptr;
    }
    return nullptr;
}

QString PipeParameterDialog::derived_text() const { return derived_ ? derived_->text() : QString(); }

void PipeParameterDialog::show_values() {
    for (const Field& f : fields_) {
        if (f.edit) {
            const double value = values_.real(f.spec->name);
            f.edit->setText(f.spec->role == ValueRole::count ? QString::number(int(value))
                                                              : text_of(dialogs::number_field_text(value)));
        } else if (f.spec->role == ValueRole::split) {
            f.buttons.front()->setChecked(values_.integer(f.spec->name) != 0);
        } else {
            const int choice = values_.integer(f.spec->name);
            if (choice >= 0 && choice < int(f.buttons.size())) f.buttons[std::size_t(choice)]->setChecked(true);
        }
    }
    update_derived_text();
}

std::optional<PipeValues> PipeParameterDialog::transferred_values() {
    PipeValues taken = values_;
    for (const Field& f : fields_) {
        if (f.edit) {
            // The same words and rules as every other dialog's number and
            // integer fields.
            double number = 0.0;
            const std::string text = f.edit->text().trimmed().toStdString();
            const bool is_count = f.spec->role == ValueRole::count;
            const bool read = is_count ? services::is_integer_text(text) : dialogs::read_number_field(text, number);
            if (!read) {
                services::message_box(is_count ? "Please enter an integer." : dialogs::number_field_message);
                f.edit->setFocus();
                f.edit->selectAll();
                return std::nullopt;
            }
            taken.set(f.spec->name, is_count ? double(services::ddx_text_to_int(text)) : number);
        } else if (f.spec->role == ValueRole::split) {
            taken.set(f.spec->name, f.buttons.front()->isChecked() ? 1.0 : 0.0);
        } else {
            for (std::size_t choice = 0; choice < f.buttons.size(); ++choice) {
                if (f.buttons[choice]->isChecked()) taken.set(f.spec->name, double(choice));
            }
        }
    }
    return taken;
}

void PipeParameterDialog::update_derived_text() {
    if (!derived_) return;
    // While a number is being typed ("12.") the shown value stays as it was.
    const auto number_in = [this](const char* name, double& value) {
        auto* edit = qobject_cast<QLineEdit*>(field(name));
        if (!edit) return false;
        std::string text = edit->text().toStdString();
        return services::is_number_text(text) && services::parse_double(text, value);
    };
    char text[64] = "";
    if (values_.kind().id == PipeKindId::No05) {
        double diameter = 0.0;
        double ratio = 0.0;
        // A ratio the check would refuse shows no d rather than a division by it.
        if (number_in("m_dblPipeNo05Diameter", diameter) && number_in("m_dblPipeNo05MajorMinor", ratio)) {
            if (ratio >= 0.0001) std::snprintf(text, sizeof text, "%.2f", diameter / ratio);
            derived_->setText(text);
        }
    } else {
        double x = 0.0;
        double y = 0.0;
        if (number_in("m_dblPipeConeCylinderTopToCenterX", x) && number_in("m_dblPipeConeCylinderTopToCenterY", y)) {
            std::snprintf(text, sizeof text, "%.2f", cone_cylinder_top_angle(x, y));
            derived_->setText(text);
        }
    }
}

void PipeParameterDialog::accept() {
    std::optional<PipeValues> taken = transferred_values();
    if (!taken) return;
    if (values_.kind().id == PipeKindId::ConeCylinder) {
        taken->set("m_dblPipeConeCylinderTopAngle",
                   cone_cylinder_top_angle(taken->real("m_dblPipeConeCylinderTopToCenterX"),
                                           taken->real("m_dblPipeConeCylinderTopToCenterY")));
    }
    const QPoint corner = pos();
    if (accept_pipe_values(*taken, builders_, {corner.x(), corner.y()}) != PipeOkOutcome::built) return;
    values_ = *taken;
    QDialog::accept();
}

void PipeParameterDialog::showEvent(QShowEvent* event) {
    if (!position_restored_) {
        position_restored_ = true;
        dialogs::restore_window_position(*this, values_.kind().position_name);
    }
    QDialog::showEvent(event);
}

}  // namespace pipe_dialogs
