/*
 * Edits one punch or die as a set of numbers and turns it into a tool file. The constructor builds
 * the fields from the kind's symbol list, and the first exec or show fills them from the values
 * the opener set, or from defaults. Typing and the arrows update m_values, the derived lengths and
 * the drawing, while a separate check reads the field texts and shows the first refusal. OK goes
 * through that same check, then has the name approved, writes the profile and lastly stores the
 * segment table, which one kind alone has. A value has the same index among the symbols, the edits
 * and the stored values.
 */
#include "dialogs/press_brake_tools/dialog_tool_definition.h"

#include "dialogs/press_brake_tools/tool_kind_drawing_widget.h"

#include "dialogs/shell/field_check_line.h"
#include "dialogs/shell/number_field.h"
#include "dialogs/shell/window_position.h"
#include "options/options_holder.h"
#include "platform/services/c_locale.h"
#include "platform/services/messages.h"
#include "platform/services/number_text.h"
#include "platform/services/string_table.h"
#include "press_brake_tools/tool_definition_kinds.h"
#include "press_brake_tools/tool_file_names.h"
#include "press_brake_tools/tool_profile_builder.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <cstdlib>

namespace dialogs {

namespace {

const QColor segment_length_colour(176, 196, 222);
const QColor segment_cell_colour(202, 225, 255);
const QColor segment_selected_colour(110, 123, 139);

// The length is passed along because a string_view need not end in a null character.
QString definition_text(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<int>(text.size())); }

QLineEdit* definition_number_edit(QWidget* parent, const QString& name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMinimumWidth(80);
    return edit;
}

}  // namespace

