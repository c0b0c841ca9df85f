/*
 * Collects a width and a colour for the start line and hands them to the sheet in one go. Until
 * accept runs, the width lives in the scroll bar and the colour in colour_, so Cancel needs no
 * restoring. Both the bar and the number question behind the label end in the same bar, which
 * keeps the limits.
 */
#include "dialogs/unfold/dialog_start_line.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QScrollBar>

#include "dialogs/shell/dialog_value.h"
#include "dialogs/unfold/unfold_dialog_sheet.h"
#include "dialogs/unfold/unfold_page.h"
#include "dialogs/unfold/unfold_sheet_host.h"

namespace dialogs {

CDialogStartLine::CDialogStartLine(CUnfoldDialogSheet& sheet, QWidget* parent)
    : QDialog(parent), sheet_(sheet), colour_(QColor::fromRgb(sheet.m_settings.m_rgbStartLineColour))
{
    setWindowTitle("Start Line");
    setWindowIcon(QApplication::windowIcon());
    // QColorDialog returns an invalid colour when it is cancelled; this becomes an empty optional,
    // which OnColor takes as no change.
    choose_colour = [this](const QColor& start) -> std::optional<QColor> {
        const QColor chosen = QColorDialog::getColor(start, this);
        return chosen.isValid() ? std::optional<QColor>(chosen) : std::nullopt;
    };
    auto* layout = new QGridLayout(this);
    auto* group = new QGroupBox("Settings", this);
    auto* rows = new QGridLayout(group);
    auto* label = new ClickableLabel("Width", group, "width_label");
    label->on_click = [this] { OnWidthLabel(); };
    width_ = new QScrollBar(Qt::Horizontal, group);
    width_->setObjectName("width");
    // The range has to be set before the value, because the bar clamps to the range it has at that
    // time. A stored width of 15 would open as 10.
    width_->setRange(1, 10);
    width_->setPageStep(1);
    width_->setValue(sheet.m_settings.m_nStartLineWidth);
    rows->addWidget(label, 0, 0);
    rows->addWidget(width_, 0, 1);
    layout->addWidget(group, 0, 0);
    auto* colour = new QPushButton("Color...", this);
    colour->setObjectName("colour");
    connect(colour, &QPushButton::clicked, this, [this] { OnColor(); });
    layout->addWidget(colour, 1, 0);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("ok");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("cancel");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons, 2, 0);
}

int CDialogStartLine::Width() const { return width_->value(); }

void CDialogStartLine::OnWidthLabel()
{
    // Starts the question with the bar's current width, and leaves the bar alone if it is not
    // confirmed.
    int width = width_->value();
    // The bar keeps the value within 1 to 10.
    if (ask_integer(this, width, "Line Width"))
        width_->setValue(width);
}

void CDialogStartLine::OnColor()
{
    if (const auto chosen = choose_colour(colour_))
        colour_ = *chosen;
}

void CDialogStartLine::accept()
{
    sheet_.m_settings.m_nStartLineWidth = width_->value();
    // QColor::rgb() carries the alpha in its top byte, and the mask removes it: opaque red
    // 0xFFFF0000 is stored as 0xFF0000. The constructor's fromRgb ignores alpha and gives an
    // opaque colour again.
    sheet_.m_settings.m_rgbStartLineColour = colour_.rgb() & 0xFFFFFFu;
    if (sheet_.Host() != nullptr)
        sheet_.Host()->RedrawViews();
    QDialog::accept();
}

}  // namespace dialogs
