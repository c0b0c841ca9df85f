/*
 * Supplies what the unfold pages share: the layout, the thickness row, and the Options, Help and
 * Unfold sequences. A typed or stepped thickness flows from the field through TakeTypedThickness
 * to the sheet, which then updates the page controls; ShowThickness writes the field from the
 * sheet with user events off, so its change is not taken as an edit. A page that wants thickness
 * controls must call AddThicknessRow first and connect the field's change handler itself.
 */
#include "dialogs/unfold/unfold_page.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

#include "dialogs/export_common/spin_arrows.h"
#include "dialogs/shell/dialog_value.h"
#include "dialogs/unfold/unfold_dialog_sheet.h"
#include "dialogs/unfold/unfold_sheet_host.h"
#include "options/options_holder.h"
#include "options/options_unfolder.h"
#include "platform/services/c_locale.h"
#include "platform/services/messages.h"
#include "platform/services/number_text.h"
#include "platform/services/string_table.h"

namespace dialogs {

ClickableLabel::ClickableLabel(const QString& text, QWidget* parent, const char* name) : QLabel(text, parent)
{
    setObjectName(name);
}

void ClickableLabel::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    // Calling an empty std::function throws, so a label without a handler is tested for here.
    if (event->button() == Qt::LeftButton && isEnabled() && on_click)
        on_click();
}

CUnfoldPage::CUnfoldPage(CUnfoldDialogSheet* sheet, int index, QWidget* parent)
    : QWidget(parent), sheet_(sheet), index_(index)
{
    auto* layout = new QVBoxLayout(this);
    controls_ = new QGridLayout();
    layout->addLayout(controls_);
    // The stretch takes the spare height and so keeps the two labels at the bottom.
    layout->addStretch(1);
    compensation_ = new QLabel("Compensation method :", this);
    compensation_->setObjectName("compensation");
    message_ = new QLabel(this);
    message_->setObjectName("message");
    message_->setWordWrap(true);
    layout->addWidget(compensation_);
    layout->addWidget(message_);
}

void CUnfoldPage::SetCompensationText(const std::string& text) { compensation_->setText(QString::fromStdString(text)); }

std::string CUnfoldPage::CompensationText() const { return compensation_->text().toStdString(); }

void CUnfoldPage::SetMessage(const std::string& text) { message_->setText(QString::fromStdString(text)); }

std::string CUnfoldPage::Message() const { return message_->text().toStdString(); }

QPushButton* CUnfoldPage::AddButton(const QString& text, const char* name, int row, int column,
                                    std::function<void()> clicked)
{
    auto* button = new QPushButton(text, this);
    button->setObjectName(name);
    // The handler is moved into the connection, whose context is the page, so it ends when the
    // page is destroyed. The signal's checked argument is dropped.
    connect(button, &QPushButton::clicked, this, [clicked = std::move(clicked)] { clicked(); });
    controls_->addWidget(button, row, column);
    return button;
}

void CUnfoldPage::AddThicknessRow(int row, bool accept_zero)
{
    thickness_label_ = new ClickableLabel("Thickness", this, "thickness_label");
    thickness_label_->on_click = [this, accept_zero] {
        double& step = sheet_->m_settings.m_dblThicknessStep;
        const auto text = ask_value_text(this, "", services::format_number(step, 8, true));
        if (!text)
            return;
        const double entered = services::c_atof(*text);
        // The Automatic page takes 0 as "no step"; the others want a step.
        const bool accepted =
            accept_zero ? entered > 0.0 || std::fabs(entered) < 1e-8 : entered > 0.0 && std::fabs(entered) >= 1e-8;
        // A refused entry leaves the sheet's step as it was. With accept_zero false, 1e-9 is
        // refused and 0.5 taken; with it true, both are taken and -1 is still refused.
        if (accepted)
            step = entered;
    };
    thickness_ = new QLineEdit(this);
    thickness_->setObjectName("thickness");
    spin_ = new SpinArrows(this);
    spin_->setObjectName("thickness_spin");
    spin_->on_step = [this](int direction) { StepThickness(direction); };
    controls_->addWidget(thickness_label_, row, 0);
    controls_->addWidget(thickness_, row, 1);
    controls_->addWidget(spin_, row, 2);
}

void CUnfoldPage::ShowThickness(bool trim_zeros)
{
    if (thickness_ == nullptr)
        return;
    // Without options the text has the six decimals of std::to_string, 1.5 giving 1.500000, and
    // trim_zeros has no effect.
    const double value = sheet_->GetThickness();
    const std::string text =
        COptionsHolder::HasGeneral() ? COptionsHolder::FormatValue(value, false, trim_zeros) : std::to_string(value);
    sheet_->WithoutUserEvents([&] { thickness_->setText(QString::fromStdString(text)); });
}

void CUnfoldPage::TakeTypedThickness()
{
    if (!sheet_->m_blnUserEvents)
        return;
    std::string text = thickness_->text().toStdString();
    // Text that is no number leaves the sheet's last thickness in force, but the controls are
    // still updated, which lets a page disable its arrows.
    if (services::is_number_text(text))
        sheet_->SetThickness(services::c_atof(text));
    sheet_->UpdatePageControls();
}

void CUnfoldPage::StepThickness(int direction)
{
    std::string text = thickness_->text().toStdString();
    if (text.empty() || !services::is_number_text(text))
        return;
    // direction is a factor on the step: 1.5 with step 0.5 and direction -1 gives 1, while 0.3
    // gives -0.2 and is raised to 0.
    double value = services::c_atof(text) + direction * sheet_->m_settings.m_dblThicknessStep;
    if (value < 0.0)
        value = 0.0;
    // Written as typed text, so the field's change handler takes it.
    thickness_->setText(QString::fromStdString(services::c_format("%.8g", value)));
}

void CUnfoldPage::OnOptions()
{
    if (!COptionsHolder::HasGeneral())
        return;
    COptionsHolder::SetActivePage(2);
    COptionsHolder::GetUnfolder().SetUnfoldSheet(sheet_);
    if (!COptionsHolder::ShowOptions())
        services::message_box("Options are not available.");
    // Runs whether or not the options could be shown, since the compensation method may have
    // changed meanwhile.
    sheet_->UpdateCompensationLabel();
}

void CUnfoldPage::OnHelp()
{
    // index_ selects the dialog id, so it must be a valid index into unfold_page_dialog_ids.
    const int context = unfold_help_base + unfold_page_dialog_ids[index_];
    if (sheet_->Host() != nullptr)
        sheet_->Host()->ShowHelp(context);
}

void CUnfoldPage::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        // Accepting the event and returning keeps F1 from travelling on to the parent widget.
        OnHelp();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CUnfoldPage::OnUnfold()
{
    const services::WaitCursor waiting;
    SetCompensationText(services::load_string(41516));
    // The build runs only if the unfold succeeded, and the faces are highlighted last, after the
    // page change. A failure of either step falls through to the label update below.
    if (sheet_->RunUnfold() && sheet_->BuildPartFromUnfold()) {
        sheet_->ShowPage(unfold_page_select);
        SetCompensationText(" ");
        sheet_->HighlightUnfoldFaces();
        return;
    }
    // The wait text is taken away again; the reason stays in the message.
    sheet_->UpdateCompensationLabel();
}

}  // namespace dialogs