CDialogToolDefinition::CDialogToolDefinition(press_brake_tools::ToolKind kind, QWidget* parent)
    : QDialog(parent), kind_(kind)
{
    const auto& definition = press_brake_tools::tool_definition_kind(kind);
    setObjectName(definition_text(definition.class_name));
    setWindowTitle(definition_text(definition.title));
    m_values.kind = kind;

    auto* columns = new QHBoxLayout(this);
    drawing_ = new ToolKindDrawingWidget(this);
    columns->addWidget(drawing_, 1);
    auto* values_grid = new QGridLayout;
    const auto symbols = press_brake_tools::tool_kind_values(kind);
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        const QString symbol = definition_text(symbols[i]);
        auto* edit = definition_number_edit(this, "value_" + symbol);
        auto* up = new QToolButton(this);
        up->setObjectName("up_" + symbol);
        up->setArrowType(Qt::UpArrow);
        auto* down = new QToolButton(this);
        down->setObjectName("down_" + symbol);
        down->setArrowType(Qt::DownArrow);
        const int row = static_cast<int>(i);
        values_grid->addWidget(new QLabel(symbol, this), row, 0);
        values_grid->addWidget(edit, row, 1);
        values_grid->addWidget(up, row, 2);
        values_grid->addWidget(down, row, 3);
        connect(up, &QToolButton::clicked, this, [this, i] { OnSpin(i, true); });
        connect(down, &QToolButton::clicked, this, [this, i] { OnSpin(i, false); });
        // textEdited is raised by the user's typing but not by setText. Filling the fields and the
        // arrow buttons therefore do not pass through OnValueChange, and OnSpin has to update the
        // values and the drawing itself.
        connect(edit, &QLineEdit::textEdited, this, [this, i] { OnValueChange(i); });
        value_edits_.push_back(edit);
    }
    // The number of read-only lengths shown below the values. UpdateDerived takes over a computed
    // list only if its size equals this count, so it has to agree with what swan_neck_lengths
    // returns for the kind.
    const int derived_count = kind == press_brake_tools::ToolKind::punch_swan_neck           ? 5
                              : kind == press_brake_tools::ToolKind::punch_swan_neck_rounded ? 1
                                                                                             : 0;
    // Five lengths are named D1 to D5, a single one just D. Their rows continue after the value
    // rows: with 8 symbols, D1 stands in row 8.
    for (int i = 0; i < derived_count; ++i) {
        const QString name = derived_count == 1 ? QString("D") : QString("D%1").arg(i + 1);
        auto* shown = new QLabel(this);
        shown->setObjectName("derived_" + name);
        const int row = static_cast<int>(symbols.size()) + i;
        values_grid->addWidget(new QLabel(name, this), row, 0);
        values_grid->addWidget(shown, row, 1);
        derived_.push_back(shown);
    }
    columns->addLayout(values_grid);

    auto* side = new QVBoxLayout;
    auto* side_grid = new QGridLayout;
    weight_ = definition_number_edit(this, "weight");
    max_load_ = definition_number_edit(this, "max_load");
    file_name_ = new QLineEdit(this);
    file_name_->setObjectName("file_name");
    load_unit_ = new QLabel(this);
    load_unit_->setObjectName("load_unit");
    side_grid->addWidget(new QLabel(definition_text(services::load_string(62003)), this), 0, 0);
    side_grid->addWidget(weight_, 0, 1);
    side_grid->addWidget(new QLabel("kg/m", this), 0, 2);
    side_grid->addWidget(new QLabel(definition_text(services::load_string(62004)), this), 1, 0);
    side_grid->addWidget(max_load_, 1, 1);
    side_grid->addWidget(load_unit_, 1, 2);
    side_grid->addWidget(new QLabel(definition_text(services::load_string(62006)), this), 2, 0);
    side_grid->addWidget(file_name_, 2, 1, 1, 2);
    side->addLayout(side_grid);
    if (kind == press_brake_tools::ToolKind::punch_swan_neck)
        build_segment_table(this, side);
    side->addStretch();
    // Why OK will refuse the values, as they are typed.
    field_check_ = new FieldCheckLine(this);
    side->addWidget(field_check_);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("ok");
    ok->setDefault(true);
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("cancel");
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    side->addLayout(buttons);
    columns->addLayout(side);
    connect(ok, &QPushButton::clicked, this, &CDialogToolDefinition::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Unlike textEdited, textChanged is also raised by setText, so the refusal line follows the
    // arrows and the first filling as well as typing. OK stays enabled all the while; accept()
    // runs the check again.
    for (QLineEdit* edit : value_edits_)
        connect(edit, &QLineEdit::textChanged, this, [this] { field_check_->show_refusal(ValuesRefusal()); });
    for (QLineEdit* edit : {weight_, max_load_})
        connect(edit, &QLineEdit::textChanged, this, [this] { field_check_->show_refusal(ValuesRefusal()); });
}

// Without general options the dialog works in metric units. The answer is asked for anew at each
// use instead of being kept, and it decides defaults, step, decimals, load unit and drawing.
bool CDialogToolDefinition::inches() const
{
    return COptionsHolder::HasGeneral() && COptionsHolder::GetGeneral().GetUnitsType() == 0;
}

int CDialogToolDefinition::exec()
{
    OnInitDialog();
    return QDialog::exec();
}

void CDialogToolDefinition::showEvent(QShowEvent* event)
{
    OnInitDialog();
    QDialog::showEvent(event);
}

