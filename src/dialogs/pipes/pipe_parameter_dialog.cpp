/*
 * Turns a pipe kind's table entry into a working parameter dialog, moves numbers between its
 * fields and a PipeValues, and passes accepted values on to the builders. The constructor makes
 * widgets by the role of each value, pairs them with their specs in fields_, and finally fills
 * them from values_. After that fields_ is the shared map: showing, reading back and lookup by
 * name walk it in table order. OK reads the fields into a copy, and values_ takes that copy only
 * after a successful build, so a refused entry leaves the stored values as they were.
 */
#include "dialogs/pipes/pipe_parameter_dialog.h"

#include "dialogs/pipes/pipe_dialog_ok.h"
#include "dialogs/shell/number_field.h"
#include "dialogs/shell/window_position.h"
#include "dialogs/pipes/pipe_picture_layout.h"
#include "platform/services/messages.h"
#include "platform/services/number_text.h"
#include "platform/services/program_files.h"
#include "platform/services/string_ids.h"
#include "platform/services/string_table.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cstdio>
#include <stdexcept>
#include <string>

namespace pipe_dialogs {
namespace {

// "m_dblPipeNo07Diameter" is shown as "Diameter": the part after the kind's
// common stem.
QString label_of(std::string_view name) {
    // The first match wins, so the longer "No" stems must stand before the plain ones. "m_dblPipe"
    // tried first would leave "No07Diameter", whose digits are not at the front and so would stay.
    // A named kind keeps its name: "m_dblPipeCirCirHeight" becomes "CirCirHeight".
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

void place_centred(QWidget* widget, PicturePoint centre, int width, int height) {
    widget->setGeometry(centre.x - width / 2, centre.y - height / 2, width, height);
}

// The pointer leads into the static mark table and stays valid for the whole run. Null means the
// value has no place on the main picture, which sends its field to the wall section.
const DimensionMark* find_mark(PipeKindId kind, std::string_view value) {
    for (const DimensionMark& mark : main_picture_marks(kind)) {
        if (mark.value == value) return &mark;
    }
    return nullptr;
}

const PipeValueSpec* find_measure(const PipeKind& kind) {
    for (const PipeValueSpec& spec : kind.values) {
        if (spec.role == ValueRole::measure) return &spec;
    }
    return nullptr;
}

}  // namespace

// Both a file that is not found and one that fails to load give a null pixmap, never an error.
QPixmap load_pipe_picture(int bitmap_id) {
    QPixmap picture;
    if (const auto file = services::find_program_file(pipe_picture_file(bitmap_id))) {
        picture.load(QString::fromStdString(file->string()));
    }
    return picture;
}

namespace {

// A picture at its layout size; a missing picture leaves its place blank and
// the fields on it still usable.
QLabel* picture_label(int bitmap_id, int width, int height) {
    // The label starts without a parent; the dialog's layout adopts it at the end of the
    // constructor, together with the fields placed on it.
    auto* label = new QLabel;
    label->setObjectName(QStringLiteral("bitmap_%1").arg(bitmap_id));
    label->setFixedSize(width, height);
    label->setPixmap(load_pipe_picture(bitmap_id));
    return label;
}

}  // namespace

// The fields keep pointers to the specs inside kind.values, so kind has to outlive the dialog just
// as the builders do.
PipeParameterDialog::PipeParameterDialog(const PipeKind& kind, PipeUnits units, PipeBuilders& builders,
                                         QWidget* parent)
    : QDialog(parent), values_(load_pipe_values(kind, units)), builders_(builders) {
    setWindowTitle(QString());
    setWindowIcon(QApplication::windowIcon());
    setObjectName(QStringLiteral("IDD_%1").arg(kind.dialog_id));
    const bool has_wall_section = find_measure(kind) != nullptr;

    QLabel* main_picture = picture_label(kind.main_bitmap, main_picture_width, main_picture_height);
    QLabel* wall_section =
        has_wall_section ? picture_label(wall_section_bitmap, wall_section_width, wall_section_height) : nullptr;
    QLabel* split_picture =
        kind.split_bitmap != 0 ? picture_label(kind.split_bitmap, split_picture_width, split_picture_height) : nullptr;
    QLabel* link_preview = nullptr;
    QHBoxLayout* link_buttons = nullptr;

    for (const PipeValueSpec& spec : kind.values) {
        Field field{&spec, nullptr, {}};
        const QString name = QString::fromUtf8(spec.name.data(), qsizetype(spec.name.size()));
        switch (spec.role) {
        case ValueRole::real:
        case ValueRole::count: {
            // The cone-cylinder's angle follows from the offsets: shown, not typed.
            if (spec.name == "m_dblPipeConeCylinderTopAngle") continue;
            // A value without a mark falls back to the single thickness place on the wall section,
            // so a second unmarked value in a kind would land on top of the first.
            const DimensionMark* mark = find_mark(kind.id, spec.name);
            QWidget* picture = mark ? main_picture : wall_section;
            const PicturePoint at = mark ? mark->field : wall_thickness_field;
            // Reached when the kind has neither a mark for the value nor a measure value that
            // brings the wall section in.
            if (!picture) throw std::logic_error("pipe value without a place: " + std::string(spec.name));
            field.edit = new QLineEdit(picture);
            field.edit->setObjectName(name);
            field.edit->setToolTip(label_of(spec.name));
            place_centred(field.edit, at, picture_field_width, picture_field_height);
            break;
        }
        case ValueRole::measure: {
            // Each button stands at the level of the diameter line it stands for.
            auto* group = new QButtonGroup(this);
            static const char* const measure_texts[] = {"Outside", "Mid-line", "Inside"};
            // The button's index is also the number stored for the choice; show_values and
            // transferred_values both rely on buttons being in this order.
            for (int choice = 0; choice < 3; ++choice) {
                auto* button = new QRadioButton(wall_section);
                button->setToolTip(measure_texts[choice]);
                place_centred(button, measure_button_point(choice), 18, 18);
                group->addButton(button, choice);
                field.buttons.push_back(button);
            }
            break;
        }
        case ValueRole::link_form: {
            link_preview = picture_label(link_form_bitmap(0), link_form_preview_width, link_form_preview_height);
            link_buttons = new QHBoxLayout;
            auto* group = new QButtonGroup(this);
            for (int choice = 0; choice < 3; ++choice) {
                auto* push = new QPushButton(QString::number(choice + 1), this);
                push->setCheckable(true);
                push->setFixedWidth(36);
                group->addButton(push, choice);
                link_buttons->addWidget(push);
                field.buttons.push_back(push);
            }
            link_preview_ = link_preview;
            // idClicked reports clicks only, not setChecked, which is why show_values updates the
            // preview itself.
            connect(group, &QButtonGroup::idClicked, this, [this](int choice) { show_link_form(choice); });
            break;
        }
        case ValueRole::split: {
            // Each mark toggles on its own; no mark unchecks another.
            auto* box = new QCheckBox(split_picture);
            box->setToolTip(label_of(spec.name));
            // The mark comes from the ending of the value's name; a name with no known ending
            // throws here, while the dialog is being built.
            place_centred(box, split_button_point(split_mark_of(spec.name)), 18, 18);
            field.buttons.push_back(box);
            break;
        }
        }
        fields_.push_back(std::move(field));
    }
    if (kind.id == PipeKindId::No05 || kind.id == PipeKindId::ConeCylinder) {
        derived_ = new QLabel(main_picture);
        derived_prefix_ = kind.id == PipeKindId::No05 ? QStringLiteral("d: ") : QStringLiteral("a: ");
        const PicturePoint at = derived_text_point(kind.id);
        // The left and top edges match those of a field centred at this point, but the label is
        // 110 wide to hold the prefix and the number.
        derived_->setGeometry(at.x - picture_field_width / 2, at.y - picture_field_height / 2, 110,
                              picture_field_height);
        // The list covers both kinds. Names the current kind lacks give a null field and are
        // skipped, so this must run after fields_ is filled.
        for (const char* source : {"m_dblPipeNo05Diameter", "m_dblPipeNo05MajorMinor",
                                   "m_dblPipeConeCylinderTopToCenterX", "m_dblPipeConeCylinderTopToCenterY"}) {
            if (auto* edit = qobject_cast<QLineEdit*>(field(source))) {
                connect(edit, &QLineEdit::textChanged, this, [this] { update_derived_text(); });
            }
        }
    }

    auto* ok = new QPushButton(QString::fromStdString(services::load_string(services::ids::IDS_OK)), this);
    auto* cancel = new QPushButton(QString::fromStdString(services::load_string(services::ids::IDS_CANCEL)), this);
    ok->setDefault(true);
    // accept is virtual, so the click reaches the override below and not the plain closing of
    // QDialog.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* column = new QVBoxLayout;
    if (wall_section) column->addWidget(wall_section);
    if (split_picture) column->addWidget(split_picture);
    if (link_preview) {
        column->addLayout(link_buttons);
        column->addWidget(link_preview, 0, Qt::AlignHCenter);
    }
    column->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    column->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(main_picture, 0, Qt::AlignTop);
    layout->addLayout(column);
    // The fields stand at fixed pixel positions on the pictures, so the window keeps the size of
    // its contents and cannot be stretched.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Comes last because it uses fields_, link_preview_ and derived_, all set above.
    show_values();
}

// A value with several buttons, such as the measure choice, gives null, because no single widget
// stands for it.
QWidget* PipeParameterDialog::field(std::string_view value_name) const {
    for (const Field& f : fields_) {
        if (f.spec->name != value_name) continue;
        if (f.edit) return f.edit;
        return f.buttons.size() == 1 ? static_cast<QWidget*>(f.buttons.front()) : nullptr;
    }
    return nullptr;
}

QString PipeParameterDialog::derived_text() const { return derived_value_; }

// Numbers outside 0 to 2 and kinds without a preview are ignored, so a stored value can be passed
// in unchecked.
void PipeParameterDialog::show_link_form(int link_form) {
    if (link_preview_ && link_form >= 0 && link_form < 3)
        link_preview_->setPixmap(load_pipe_picture(link_form_bitmap(link_form)));
}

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
            // A stored choice outside the buttons checks none of them. transferred_values then
            // finds nothing checked and carries the stored number through unchanged.
            if (choice >= 0 && choice < int(f.buttons.size())) f.buttons[std::size_t(choice)]->setChecked(true);
            if (f.spec->role == ValueRole::link_form) show_link_form(choice);
        }
    }
    // The text changes above may have run this with only some fields filled; this call works from
    // the complete set.
    update_derived_text();
}

