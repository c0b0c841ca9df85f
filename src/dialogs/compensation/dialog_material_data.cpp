/*
 * Edits copies of a material's two test bends and hands them over for storing on OK. The
 * constructor reloads the library, copies the bends into case1_ and case2_ and builds both groups
 * of fields in one loop. Typed text reaches the copies through take_field, show_values writes the
 * copies out to the fields, and the height dialog's results go straight into a copy. The copies
 * leave the dialog when accept passes them to store_test_bends.
 */
#include "dialogs/compensation/dialog_material_data.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "compensation/materials_session.h"
#include "dialogs/compensation/dialog_position.h"
#include "dialogs/compensation/dialog_test_bend_height.h"
#include "platform/services/messages.h"
#include "platform/services/number_text.h"
#include "platform/services/string_ids.h"
#include "platform/services/string_table.h"

namespace dialogs {

namespace {

constexpr int ids_case1 = 62027;
constexpr int ids_case2 = 62028;
constexpr int ids_unfolded_length = 62029;
constexpr std::string_view position_name = "MaterialData";

// Indexed by field number, so the order has to match both the labels in the constructor and the
// edit arrays: 5 is Ri, 6 is t and 7 is UL.
double compensation::TestBend::*const case_fields[] = {
    &compensation::TestBend::W,  &compensation::TestBend::Aw, &compensation::TestBend::Rd, &compensation::TestBend::F1,
    &compensation::TestBend::F2, &compensation::TestBend::Ri, &compensation::TestBend::t,  &compensation::TestBend::UL,
};

QString tr_string(int id) { return QString::fromStdString(services::load_string(id)); }

}  // namespace

CDialogMaterialData::CDialogMaterialData(QWidget* parent, compensation::CMaterialsHolder& holder,
                                         std::string material_name)
    : QDialog(parent), holder_(holder), name_(std::move(material_name))
{
    setWindowTitle(QString::fromStdString(name_));
    holder_.ReloadLibrary();
    // A name the library does not hold leaves both cases as they were default-built.
    if (const auto index = holder_.Library().find(name_)) {
        case1_ = holder_.Library().at(*index).bend1;
        case2_ = holder_.Library().at(*index).bend2;
    }
    auto* layout = new QVBoxLayout(this);
    auto* cases = new QHBoxLayout;
    layout->addLayout(cases);
    for (int which : {1, 2}) {
        auto* group = new QGroupBox(tr_string(which == 1 ? ids_case1 : ids_case2), this);
        group->setObjectName(which == 1 ? "case1" : "case2");
        cases->addWidget(group);
        auto* grid = new QGridLayout(group);
        // The null entry stands for UL, whose label comes from the string table.
        const char* labels[] = {"W", "Aw", "Rd", "F1", "F2", "Ri", "t", nullptr};
        CaseEdits& edits = which == 1 ? edits1_ : edits2_;
        compensation::TestBend& bend = which == 1 ? case1_ : case2_;
        for (int field = 0; field < 8; ++field) {
            const QString label = labels[field] ? QString(labels[field]) : tr_string(ids_unfolded_length);
            grid->addWidget(new QLabel(label, group), field, 0);
            auto* edit = new QLineEdit(group);
            edit->setObjectName(QString("%1_%2").arg(labels[field] ? labels[field] : "UL").arg(which));
            grid->addWidget(edit, field, 1);
            edits[static_cast<std::size_t>(field)] = edit;
            // textEdited fires for typing but not for setText, so show_values does not feed its
            // formatted text back into the values. bend refers to the member case1_ or case2_, so
            // the captured reference stays valid after the loop has ended.
            connect(edit, &QLineEdit::textEdited, this, [this, &bend, field, edit] { take_field(bend, field, *edit); });
        }
        auto* height = new QPushButton("H", group);
        height->setObjectName(which == 1 ? "height1" : "height2");
        grid->addWidget(height, 5, 2);
        connect(height, &QPushButton::clicked, this, [this, &bend] { open_height_dialog(bend); });
    }
    // Both test bends are of the same sheet.
    edits2_[6]->setEnabled(false);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr_string(services::ids::IDS_OK));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr_string(services::ids::IDS_CANCEL));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    show_values();
    restore_dialog_position(*this, position_name);
}

void CDialogMaterialData::take_field(compensation::TestBend& bend, int field, QLineEdit& edit)
{
    std::string text = edit.text().toStdString();
    double value = 0;
    // Text that does not read as a number is passed over, so the case keeps its last readable
    // value while the user is still typing.
    if (!services::is_number_text(text) || !services::parse_double(text, value))
        return;
    bend.*case_fields[field] = value;
    // Field 6 of case 2 is disabled, so its t follows what is typed for case 1. The setText emits
    // no textEdited and therefore causes no second call.
    if (&bend == &case1_ && field == 6) {
        case2_.t = value;
        edits2_[6]->setText(edit.text());
    }
}

void CDialogMaterialData::show_values()
{
    for (int field = 0; field < 8; ++field) {
        const auto i = static_cast<std::size_t>(field);
        edits1_[i]->setText(QString::fromStdString(services::ddx_double_to_text(case1_.*case_fields[field])));
        edits2_[i]->setText(QString::fromStdString(services::ddx_double_to_text(case2_.*case_fields[field])));
    }
}

void CDialogMaterialData::open_height_dialog(compensation::TestBend& bend)
{
    CDialogTestBendHeight height(this, bend.t, bend.D, bend.H, bend.Ri);
    if (height.exec() != QDialog::Accepted)
        return;
    // Reached only after OK in the height dialog. Ri comes back along with H and D and may replace
    // what its field showed; H and D have no field here.
    bend.Ri = height.Ri();
    bend.H = height.H();
    bend.D = height.D();
    show_values();
}

void CDialogMaterialData::accept()
{
    const auto refusal = compensation::store_test_bends(holder_, name_, case1_, case2_);
    // A refusal keeps the dialog open whatever its value: above 0 it is the number of the message
    // to show, below 0 it reports a failed write, and 0 shows no message.
    if (refusal) {
        if (*refusal > 0)
            services::message_box(*refusal);
        else if (*refusal < 0)
            services::message_box("The material library could not be written.");
        return;
    }
    save_dialog_position(*this, position_name);
    QDialog::accept();
}

}  // namespace dialogs