void CDialogToolDefinition::OnInitDialog()
{
    // Both exec() and the showEvent it causes end up here. The flag lets the first call alone do
    // the work; a second one would write the opening values over what the user has typed.
    if (initialised_)
        return;
    initialised_ = true;
    const auto& definition = press_brake_tools::tool_definition_kind(kind_);
    restore_window_position(*this, definition.position_name);
    // The opener may have assigned the whole of m_values since the constructor ran, so the kind is
    // set again before anything depends on it.
    m_values.kind = kind_;
    // Brings the stored values to one per field, cutting extra ones and adding zeros for missing
    // ones, because write_controls and OnSpin index this list by field without a check.
    m_values.values.resize(press_brake_tools::tool_kind_values(kind_).size(), 0.0);
    if (press_brake_tools::tool_values_unset(m_values))
        m_values = press_brake_tools::default_tool_values(kind_, inches());
    // The lengths shown at opening are those stored with the tool (or the
    // defaults); the first accepted change of a value recomputes them.
    if (m_values.derived.size() != press_brake_tools::swan_neck_length_count(kind_))
        m_values.derived = press_brake_tools::swan_neck_lengths(m_values);
    m_dblStep = press_brake_tools::spin_step(inches());
    load_unit_->setText(definition_text(services::load_string(inches() ? 62047 : 62046)));

    m_strOpenedName.clear();
    // The name is what follows the folder in the path, so the path has to begin with m_strFolder
    // exactly as given. With the folder "tools/" of 6 characters and the path "tools/P1" plus its
    // extension, the part handed on starts at "P1". A path no longer than the folder gives an
    // empty name, as for a new tool.
    if (m_strToolPath.size() > m_strFolder.size())
        m_strOpenedName = press_brake_tools::tool_name_of_file(m_strToolPath.substr(m_strFolder.size()));
    m_strFileName = m_strOpenedName;
    write_controls();

    // Segments are kept under the folder and the tool name, so a tool without a name starts with
    // an empty table. The default store is created before the rows are read, so that the read can
    // find it.
    if (kind_ == press_brake_tools::ToolKind::punch_swan_neck && !m_strFolder.empty() && !m_strFileName.empty()) {
        press_brake_tools::create_default_holder_store(m_strFolder, m_strFileName, inches());
        // Segment lengths are read with the precision from the options, or 2 decimals when there
        // are none.
        const int decimals = COptionsHolder::HasGeneral() ? COptionsHolder::GetGeneral().GetLengthPrecision() : 2;
        fill_segment_table(press_brake_tools::read_segment_rows(m_strFolder, m_strFileName, decimals));
    }
}

// Copies the members into the controls. Each setText that changes a value, weight or load field
// also runs the check while later fields still hold their old text; the last such change leaves
// the result for the complete set.
void CDialogToolDefinition::write_controls()
{
    for (std::size_t i = 0; i < value_edits_.size(); ++i)
        value_edits_[i]->setText(QString::fromStdString(number_field_text(m_values.values[i])));
    weight_->setText(QString::fromStdString(number_field_text(m_values.weight)));
    max_load_->setText(QString::fromStdString(number_field_text(m_values.max_load)));
    file_name_->setText(QString::fromStdString(m_strFileName));
    show_derived();
    drawing_->set_values(m_values, inches());
}

// Recomputes the derived lengths after a value has changed. If the computed list does not have one
// entry per label, the former lengths stay in m_values and on screen.
void CDialogToolDefinition::UpdateDerived()
{
    if (derived_.empty())
        return;
    std::vector<double> computed = press_brake_tools::swan_neck_lengths(m_values);
    if (computed.size() == derived_.size())
        m_values.derived = std::move(computed);
    show_derived();
}

void CDialogToolDefinition::show_derived()
{
    for (std::size_t i = 0; i < derived_.size() && i < m_values.derived.size(); ++i)
        derived_[i]->setText(QString::fromStdString(services::c_format("%.2f", m_values.derived[i])));
}

// The order matters to ValuesRefusal: the value fields come first, at the indexes they have in
// m_values.values, then weight, then maximum load. The labels double as keys, since field_named
// finds an edit by the label a refusal carries.
std::vector<std::pair<QLineEdit*, std::string>> CDialogToolDefinition::number_fields() const
{
    std::vector<std::pair<QLineEdit*, std::string>> fields;
    const auto symbols = press_brake_tools::tool_kind_values(kind_);
    for (std::size_t i = 0; i < value_edits_.size() && i < symbols.size(); ++i)
        fields.emplace_back(value_edits_[i], std::string(symbols[i]));
    fields.emplace_back(weight_, services::load_string(62003));
    fields.emplace_back(max_load_, services::load_string(62004));
    return fields;
}

