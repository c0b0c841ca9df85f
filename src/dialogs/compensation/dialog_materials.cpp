/*
 * Lists the material library in a grid and turns the user's commands into calls on session_. After
 * a change FillGrid rebuilds all rows from session_.Library(), so the grid shows what the session
 * holds and not what was typed. Grid rows count from 0 and session rows from 1, hence the + 1 and
 * - 1 wherever a row number crosses over. session_.Open has to run before the first fill, and the
 * dialog closes through session_.Accept or session_.Cancel, either of which can fail and keep it
 * open.
 */
#include "dialogs/compensation/dialog_materials.h"

#include <QBrush>
#include <QColor>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "dialogs/compensation/dialog_material_data.h"
#include "dialogs/compensation/dialog_position.h"
#include "options/options_holder.h"
#include "platform/services/messages.h"
#include "platform/services/number_text.h"
#include "platform/services/string_ids.h"
#include "platform/services/string_table.h"

namespace dialogs {

namespace {

constexpr int ids_delete = 62021;
constexpr int ids_delete_table = 62024;
constexpr int ids_cancel_without_saving = 62045;
constexpr int ids_add_material = 62030;
constexpr int ids_remove = 62031;
constexpr int ids_edit_data = 62032;
constexpr int ids_reset = 62033;
constexpr int ids_units = 62034;
constexpr int ids_header_material = 62035;
constexpr int ids_header_ri_mm = 62036;
constexpr int ids_header_k_factor = 62037;
constexpr int ids_header_ri_inch = 62038;
constexpr int ids_header_rm = 62039;
constexpr int ids_header_rp = 62040;

// The columns from this index on, RM at 3 and RE at 4, are the ones OnCellChanged acts on.
constexpr int fixed_columns = 3;  // name, Ri and K-factor are not edited in place

// Colours of the grid (red, green, blue).
const QColor name_colour(0xFF, 0xEE, 0xE0);
const QColor selected_name_colour(0xFF, 0x8C, 0x8C);
const QColor result_colour(0xFF, 0xCC, 0xCC);

QString text(int id) { return QString::fromStdString(services::load_string(id)); }
QString length_text(double value) { return QString::fromStdString(COptionsHolder::FormatValue(value, false, true)); }

QPushButton* add_button(QWidget* parent, QHBoxLayout* row, int text_id, const char* name)
{
    auto* button = new QPushButton(text(text_id), parent);
    button->setObjectName(name);
    row->addWidget(button);
    return button;
}

}  // namespace

CDialogMaterials::CDialogMaterials(QWidget* parent, compensation::CMaterialsHolder& holder)
    : QDialog(parent), holder_(holder), session_(holder)
{
    setWindowTitle("Material");
    auto* layout = new QVBoxLayout(this);
    grid_ = new QTableWidget(this);
    grid_->setObjectName("grid");
    grid_->setColumnCount(5);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The units are looked up once, while the dialog is built, and choose between the inch and the
    // millimetre heading for Ri.
    const bool inches = compensation::current_library_units() == compensation::LibraryUnits::inches;
    grid_->setHorizontalHeaderLabels({text(ids_header_material), text(inches ? ids_header_ri_inch : ids_header_ri_mm),
                                      text(ids_header_k_factor), text(ids_header_rm), text(ids_header_rp)});
    int column = 0;
    for (int width : {100, 100, 110, 65, 75})
        grid_->setColumnWidth(column++, width);
    grid_->verticalHeader()->setDefaultSectionSize(20);
    layout->addWidget(grid_);

    auto* add_row = new QHBoxLayout;
    name_edit_ = new QLineEdit(this);
    name_edit_->setObjectName("new_name");
    add_row->addWidget(name_edit_);
    add_button_ = add_button(this, add_row, ids_add_material, "add");
    add_button_->setEnabled(false);
    layout->addLayout(add_row);

    auto* commands = new QHBoxLayout;
    auto* remove = add_button(this, commands, ids_remove, "remove");
    auto* edit_data = add_button(this, commands, ids_edit_data, "edit_data");
    auto* reset = add_button(this, commands, ids_reset, "reset");
    auto* units = add_button(this, commands, ids_units, "units");
    layout->addLayout(commands);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(text(services::ids::IDS_OK));
    buttons->button(QDialogButtonBox::Ok)->setObjectName("ok");
    buttons->button(QDialogButtonBox::Cancel)->setText(text(services::ids::IDS_CANCEL));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("cancel");
    layout->addWidget(buttons);

    // textChanged also fires for clear(), so the button is disabled again once OnAddMaterial has
    // emptied the field.
    connect(name_edit_, &QLineEdit::textChanged, this,
            [this](const QString& name) { add_button_->setEnabled(!name.isEmpty()); });
    connect(add_button_, &QPushButton::clicked, this, [this] { OnAddMaterial(); });
    connect(remove, &QPushButton::clicked, this, [this] { OnRemove(); });
    connect(edit_data, &QPushButton::clicked, this, [this] { OnEditData(); });
    connect(reset, &QPushButton::clicked, this, [this] { OnReset(); });
    connect(units, &QPushButton::clicked, this,
            [] { services::message_box(" 1 MPa = 1 N/mm2 \n 1 MPa = 0.145 ksi \n 1 ksi = 6.895 MPa "); });
    connect(grid_, &QTableWidget::cellChanged, this, [this](int row, int col) { OnCellChanged(row, col); });
    connect(grid_, &QTableWidget::itemSelectionChanged, this, [this] { OnSelectionChanged(); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // A problem is reported but does not stop the dialog, which opens with whatever the session's
    // library then holds.
    if (const auto problem = session_.Open())
        services::message_box(*problem);
    FillGrid();
    restore_dialog_position(*this, compensation::CMaterialsHolder::position_name);
}

void CDialogMaterials::FillGrid()
{
    // Placing items emits cellChanged and selectRow emits itemSelectionChanged. While the flag is
    // set both handlers return at once, so a half-built grid can change neither the strengths nor
    // the selected row in the session.
    filling_ = true;
    const auto& library = session_.Library();
    grid_->setRowCount(static_cast<int>(library.size()));
    for (std::size_t i = 0; i < library.size(); ++i) {
        const auto& record = library.at(i);
        const QString cells[] = {QString::fromStdString(record.name), length_text(record.RI),
                                 QString::fromStdString(services::format_number(record.KF, 2, true)),
                                 length_text(record.RM), length_text(record.RE)};
        for (int column = 0; column < 5; ++column) {
            auto* item = new QTableWidgetItem(cells[column]);
            if (column < fixed_columns) {
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
                item->setBackground(column == 0 ? name_colour : result_colour);
            }
            grid_->setItem(static_cast<int>(i), column, item);
        }
    }
    // A selected row below 1 means there is none to restore. Session row 3 is grid row 2.
    if (session_.SelectedRow() >= 1)
        grid_->selectRow(session_.SelectedRow() - 1);
    filling_ = false;
    // The handler was muted during the fill, so it is called once here to colour the selected
    // name.
    OnSelectionChanged();
}

void CDialogMaterials::OnSelectionChanged()
{
    if (filling_)
        return;
    const int row = grid_->currentRow();
    // currentRow is -1 when the grid has no current cell; the session then keeps the row it had.
    if (row >= 0)
        session_.SelectRow(row + 1);
    for (int r = 0; r < grid_->rowCount(); ++r) {
        // setBackground emits cellChanged for column 0, which OnCellChanged drops because that
        // column lies below fixed_columns.
        if (auto* item = grid_->item(r, 0))
            item->setBackground(r + 1 == session_.SelectedRow() ? selected_name_colour : name_colour);
    }
}

void CDialogMaterials::OnCellChanged(int row, int column)
{
    if (filling_ || column < fixed_columns)
        return;
    // Both texts are read whichever of the two was edited, since SetStrengths takes the pair.
    std::string rm_text = grid_->item(row, 3)->text().toStdString();
    std::string re_text = grid_->item(row, 4)->text().toStdString();
    double rm = 0;
    double re = 0;
    if (services::is_number_text(rm_text) && services::parse_double(rm_text, rm) && services::is_number_text(re_text) &&
        services::parse_double(re_text, re)) {
        session_.SetStrengths(row + 1, rm, re);
    }
    // This runs for refused text too: the rebuild puts the stored numbers back over it.
    FillGrid();
}

void CDialogMaterials::OnAddMaterial()
{
    // After a refusal the typed name stays in the field, ready to be corrected.
    if (const auto refusal = session_.AddMaterial(name_edit_->text().toStdString())) {
        services::message_box(*refusal);
        return;
    }
    name_edit_->clear();
    FillGrid();
}

void CDialogMaterials::OnRemove()
{
    const std::string name = session_.SelectedName();
    // An empty name is taken to mean that no material is selected.
    if (name.empty())
        return;
    const std::string question = services::load_string(ids_delete) + " " + name + " ?";
    if (services::message_box(question, "Korvane", services::MessageButtons::ok_cancel) != services::MessageResult::ok)
        return;
    session_.RemoveRow(session_.SelectedRow());
    FillGrid();
}

void CDialogMaterials::OnEditData()
{
    const std::string name = session_.SelectedName();
    if (name.empty())
        return;
    CDialogMaterialData data(this, holder_, name);
    data.exec();
    // Done whatever exec returned, because the data dialog reloads the holder's library as soon as
    // it is built, even if the user then cancels it.
    session_.Reload();
    FillGrid();
}

void CDialogMaterials::OnReset()
{
    // Anything but an explicit Yes leaves the library alone.
    if (services::message_box(ids_delete_table, services::MessageButtons::yes_no) != services::MessageResult::yes)
        return;
    session_.ResetLibrary();
    FillGrid();
}

void CDialogMaterials::accept()
{
    // Accept returns 0 on success and otherwise the number of the message to show. A refusal
    // leaves the dialog open, and the window position is saved only once the session has accepted.
    if (const int refusal = session_.Accept()) {
        services::message_box(refusal);
        return;
    }
    save_dialog_position(*this, compensation::CMaterialsHolder::position_name);
    QDialog::accept();
}

// QDialog sends the Esc key and the window's close button here as well, so they ask the same
// question as Cancel.
void CDialogMaterials::reject()
{
    if (services::message_box(ids_cancel_without_saving, services::MessageButtons::ok_cancel) !=
        services::MessageResult::ok)
        return;
    // The dialog closes only after the session has undone its work. If that fails it stays open,
    // and the user can try Cancel again or keep the present state with OK.
    if (!session_.Cancel()) {
        services::message_box("The material library could not be restored; it is left as it is now.");
        return;
    }
    QDialog::reject();
}

}  // namespace dialogs