std::optional<PipeValues> PipeParameterDialog::transferred_values() {
    // Starting from a copy keeps values that have no field, and leaves values_ alone when a later
    // field turns out to be unreadable.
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
            // set takes a double for every role, so counts, flags and choices are widened on the
            // way in.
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

// The number is kept apart from the prefix so that derived_text returns it alone. derived_ must
// exist, which update_derived_text checks first.
void PipeParameterDialog::show_derived_text(const char* text) {
    derived_value_ = QString::fromUtf8(text);
    derived_->setText(derived_prefix_ + derived_value_);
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
    // Starts empty so that a ratio below 0.0001 clears the shown number. A diameter of 100 with a
    // ratio of 2 gives "50.00"; snprintf cuts a huge result to the buffer.
    char text[64] = "";
    if (values_.kind().id == PipeKindId::No05) {
        double diameter = 0.0;
        double ratio = 0.0;
        // A ratio the check would refuse shows no d rather than a division by it.
        if (number_in("m_dblPipeNo05Diameter", diameter) && number_in("m_dblPipeNo05MajorMinor", ratio)) {
            if (ratio >= 0.0001) std::snprintf(text, sizeof text, "%.2f", diameter / ratio);
            show_derived_text(text);
        }
    } else {
        double x = 0.0;
        double y = 0.0;
        if (number_in("m_dblPipeConeCylinderTopToCenterX", x) && number_in("m_dblPipeConeCylinderTopToCenterY", y)) {
            std::snprintf(text, sizeof text, "%.2f", cone_cylinder_top_angle(x, y));
            // Inside the condition on purpose: if either offset cannot be read, the last angle
            // stays on show.
            show_derived_text(text);
        }
    }
}

// Closes the dialog only when the fields can be read and the build succeeds; each earlier return
// leaves it open with the entries still in place.
void PipeParameterDialog::accept() {
    std::optional<PipeValues> taken = transferred_values();
    if (!taken) return;
    if (values_.kind().id == PipeKindId::ConeCylinder) {
        // The angle has no field, so the copy still holds the one loaded at the start. It must be
        // worked out from the new offsets before the checks and the builder see it.
        taken->set("m_dblPipeConeCylinderTopAngle",
                   cone_cylinder_top_angle(taken->real("m_dblPipeConeCylinderTopToCenterX"),
                                           taken->real("m_dblPipeConeCylinderTopToCenterY")));
    }
    const QPoint corner = pos();
    if (accept_pipe_values(*taken, builders_, {corner.x(), corner.y()}) != PipeOkOutcome::built) return;
    values_ = *taken;
    // The base class is named explicitly; a plain accept() would call this function again.
    QDialog::accept();
}

void PipeParameterDialog::showEvent(QShowEvent* event) {
    // Only the first show restores the position, so hiding and showing the dialog again does not
    // undo a move by the user.
    if (!position_restored_) {
        position_restored_ = true;
        dialogs::restore_window_position(*this, values_.kind().position_name);
    }
    QDialog::showEvent(event);
}

}  // namespace pipe_dialogs
