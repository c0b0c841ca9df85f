/*
 * Shows a K-factor table as an editable grid of percentages and writes it back on OK. SetFileName
 * has to come before the first show, because showEvent then runs OnInitDialog, which reads the
 * file and lets FillGrid build the cells. An edit passes through OnCellChanged, which checks the
 * text but leaves the table alone. The table changes in accept, where ReadCells converts the whole
 * grid before the file is written.
 */
#include "dialogs/compensation/dialog_edit_k_factor.h"

#include <QApplication>
#include <QColor>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cstdio>

#include "dialogs/shell/number_field.h"
#include "options/option_strings.h"
#include "platform/services/messages.h"

namespace dialogs {

namespace {

const QColor angle_colour(255, 0, 0);
const QColor ratio_colour(0, 255, 0);
const QColor value_colour(255, 255, 224);
const QColor grid_background(214, 211, 206);

QString g_text(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%g", value);
    return QString::fromLatin1(text);
}

QTableWidgetItem* fixed_item(double value, const QColor& colour)
{
    auto* item = new QTableWidgetItem(g_text(value));
    // Leaving out Qt::ItemIsEditable makes the heading cells read-only, and without
    // Qt::ItemIsSelectable they cannot be selected either.
    item->setFlags(Qt::ItemIsEnabled);
    item->setBackground(colour);
    return item;
}

QLabel* swatch(QWidget* parent, const QColor& colour)
{
    auto* label = new QLabel(parent);
    label->setFixedSize(16, 16);
    label->setAutoFillBackground(true);
    label->setStyleSheet(QString("background-color: %1").arg(colour.name()));
    return label;
}

}  // namespace

CDialogEditKFactor::CDialogEditKFactor(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Edit K-Factor");
    setWindowIcon(QApplication::windowIcon());
    auto* layout = new QVBoxLayout(this);
    auto* file_row = new QHBoxLayout;
    file_row->addWidget(new QLabel("File:", this));
    file_label_ = new QLabel(this);
    file_label_->setObjectName("file_name");
    file_row->addWidget(file_label_, 1);
    layout->addLayout(file_row);

    grid_ = new QTableWidget(this);
    grid_->setObjectName("k_factor_grid");
    grid_->horizontalHeader()->hide();
    grid_->verticalHeader()->hide();
    grid_->setStyleSheet(QString("QTableWidget { background-color: %1 }").arg(grid_background.name()));
    layout->addWidget(grid_, 1);

    auto* legend = new QGroupBox("Legend", this);
    auto* legend_layout = new QGridLayout(legend);
    const std::pair<QColor, const char*> keys[] = {
        {angle_colour, "Bend Angle (°)"}, {ratio_colour, "Ri/t"}, {value_colour, "K-Factor (%)"}};
    int column = 0;
    for (const auto& [colour, text] : keys) {
        // column advances twice per key, so the swatches land in layout columns 0, 2 and 4 and
        // their texts in 1, 3 and 5.
        legend_layout->addWidget(swatch(legend, colour), 0, column++);
        legend_layout->addWidget(new QLabel(QString::fromUtf8(text), legend), 0, column++);
    }
    layout->addWidget(legend);

    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("ok");
    ok->setDefault(true);
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("cancel");
    auto* help = new QPushButton("Help...", this);
    help->setObjectName("help");
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, &CDialogEditKFactor::accept);
    connect(cancel, &QPushButton::clicked, this, &CDialogEditKFactor::reject);
    connect(help, &QPushButton::clicked, this, [] {
        services::message_box("Help is not available in this version.", "Korvane", services::MessageButtons::ok,
                              services::MessageIcon::information);
    });
    connect(grid_, &QTableWidget::cellChanged, this, &CDialogEditKFactor::OnCellChanged);
}

void CDialogEditKFactor::SetFileName(const std::string& name)
{
    file_name_ = name;
    file_label_->setText(QString::fromStdString(name));
}

void CDialogEditKFactor::showEvent(QShowEvent* event)
{
    if (!initialised_)
        OnInitDialog();
    QDialog::showEvent(event);
}

void CDialogEditKFactor::OnInitDialog()
{
    // Set before the read, so a file that failed to load is not tried again when the dialog is
    // next shown.
    initialised_ = true;
    // The null test is needed because FillGrid and ReadCells dereference Grid() without checking
    // it.
    table_read_ = table_.ReadFromFile(file_name_) && table_.Grid() != nullptr;
    if (!table_read_) {
        services::message_box(options::string_or(41462, "Can't import file"));
        grid_->clear();
        grid_->setRowCount(0);
        grid_->setColumnCount(0);
        return;
    }
    FillGrid();
}