std::optional<FieldRefusal> CDialogToolDefinition::ValuesRefusal(press_brake_tools::ToolValues* read_back) const
{
    // Works on a copy that starts from m_values, so the kind and the derived lengths, which have
    // no input field, are carried along. The dialog's own values are not touched, which lets this
    // run on every keystroke.
    press_brake_tools::ToolValues read = m_values;
    const std::vector<std::pair<QLineEdit*, std::string>> fields = number_fields();
    // The fields show 15 significant digits, so a tiny value reads "1e-05".
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const FieldReading reading =
            read_field(fields[i].second, fields[i].first->text().toStdString(), NumberRule::any().with_exponent());
        if (reading.refusal)
            return reading.refusal;
        // Indexes below the number of value edits are tool values; the two fields behind them are
        // told apart by their edit. With 8 values, index 8 is the weight and index 9 the maximum
        // load.
        if (i < value_edits_.size()) {
            if (i < read.values.size())
                read.values[i] = reading.value;
        } else if (fields[i].first == weight_)
            read.weight = reading.value;
        else
            read.max_load = reading.value;
    }
    // The kind's checks compare values with one another, so they run only after every field has
    // been read as a number. An unreadable field is thus reported before any unrealistic value.
    if (const std::optional<press_brake_tools::ToolValueCheck> failed = press_brake_tools::first_failed_check(read))
        // The system's own words first, then which value and why.
        return FieldRefusal{press_brake_tools::check_field(*failed, kind_),
                            std::string(press_brake_tools::unrealistic_values_message) + ": " +
                                press_brake_tools::check_sentence(*failed, read) + "."};
    // Written on success alone; after a refusal the caller's object is unchanged.
    if (read_back != nullptr)
        *read_back = read;
    return std::nullopt;
}

// Returns null when no field has that label, so a caller has to allow for a refusal that belongs
// to no edit.
QLineEdit* CDialogToolDefinition::field_named(const std::string& name) const
{
    for (const auto& [edit, label] : number_fields())
        if (label == name)
            return edit;
    return nullptr;
}

// Moves one value by a step, starting from the text shown and not from m_values, so it goes on
// from what the user sees. An empty field is left alone.
void CDialogToolDefinition::OnSpin(std::size_t index, bool up)
{
    QLineEdit* edit = value_edits_[index];
    const std::string text = edit->text().toStdString();
    if (text.empty())
        return;
    double value = std::atof(text.c_str()) + (up ? m_dblStep : -m_dblStep);
    // Stops at zero: 0.005 less a step of 0.01 would be -0.005 and becomes 0. The negated
    // comparison also catches a value that is not a number, which a plain "value < 0" would let
    // through.
    if (!(value >= 0.0))
        value = 0.0;
    m_values.values[index] = value;
    // The text is rounded to the decimals of this kind and symbol, while m_values keeps the
    // unrounded number until OK or the next step reads the text again.
    const int decimals =
        press_brake_tools::spin_decimals(kind_, press_brake_tools::tool_kind_values(kind_)[index], inches());
    edit->setText(QString::fromStdString(services::c_format("%.*f", decimals, value)));
    UpdateDerived();
    drawing_->set_values(m_values, inches());
}

void CDialogToolDefinition::OnValueChange(std::size_t index)
{
    std::string text = value_edits_[index]->text().toStdString();
    // Text that is no number, such as a field just emptied, leaves the last good value in m_values
    // and in the drawing; the refusal line tells the user about it meanwhile.
    if (services::is_number_text(text)) {
        m_values.values[index] = std::atof(text.c_str());
        UpdateDerived();
        drawing_->set_values(m_values, inches());
    }
}

