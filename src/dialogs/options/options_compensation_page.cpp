/*
 * Shows the bend compensation settings and edits them in place in the sheet's data, without a copy
 * of its own. A click on a method goes to OnMethodChanged, which takes the controls into the
 * options, asks for a K-factor table when the method needs one that cannot be read, and then
 * enables the fields in use. Because the edits land directly in the options, OnOK has them saved
 * and OnCancel has them loaded again. The radio buttons get their captions in OnInitDialog, not at
 * construction.
 */
#include "dialogs/options/options_compensation_page.h"

#include <QButtonGroup>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "dialogs/compensation/dialog_edit_k_factor.h"
#include "dialogs/options/options_sheet_dialog.h"
#include "dialogs/options/page_layout.h"
#include "options/neighbour_services.h"
#include "options/option_strings.h"
#include "options/options_holder.h"
#include "platform/services/messages.h"

namespace dialogs {

namespace {

bool table_readable(const std::string& path)
{
    // An answer other than yes counts as unreadable, just like a missing file.
    return options::k_factor_file_readable(path) == options::ServiceAnswer::yes;
}

}  // namespace

COptionsCompensationPage::COptionsCompensationPage(COptionsSheetDialog& sheet) : OptionsPage(sheet)
{
    // The bindings and lambdas below keep this reference, so the sheet's data must stay at its
    // address as long as the page can use it.
    COptionsCompensation& o = Options();
    auto* layout = new QVBoxLayout(this);
    Group method = make_group("Unfold Compensation Method", this);
    method_group_ = new QButtonGroup(this);
    // The index serves as the button's id in the group, its place in methods_ and the method value
    // that RadioIndex exchanges, so reordering the buttons would change what a stored method
    // means.
    for (int index = 0; index < int(methods_.size()); ++index) {
        auto* button = new QRadioButton(method.box);
        button->setObjectName(QString("method_%1").arg(index));
        method_group_->addButton(button, index);
        methods_[std::size_t(index)] = button;
        if (index == compensation_constant) {
            constant_ = make_number_edit(method.box, "constant_k_factor");
            auto* row = new QWidget(method.box);
            auto* row_layout = new QHBoxLayout(row);
            row_layout->setContentsMargins(0, 0, 0, 0);
            // The layout moves this button under the row widget, away from its siblings; the
            // button group is what still keeps a single method checked.
            row_layout->addWidget(button);
            row_layout->addWidget(constant_);
            row_layout->addWidget(new QLabel("%", row));
            row_layout->addStretch(1);
            method.Full(row);
        } else {
            method.Full(button);
        }
    }
    layout->addWidget(method.box);
    Group file = make_group("K-factor File", this, "k_factor_file_group");
    file_group_ = file.box;
    file_name_ = new QLabel(file.box);
    file_name_->setObjectName("k_factor_file");
    file.Full(file_name_);
    select_file_ = new QPushButton("Select...", file.box);
    select_file_->setObjectName("select_k_factor_file");
    edit_file_ = new QPushButton("Edit...", file.box);
    edit_file_->setObjectName("edit_k_factor_file");
    file.grid->addWidget(select_file_, file.next_row, 0);
    file.grid->addWidget(edit_file_, file.next_row++, 1);
    layout->addWidget(file.box);
    layout->addStretch(1);

    exchange_.RadioIndex(method_group_, o.m_intCompensationMethod);
    exchange_.Integer(constant_, o.m_intConstantKFactor);
    // Display only: nothing is taken back from the label. OnSelectKFactorFile sets the path itself
    // and then shows it.
    exchange_.Add([this, &o] { file_name_->setText(QString::fromStdString(o.m_strKFactorFileName)); },
                  [] { return true; });

    choose_file = [this](const QString& present) {
        // The filter text has fields parted by bars. The first, a description ending in (*.kkf),
        // is the form Qt accepts, so the rest is cut off.
        return QFileDialog::getOpenFileName(
            this, {}, present,
            QString::fromStdString(options::string_or(41460, "KKF - Korvane KFactor File (*.kkf)|*.kkf|"))
                .section('|', 0, 0));
    };
    connect(method_group_, &QButtonGroup::idClicked, this, [this, &o](int index) {
        // Must come first, as it moves the clicked id into the options, where the caption is then
        // looked up. For the table file it sets the caption itself, since it may fall back to
        // another method.
        OnMethodChanged();
        if (index != compensation_k_factor_file)
            o.m_strMethodName = COptionsCompensation::MethodCaption(o.m_intCompensationMethod);
    });
    connect(select_file_, &QPushButton::clicked, this, [this] {
        if (OnSelectKFactorFile())
            SetModified();
    });
    edit_table = [](QWidget* parent, const std::string& file_name) {
        CDialogEditKFactor dialog(parent);
        dialog.SetFileName(file_name);
        dialog.exec();
    };
    connect(edit_file_, &QPushButton::clicked, this, [this, &o] {
        if (edit_table)
            edit_table(this, o.m_strKFactorFileName);
    });
}

COptionsCompensation& COptionsCompensationPage::Options() const { return Sheet().Data().m_Compensation; }

void COptionsCompensationPage::OnInitDialog()
{
    COptionsCompensation& o = Options();
    for (int index = 0; index < int(methods_.size()); ++index)
        methods_[std::size_t(index)]->setText(QString::fromStdString(COptionsCompensation::MethodCaption(index)));
    // Loading comes before the exchange, the enabling and the applied method, which are derived
    // from the loaded values.
    o.LoadSettings(false);
    exchange_.ToControls();
    EnableForMethod();
    o.m_intAppliedMethod = o.m_intCompensationMethod;
}

// Goes by the option, not by the radio buttons, so both must agree before the call. The children
// are switched along with their group box because a widget disabled by its own call stays disabled
// when its parent is enabled again.
void COptionsCompensationPage::EnableForMethod()
{
    const int method = Options().m_intCompensationMethod;
    const bool file = method == compensation_k_factor_file;
    for (QWidget* control : {static_cast<QWidget*>(file_group_), static_cast<QWidget*>(file_name_),
                             static_cast<QWidget*>(select_file_), static_cast<QWidget*>(edit_file_)})
        control->setEnabled(file);
    constant_->setEnabled(method == compensation_constant);
}

void COptionsCompensationPage::OnMethodChanged()
{
    COptionsCompensation& o = Options();
    if (!exchange_.FromControls())
        return;
    if (o.m_intCompensationMethod == compensation_k_factor_file) {
        if (!table_readable(o.m_strKFactorFileName)) {
            services::message_box(
                options::string_or(41461, "No K-factor file is specified\nor the file is missing/corrupt."));
            if (!OnSelectKFactorFile()) {
                // Without a readable table the choice cannot stand. ToControls moves the radio
                // button to DIN 6935; checking it from code raises no idClicked, so this method is
                // not entered again.
                o.m_intCompensationMethod = compensation_din_6935;
                o.m_strMethodName = COptionsCompensation::MethodCaption(compensation_din_6935);
                exchange_.ToControls();
                EnableForMethod();
                return;
            }
        }
        o.m_strMethodName = COptionsCompensation::MethodCaption(compensation_k_factor_file);
    }
    EnableForMethod();
    SetModified();
}

bool COptionsCompensationPage::OnSelectKFactorFile()
{
    COptionsCompensation& o = Options();
    const QString chosen = choose_file(QString::fromStdString(o.m_strKFactorFileName));
    // The present path is replaced only by a file that proved readable; a cancelled choice leaves
    // it as it was.
    if (chosen.isEmpty() || !table_readable(chosen.toStdString()))
        return false;
    o.m_strKFactorFileName = chosen.toStdString();
    exchange_.ToControls();
    return true;
}

bool COptionsCompensationPage::OnOK()
{
    Options().SaveSettings();
    FinishOK();
    return true;
}

void COptionsCompensationPage::OnCancel() { Options().LoadSettings(false); }

}  // namespace dialogs