void CDialogEditKFactor::FillGrid()
{
    const compensation::KFactorGrid& table = *table_.Grid();
    // setItem makes the table emit cellChanged, which is already connected; without the flag the
    // filling itself would set modified_ and the user would be asked to save an untouched table.
    filling_ = true;
    grid_->setRowCount(int(table.row_count()) + 1);
    grid_->setColumnCount(int(table.column_count()) + 1);
    auto* corner = new QTableWidgetItem();
    corner->setFlags(Qt::ItemIsEnabled);
    grid_->setItem(0, 0, corner);
    for (std::size_t c = 0; c < table.column_count(); ++c)
        grid_->setItem(0, int(c) + 1, fixed_item(table.columns[c], angle_colour));
    for (std::size_t r = 0; r < table.row_count(); ++r) {
        grid_->setItem(int(r) + 1, 0, fixed_item(table.rows[r], ratio_colour));
        for (std::size_t c = 0; c < table.column_count(); ++c) {
            // cells is indexed column first while the grid takes the row first, and both shift by
            // one for the headings: a factor of 0.33 in cells[0][1] appears as "33" in grid row 2,
            // column 1.
            auto* item = new QTableWidgetItem(g_text(table.cells[c][r] * 100.0));
            item->setBackground(value_colour);
            grid_->setItem(int(r) + 1, int(c) + 1, item);
            // This is the text OnCellChanged puts back when an edit of the cell is refused.
            accepted_texts_[{int(r) + 1, int(c) + 1}] = item->text();
        }
    }
    grid_->resizeColumnsToContents();
    grid_->resizeRowsToContents();
    filling_ = false;
}

void CDialogEditKFactor::OnCellChanged(int row, int column)
{
    if (filling_ || row < 1 || column < 1)
        return;
    QTableWidgetItem* item = grid_->item(row, column);
    if (item == nullptr)
        return;
    double percent = 0.0;
    const bool number = read_number_field(item->text().toStdString(), percent);
    // Written as a negated "greater than" so that NaN is refused as well. 0 and -5 are refused,
    // while 33 passes as 0.33.
    if (!number || !(percent * 0.01 > 0.0)) {
        services::message_box(options::string_or(41463, "A K-factor has to be greater than 0"), "Korvane",
                              services::MessageButtons::ok, services::MessageIcon::error);
        filling_ = true;
        // setText emits cellChanged again; without the flag the restored text would run through
        // this handler as a new edit and set modified_.
        item->setText(accepted_texts_[{row, column}]);
        filling_ = false;
        return;
    }
    // This is a warning and no refusal: 120 gives 1.2, and the text is still accepted below.
    if (percent * 0.01 > 1.0)
        services::message_box(
            options::string_or(41464, "Warning.\nIt is not recommended\n to have K-factors greater than 100%."),
            "Korvane", services::MessageButtons::ok, services::MessageIcon::warning);
    accepted_texts_[{row, column}] = item->text();
    modified_ = true;
}

bool CDialogEditKFactor::ReadCells()
{
    // The work is done on a copy, so a cell that does not parse leaves table_ as it was. Each
    // factor is taken from the text shown, whether edited or not: "33" goes back as 0.33.
    compensation::KFactorGrid edited = *table_.Grid();
    for (std::size_t c = 0; c < edited.column_count(); ++c)
        for (std::size_t r = 0; r < edited.row_count(); ++r) {
            const QTableWidgetItem* item = grid_->item(int(r) + 1, int(c) + 1);
            double percent = 0.0;
            if (item == nullptr || !read_number_field(item->text().toStdString(), percent))
                return false;
            edited.cells[c][r] = percent * 0.01;
        }
    return table_.SetGrid(std::move(edited));
}

void CDialogEditKFactor::accept()
{
    // Nothing was read, so there is nothing of the user's to write: the
    // file keeps its bytes.
    if (!table_read_) {
        QDialog::reject();
        return;
    }
    compensation::FileError error;
    // The order matters: WriteToFile writes table_, which holds the edits only after ReadCells has
    // succeeded. If either fails the dialog stays open and modified_ stays set, so a later Cancel
    // still asks about the changes.
    if (!ReadCells() || !table_.WriteToFile(file_name_, &error)) {
        const std::string why =
            error.message.empty() ? std::string("the table holds a cell that is no number") : error.describe();
        services::message_box("The K-factor table was not saved: " + why, "Korvane", services::MessageButtons::ok,
                              services::MessageIcon::error);
        return;
    }
    modified_ = false;
    QDialog::accept();
}

void CDialogEditKFactor::reject()
{
    // Without changes the dialog closes unasked. Yes takes the same path as OK, so a save that
    // fails keeps the dialog open with the edits in it.
    if (modified_ && services::message_box(options::string_or(41465, "Do you want to save the changes?"), "Korvane",
                                           services::MessageButtons::yes_no,
                                           services::MessageIcon::question) == services::MessageResult::yes) {
        accept();
        return;
    }
    QDialog::reject();
}

}  // namespace dialogs