void CDialogToolDefinition::accept()
{
    press_brake_tools::ToolValues read;
    // The values are read from the fields again rather than taken from m_values, which can lag
    // behind the texts. A refusal leaves m_values as it was, appears in the line and in a message,
    // and names the edit concerned.
    if (const std::optional<FieldRefusal> refusal = ValuesRefusal(&read)) {
        field_check_->show_refusal(refusal);
        tell_refusal(*refusal, field_named(refusal->field));
        return;
    }
    m_values = read;
    m_strFileName = file_name_->text().toStdString();
    const services::WaitCursor wait;
    const std::string_view extension = press_brake_tools::tool_extension(kind_);
    // Plain joining, which is why the folder has to end in a separator. The path is set before the
    // name is approved, so it changes even if the dialog then stays open.
    m_strToolPath = m_strFolder + m_strFileName + std::string(extension);
    if (!press_brake_tools::CheckToolFileName(m_strFileName, m_strFolder, extension))
        return;
    press_brake_tools::ToolProfileRequest request;
    request.values = m_values;
    request.path = m_strToolPath;
    request.inches = inches();
    request.dimension_gap = COptionsHolder::HasGeneral() ? COptionsHolder::GetDesigner().m_dblOffsetFromContour : 0.0;
    const auto outcome = press_brake_tools::create_tool_profile(request);
    // The dialog stays open when the profile could not be written, and the segment store has not
    // been touched by then.
    if (!outcome.result.ok()) {
        services::message_box(outcome.result.message());
        return;
    }
    // The table exists for the swan-neck punch alone. Its rows are stored under the name just
    // accepted, so a tool saved under a new name takes its segments along.
    if (segments_ != nullptr) {
        // The tool file is written already: a refused table is reported and
        // the dialog closes all the same.
        const auto stored = press_brake_tools::write_segment_rows(m_strFolder, m_strFileName, segment_rows());
        if (!stored.ok())
            services::message_box(stored.message());
    }
    store_window_position(*this, press_brake_tools::tool_definition_kind(kind_).position_name);
    QDialog::accept();
}

void CDialogToolDefinition::build_segment_table(QWidget* parent, QVBoxLayout* column)
{
    segments_ = new QTableWidget(0, 3, parent);
    segments_->setObjectName("segments");
    segments_->setHorizontalHeaderLabels({"Segment Length", "#", "Holm"});
    segments_->setColumnWidth(0, 90);
    segments_->setColumnWidth(1, 50);
    segments_->setColumnWidth(2, 35);
    segments_->verticalHeader()->setDefaultSectionSize(20);
    segments_->setSelectionBehavior(QAbstractItemView::SelectRows);
    segments_->setSelectionMode(QAbstractItemView::SingleSelection);
    column->addWidget(segments_);
    auto* row = new QHBoxLayout;
    segment_length_ = new QLineEdit(parent);
    segment_length_->setObjectName("segment_length");
    auto* add = new QPushButton("Add", parent);
    add->setObjectName("add_segment");
    auto* remove = new QPushButton("Remove", parent);
    remove->setObjectName("remove_segment");
    row->addWidget(segment_length_);
    row->addWidget(add);
    row->addWidget(remove);
    column->addLayout(row);
    connect(add, &QPushButton::clicked, this, &CDialogToolDefinition::OnAddSegment);
    connect(remove, &QPushButton::clicked, this, &CDialogToolDefinition::OnRemoveSegment);
    connect(segments_, &QTableWidget::currentCellChanged, this, [this] { OnSegmentSelChanged(); });
}

