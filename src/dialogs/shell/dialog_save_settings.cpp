/*
 * Asks whether to overwrite the current named set or create a new one, and reports the answer
 * through result_ and name_ without saving anything itself. Each button sets result_ before
 * accepting; closing the dialog otherwise leaves it at closed. Each edit of the name rechecks
 * whether a new set may be created.
 */
#include "dialogs/shell/dialog_save_settings.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace dialogs {

CDialogSaveSettings::CDialogSaveSettings(QWidget* parent, std::vector<std::string> names, const std::string& name,
                                         bool allow_save_to_current)
    : QDialog(parent), names_(std::move(names)), name_(name)
{
    setWindowTitle("Save Settings");
    auto* layout = new QVBoxLayout(this);
    name_field_ = new QLineEdit(QString::fromStdString(name), this);
    layout->addWidget(name_field_);
    auto* buttons = new QHBoxLayout;
    save_to_current_ = new QPushButton("Save to current", this);
    create_new_ = new QPushButton("Create new", this);
    // With auto-default on, Return in the name field would press one of the buttons.
    save_to_current_->setAutoDefault(false);
    create_new_->setAutoDefault(false);
    buttons->addWidget(save_to_current_);
    buttons->addWidget(create_new_);
    layout->addLayout(buttons);
    save_to_current_->setEnabled(allow_save_to_current);
    connect(name_field_, &QLineEdit::textChanged, this, [this] { refresh_create_new(); });
    connect(save_to_current_, &QPushButton::clicked, this, [this] {
        result_ = save_to_current;
        accept();
    });
    connect(create_new_, &QPushButton::clicked, this, [this] {
        // The typed name is taken only here, so saving to the current set keeps the name given.
        name_ = name_field_->text().toStdString();
        result_ = create_new;
        accept();
    });
    // textChanged has not fired for the initial text, so the button's first state is set by hand.
    refresh_create_new();
}

void CDialogSaveSettings::refresh_create_new()
{
    const std::string typed = name_field_->text().toStdString();
    create_new_->setEnabled(!typed.empty() && std::find(names_.begin(), names_.end(), typed) == names_.end());
}

}  // namespace dialogs
