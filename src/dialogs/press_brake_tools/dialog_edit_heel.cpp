/*
 * Edits the four dimensions of a heel, backed by one file in the tool folder. The first exec or
 * show reads that file into the members and the edits; after that each change of a text is read
 * leniently, to redraw the heel and to enable or disable OK. OK reads the texts strictly and
 * writes the file, and the public members take the new values only once the write has succeeded.
 * The order angle, height, width, radius runs through labels, object names, edits and texts, so
 * these arrays must change together.
 */
#include "dialogs/press_brake_tools/dialog_edit_heel.h"

#include "dialogs/press_brake_tools/tool_kind_drawing_widget.h"

#include "dialogs/shell/number_field.h"
#include "dialogs/shell/window_position.h"
#include "platform/services/c_locale.h"
#include "platform/services/messages.h"
#include "press_brake_tools/heel_file.h"
#include "press_brake_tools/tool_kind_drawing.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace dialogs {

namespace {

constexpr std::string_view heel_dialog_position = "EditHeel";

}  // namespace

CDialogEditHeel::CDialogEditHeel(QWidget* parent) : QDialog(parent)
{
    setObjectName("edit_heel");
    setWindowTitle("Heel");
    auto* columns = new QHBoxLayout(this);
    drawing_ = new ToolKindDrawingWidget(this);
    drawing_->setMinimumSize(200, 220);
    columns->addWidget(drawing_, 1);
    auto* form = new QFormLayout;
    columns->addLayout(form);
    const char* labels[] = {"Angle", "Height", "Width", "Radius"};
    const char* names[] = {"heel_angle", "heel_height", "heel_width", "heel_radius"};
    for (std::size_t i = 0; i < edits_.size(); ++i) {
        edits_[i] = new QLineEdit(this);
        edits_[i]->setObjectName(names[i]);
        form->addRow(labels[i], edits_[i]);
        connect(edits_[i], &QLineEdit::textChanged, this, [this] { OnValueChange(); });
    }
    auto* buttons = new QHBoxLayout;
    ok_ = new QPushButton("OK", this);
    ok_->setObjectName("ok");
    ok_->setDefault(true);
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("cancel");
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel);
    form->addRow(buttons);
    connect(ok_, &QPushButton::clicked, this, &CDialogEditHeel::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

int CDialogEditHeel::exec()
{
    OnInitDialog();
    return QDialog::exec();
}

void CDialogEditHeel::showEvent(QShowEvent* event)
{
    OnInitDialog();
    QDialog::showEvent(event);
}

void CDialogEditHeel::OnInitDialog()
{
    // exec() calls this before QDialog::exec(), whose show then raises showEvent and calls it
    // again. The flag makes the later calls do nothing, so reopening the same object keeps its
    // edits and does not read the file again.
    if (initialised_)
        return;
    initialised_ = true;
    restore_window_position(*this, heel_dialog_position);
    // The file replaces whatever the opener put in the four dimension members; only the folder is
    // taken as input.
    const press_brake_tools::HeelValues values = press_brake_tools::read_heel_file(m_strHeelFolder);
    m_dblHeelAngle = values.angle;
    m_dblHeelHeight = values.height;
    m_dblHeelWidth = values.width;
    m_dblHeelRadius = values.radius;
    const double shown[] = {values.angle, values.height, values.width, values.radius};
    for (std::size_t i = 0; i < edits_.size(); ++i)
        edits_[i]->setText(QString::fromStdString(number_field_text(shown[i])));
    // setText signals only when the text differs, and during the loop the later edits are not
    // filled yet. This call judges and draws the complete set once.
    OnValueChange();
}

std::array<std::string, 4> CDialogEditHeel::edit_texts() const
{
    std::array<std::string, 4> texts;
    for (std::size_t i = 0; i < edits_.size(); ++i)
        texts[i] = edits_[i]->text().trimmed().toStdString();
    return texts;
}

// Runs on half-typed input, so it never reports anything. With 80, 20, an empty width and 3, the
// heel is checked and drawn with width 0.
void CDialogEditHeel::OnValueChange()
{
    // A text that is no number counts as 0 for the check.
    press_brake_tools::HeelValues values;
    double* targets[] = {&values.angle, &values.height, &values.width, &values.radius};
    const auto texts = edit_texts();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        double value = 0.0;
        *targets[i] = read_number_field(texts[i], value) ? value : 0.0;
    }
    ok_->setEnabled(press_brake_tools::heel_values_allowed(values));
    drawing_->set_drawing(press_brake_tools::heel_drawing(values));
}

void CDialogEditHeel::accept()
{
    const auto values = press_brake_tools::parse_heel_edits(edit_texts());
    if (!values) {
        services::message_box(number_field_message);
        return;
    }
    // OnValueChange already disables OK for such values, so this silent return matters when
    // accept() is reached without the button.
    if (!press_brake_tools::heel_values_allowed(*values))
        return;
    std::string error;
    // On failure the dialog stays open with the typed texts, and the members keep their former
    // values.
    if (!press_brake_tools::write_heel_file(m_strHeelFolder, *values, &error)) {
        services::message_box(services::c_format("heel.txt %s", error.c_str()));
        return;
    }
    m_dblHeelAngle = values->angle;
    m_dblHeelHeight = values->height;
    m_dblHeelWidth = values->width;
    m_dblHeelRadius = values->radius;
    store_window_position(*this, heel_dialog_position);
    QDialog::accept();
}

}  // namespace dialogs