void CDialogToolDefinition::fill_segment_table(const std::vector<press_brake_tools::SegmentRow>& rows)
{
    // Changing the row count can move the current cell, which would call OnSegmentSelChanged and
    // through it this method again. Signals of the table stay off until the function returns.
    const QSignalBlocker quiet(segments_);
    segments_->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const auto& row = rows[static_cast<std::size_t>(r)];
        auto* length = new QTableWidgetItem(QString::fromStdString(row.length));
        // The first column is chosen by Add and Remove, not typed in place.
        length->setFlags(length->flags() & ~Qt::ItemIsEditable);
        // The stored form of the length travels invisibly with the cell, beside the text shown.
        // segment_rows reads it back, so refilling the table does not lose it.
        length->setData(Qt::UserRole, QString::fromStdString(row.stored_length));
        // The selected row is marked by this colour from selected_segment_, so the table has to be
        // refilled for the mark to move.
        length->setBackground(r == selected_segment_ ? segment_selected_colour : segment_length_colour);
        auto* count = new QTableWidgetItem(QString::fromStdString(row.count));
        count->setBackground(segment_cell_colour);
        auto* mark = new QTableWidgetItem(QString::fromStdString(row.mark));
        mark->setBackground(segment_cell_colour);
        segments_->setItem(r, 0, length);
        segments_->setItem(r, 1, count);
        segments_->setItem(r, 2, mark);
    }
}

// The table itself is the only place the rows are kept. Counts and marks typed into cells are
// picked up here, and a cell without an item reads as empty text. For the kinds without a table
// the list is empty.
std::vector<press_brake_tools::SegmentRow> CDialogToolDefinition::segment_rows() const
{
    std::vector<press_brake_tools::SegmentRow> rows;
    if (segments_ == nullptr)
        return rows;
    const auto cell_text = [this](int r, int c) {
        const QTableWidgetItem* item = segments_->item(r, c);
        return item != nullptr ? item->text().toStdString() : std::string();
    };
    for (int r = 0; r < segments_->rowCount(); ++r) {
        press_brake_tools::SegmentRow row;
        row.length = cell_text(r, 0);
        row.count = cell_text(r, 1);
        row.mark = cell_text(r, 2);
        if (const QTableWidgetItem* item = segments_->item(r, 0))
            row.stored_length = item->data(Qt::UserRole).toString().toStdString();
        rows.push_back(row);
    }
    return rows;
}

void CDialogToolDefinition::OnSegmentSelChanged()
{
    const int row = segments_->currentRow();
    // The current row is -1 when the table has no current cell; the last selected index is then
    // kept.
    if (row < 0)
        return;
    selected_segment_ = row;
    // The rows are copied out completely before the table is filled again, because setItem deletes
    // the items it replaces. This keeps typed counts and marks while the colour moves.
    fill_segment_table(segment_rows());
}

void CDialogToolDefinition::OnAddSegment()
{
    std::string text = segment_length_->text().toStdString();
    auto rows = segment_rows();
    // Duplicates are compared as text, so "100" and "100.0" count as different here. A duplicate
    // leaves the typed text in the field, whereas a length that gets no position below clears it.
    for (const auto& row : rows)
        if (row.length == text)
            return;
    const auto at = press_brake_tools::segment_insert_position(rows, text);
    if (!at) {
        segment_length_->clear();
        return;
    }
    press_brake_tools::SegmentRow added;
    added.length = text;
    added.count = "0";
    // The position is an index before which the row goes: 0 puts it first, and the number of rows
    // puts it last. The new row has no stored length yet and starts with a count of 0.
    rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(*at), added);
    fill_segment_table(rows);
    segment_length_->clear();
}

void CDialogToolDefinition::OnRemoveSegment()
{
    auto rows = segment_rows();
    if (rows.empty())
        return;
    // The remembered index can lie behind the end after earlier removals, so it is limited to the
    // last row: index 4 with 3 rows left removes index 2. The empty table has to be ruled out
    // first, since size() - 1 would wrap round to a huge number.
    const std::size_t gone = std::min(static_cast<std::size_t>(selected_segment_), rows.size() - 1);
    rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(gone));
    fill_segment_table(rows);
}

}  // namespace dialogs
