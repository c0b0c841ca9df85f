/*
 * Edits one working set of export settings in m_holder and hands it to the DXF export. The check
 * boxes and the text size write into it directly, while each sub-dialog works on a copy that is
 * written back after Accepted. Update then derives the enabled states and the preview from the
 * settings. exec fills the controls through OnInitDialog first, and m_blnDialogReady silences the
 * handlers while code rather than the user changes a control. The preview runs from OnInitDialog
 * until EndPreview, which every way of closing passes through. Run decides whether the dialog is
 * needed at all.
 */
#include "dialogs/export_dxf/dialog_export_dxf.h"

#include "dialogs/export_common/dialog_curve_conversion_settings.h"
#include "dialogs/export_common/spin_arrows.h"
#include "dialogs/export_dxf/dialog_dimension_punch_table_settings.h"
#include "dialogs/export_dxf/dialog_lines_and_text_settings.h"
#include "dialogs/export_dxf/setting_ranges.h"
#include "dialogs/shell/dialog_save_settings.h"
#include "dialogs/shell/dialog_value.h"
#include "dialogs/shell/field_check_line.h"
#include "dialogs/shell/window_position.h"
#include "dialogs/export_common/save_file_name.h"
#include "exchange/export/view_bodies.h"
#include "features/display_switches.h"
#include "model/design/feature.h"
#include "model/root/active_smpart_manager.h"
#include "model/root/attrib_export_dxf.h"
#include "model/root/smpart_manager.h"
#include "model/part/smpart.h"
#include "options/options_holder.h"
#include "options/units_in_force.h"
#include "platform/services/messages.h"
#include "platform/services/number_text.h"
#include "platform/services/program_files.h"
#include "platform/services/settings_profile.h"
#include "platform/services/string_table.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <filesystem>
#include <system_error>

namespace dialogs {

namespace {

using S = ExportDxfSettings;
constexpr int ids_do_you_want_to_remove = 61573;
// The lowest text size Update accepts, and also the floor OnCurveConversion puts under the
// tolerance, the arc radius and their steps.
constexpr double smallest_text_size = 1e-08;
// OnExport raises a smaller size to this value: 5e-08 passes the check in Update but is exported
// as 1e-06.
constexpr double text_size_for_export = 1e-06;
constexpr const char* partner_section = "Welvarn Link";
constexpr const char* partner_value = "TempDxfFile";

// Index i means the same switch here, in include_labels and in checks_. Update also addresses
// single boxes by bend_angles and radius_lines, so a change of order has to be made in all of
// these places.
bool S::*const include_members[] = {&S::m_blnIncludeBendLines,  &S::m_blnIncludeRadiusLines,
                                    &S::m_blnIncludeBendAngles, &S::m_blnIncludeDimensions,
                                    &S::m_blnIncludePunchTable, &S::m_blnIncludeBoundingBox};
const char* const include_labels[] = {"Bend lines", "Radius lines", "Bend angles",
                                      "Dimensions", "Punch table",  "Bounding box"};

std::optional<std::string> save_dxf_as(QWidget* parent, const std::string& proposal)
{
    return ask_save_file_name(parent, proposal, "DXF - File (*.dxf);;All Files (*.*)", "dxf");
}

// name goes in as the current set and is replaced only for create_new; after any other answer the
// caller still holds the old name.
int ask_save_settings(QWidget* parent, const std::vector<std::string>& names, std::string& name)
{
    CDialogSaveSettings dialog(parent, names, name);
    dialog.exec();
    if (dialog.Result() == CDialogSaveSettings::create_new)
        name = dialog.Name();
    return dialog.Result();
}

// Default for make_source_. The preview keeps one source for its refreshes, while ExportNow makes
// a fresh one for each export.
std::unique_ptr<export_dxf::DxfPatternSource> parts_source(const std::vector<smpart*>& parts)
{
    return std::make_unique<export_dxf::PartsPatternSource>(parts);
}

// The text before the last ".", when there is one after the first character.
std::string without_extension(std::string path)
{
    const std::size_t dot = path.find_last_of('.');
    const std::size_t separator = path.find_last_of("\\/");
    // A dot in a folder name does not start an extension: in "jobs.v2/plate" the dot at 4 lies
    // before the separator at 7, so the path stays whole.
    if (dot != std::string::npos && dot > 0 && (separator == std::string::npos || dot > separator))
        path.erase(dot);
    return path;
}

// Qt titles may still hold the "[*]" placeholder of the modified mark.
std::string without_modified_mark(std::string title)
{
    if (const std::size_t placeholder = title.find("[*]"); placeholder != std::string::npos)
        title.erase(placeholder, 3);
    // Takes off a mark already written as a star, together with the spaces before it: "Plate [*]"
    // and "Plate *" both end as "Plate".
    while (!title.empty() && (title.back() == '*' || title.back() == ' '))
        title.pop_back();
    return title;
}

}  // namespace

// Builds and connects the controls but puts no settings into them; RefreshControls does that when
// the dialog is run. The file question, the save question and the pattern source are held as
// callables that start with the functions above. The widgets are children of the dialog, so Qt
// deletes them with it.
CDialogExportDXF::CDialogExportDXF(QWidget* parent)
    : QDialog(parent), choose_file_(save_dxf_as), ask_save_(ask_save_settings), make_source_(parts_source),
      presets_(new QComboBox(this)), save_(new QPushButton("Save...", this)), remove_(new QPushButton("Remove", this)),
      text_size_label_(new QPushButton("Text size", this)), text_size_(new QLineEdit(this)),
      spin_(new SpinArrows(this)), pick_origin_(new QPushButton("Pick Origin <<", this)),
      dimension_settings_(new QPushButton("Dimension Settings...", this)),
      curve_settings_(new QPushButton("Curve Conversion Settings...", this)),
      lines_settings_(new QPushButton("Line && Text Settings...", this)), export_(new QPushButton("Export...", this))
{
    setWindowTitle("Export DXF");
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* user = new QGroupBox("User defined settings", this);
    auto* user_layout = new QHBoxLayout(user);
    user_layout->addWidget(presets_, 1);
    user_layout->addWidget(save_);
    user_layout->addWidget(remove_);
    left->addWidget(user);
    auto* include = new QGroupBox("Include", this);
    auto* include_layout = new QGridLayout(include);
    for (int i = 0; i < check_count; ++i) {
        checks_[i] = new QCheckBox(include_labels[i], this);
        // Fills the grid column by column: index 4 lands in row 1, column 1.
        include_layout->addWidget(checks_[i], i % 3, i / 3);
        connect(checks_[i], &QCheckBox::toggled, this, [this, i](bool on) {
            // Without this guard, setChecked in RefreshControls would run Update while the text
            // field still shows the old size, and Update would write that old size over the one
            // just loaded.
            if (!m_blnDialogReady)
                return;
            m_holder.settings.*include_members[i] = on;
            Update();
        });
    }
    left->addWidget(include);
    auto* size_row = new QHBoxLayout;
    text_size_label_->setFlat(true);
    size_row->addWidget(text_size_label_);
    size_row->addWidget(text_size_);
    size_row->addWidget(spin_);
    left->addLayout(size_row);
    left->addWidget(pick_origin_);
    left->addWidget(dimension_settings_);
    left->addWidget(curve_settings_);
    left->addWidget(lines_settings_);
    // Why Export is greyed.
    field_check_ = new FieldCheckLine(this);
    left->addWidget(field_check_);
    layout->addLayout(left);
    auto* right = new QVBoxLayout;
    auto* close = new QPushButton("Close", this);
    export_->setDefault(true);
    right->addWidget(export_);
    right->addWidget(close);
    right->addStretch();
    layout->addLayout(right);

    connect(export_, &QPushButton::clicked, this, [this] { OnExport(); });
    connect(close, &QPushButton::clicked, this, &CDialogExportDXF::reject);
    connect(save_, &QPushButton::clicked, this, [this] { OnSave(); });
    connect(remove_, &QPushButton::clicked, this, [this] { OnRemove(); });
    connect(pick_origin_, &QPushButton::clicked, this, [this] { OnPickOrigin(); });
    connect(lines_settings_, &QPushButton::clicked, this, [this] { OnLinesAndText(); });
    connect(curve_settings_, &QPushButton::clicked, this, [this] { OnCurveConversion(); });
    connect(dimension_settings_, &QPushButton::clicked, this, [this] { OnDimensionSettings(); });
    connect(text_size_, &QLineEdit::textChanged, this, [this] {
        if (m_blnDialogReady)
            Update();
    });
    // activated comes only from a choice by the user, so setCurrentIndex in RefreshControls does
    // not apply the preset again.
    connect(presets_, &QComboBox::activated, this,
            [this](int index) { SelectPreset(presets_->itemText(index).toStdString()); });
    // Steps from the text on screen, not from the stored size, and does nothing when that text is
    // not a number.
    spin_->on_step = [this](int direction) {
        std::string text = text_size_->text().toStdString();
        double value = 0;
        if (!services::is_number_text(text) || !services::parse_double(text, value))
            return;
        value += direction * m_holder.settings.m_dblTextSizeStep;
        // A step that would leave the range is dropped, not clamped: 0.5 less a step of 0.5 gives
        // 0, so the field keeps 0.5.
        if (!(value > 0 && value >= smallest_text_size))
            return;
        text_size_->setText(
            QString::fromStdString(services::format_number(value, export_dxf::length_precision(), true)));
        Update();
    };
    connect(text_size_label_, &QPushButton::clicked, this,
            [this] { ask_spin_step(this, m_holder.settings.m_dblTextSizeStep); });
}

// Covers a dialog destroyed while its preview still runs; after a normal close EndPreview finds
// nothing to do. A running preview must therefore outlive the dialog.
CDialogExportDXF::~CDialogExportDXF() { EndPreview(true); }

// Entities that are not parts are passed over without a message.
void CDialogExportDXF::AddParts(const ENTITY_LIST& entities)
{
    std::vector<smpart*> parts;
    for (ENTITY* e : entities)
        if (auto* part = dynamic_cast<smpart*>(e))
            parts.push_back(part);
    AddParts(parts);
}

// Null parts and parts without a first feature are left out. Calls add to the list, and a part
// given twice is listed twice.
void CDialogExportDXF::AddParts(const std::vector<smpart*>& parts)
{
    for (smpart* part : parts)
        if (part != nullptr && part->get_FirstFeature() != nullptr)
            parts_.push_back(part);
}

// The snapshot is taken after the range check, so values reset here do not count as a change when
// StoreChangedSettings compares.
void CDialogExportDXF::LoadSettings(bool defaults_only)
{
    m_holder.LoadSettings(defaults_only);
    reset_out_of_range_settings(m_holder.settings, options::units_in_force());
    loaded_settings_ = m_holder.settings;
    loaded_name_ = m_holder.m_strCurrentDxfSettingsName;
}

// The flag makes ViewAids place the marker at this point instead of the low corner, and keeps Run
// from taking the direct export without a dialog.
void CDialogExportDXF::SetPickedOrigin(const SPAposition& origin)
{
    m_holder.m_posOrigin = origin;
    m_holder.m_blnOriginPicked = true;
}

// The frame title comes first, placed in the folder of the last export: title "Plate*" and last
// file "D:\out\old.dxf" give "D:\out\Plate.dxf". With no such folder the bare "Plate.dxf" is
// proposed, and with no title the document's own file name with its extension exchanged.
std::string CDialogExportDXF::ProposedFileName() const
{
    const std::string title = without_modified_mark(frame_title_);
    const std::string last =
        services::SettingsProfile::current().get_string(last_export_dxf_section, last_export_dxf_value, "");
    const std::size_t separator = last.find_last_of("\\/");
    if (!title.empty() && separator != std::string::npos && separator > 0)
        return last.substr(0, separator + 1) + title + ".dxf";
    if (!title.empty())
        return title + ".dxf";
    return std::filesystem::path(without_extension(document_path_)).filename().string() + ".dxf";
}

// Reads the agreed path from the profile. When there is none, a default is made and stored at
// once, so that later calls and other readers of the entry get the same path. The folder itself is
// created in Run.
std::string CDialogExportDXF::PartnerFileName()
{
    auto& profile = services::SettingsProfile::current();
    std::string file = profile.get_string(partner_section, partner_value, "");
    if (file.empty()) {
        file = (services::user_data_folder() / "Temp" / "KvpToDv.dxf").string();
        profile.set_string(partner_section, partner_value, file);
    }
    return file;
}

// Exports without a dialog where the settings are already decided, and otherwise opens it. A
// silent export answers with the dialog codes too, so the caller handles both in one way: Accepted
// for a successful export, Rejected for a failed one.
int CDialogExportDXF::Run(bool direct)
{
    if (m_holder.m_intExportMode == export_dxf::export_mode_partner) {
        if (m_holder.m_blnSettingsValid) {
            m_holder.m_strOutputFileName = PartnerFileName();
            // A folder that cannot be created does not throw here; the result of the export
            // decides what is returned.
            std::error_code ignored;
            std::filesystem::create_directories(std::filesystem::path(m_holder.m_strOutputFileName).parent_path(),
                                                ignored);
            return ExportNow(true).ok() ? QDialog::Accepted : QDialog::Rejected;
        }
        // The name is set before the dialog opens because OnExport asks for no file in partner
        // mode when one is present.
        m_holder.m_strOutputFileName = without_extension(document_path_) + ".dxf";
        return exec();
    }
    // A direct export needs settings the user chose for this model before.
    smpart_manager* root = get_active_smpart_manager();
    const bool model_keeps_settings = root != nullptr && find_attrib_export_dxf(root) != nullptr;
    // The settings are read again before the silent export, and the file goes beside the document:
    // "part.abc" gives "part_pattern.dxf". A picked origin leads to the dialog instead.
    if (direct && model_keeps_settings && !m_holder.m_blnOriginPicked) {
        LoadSettings(false);
        m_holder.m_strOutputFileName = without_extension(document_path_) + "_pattern.dxf";
        return ExportNow(true).ok() ? QDialog::Accepted : QDialog::Rejected;
    }
    if (direct)
        m_holder.m_strOutputFileName = without_extension(document_path_) + "_pattern.dxf";
    return exec();
}

// Filling the controls on every run lets the same object be opened again, for example after an
// origin was picked.
int CDialogExportDXF::exec()
{
    OnInitDialog();
    return QDialog::exec();
}

void CDialogExportDXF::OnInitDialog()
{
    // Stays down until the controls are filled, and the request of an earlier run is cleared so
    // that it cannot be taken for a new one.
    m_blnDialogReady = false;
    m_blnPickOriginRequested = false;
    restore_window_position(*this, export_dxf_position_name);
    // These two facts are read once per run; Update greys the radius lines when either holds.
    m_blnPartsHaveBendInfo = exchange::has_enabled_bendinfo(parts_);
    // -1 stands for no method when there are no general options to ask.
    const int method = COptionsHolder::HasGeneral() ? COptionsHolder::GetCompensation().m_intCompensationMethod : -1;
    m_blnProjectedCompensation = method == compensation_projected_outside || method == compensation_projected_inside;
    RefreshControls();
    // The dimension widgets and other display objects of the features would
    // stand over the patterns the export shows; they stay hidden after the
    // dialog, as after a tool.
    (void)set_all_display_objects(false);
    // begin has to come before the Update below, because RefreshPreview does nothing until
    // previewing_ is set. The test keeps each begin paired with a single end.
    if (preview_ != nullptr && !previewing_) {
        preview_->begin();
        previewing_ = true;
    }
    m_blnDialogReady = true;
    Update();
}

// Restores the flag to what it was instead of raising it, since OnInitDialog calls this with the
// handlers still silenced and SelectPreset calls it with them live.
void CDialogExportDXF::RefreshControls()
{
    const bool ready = m_blnDialogReady;
    m_blnDialogReady = false;
    presets_->clear();
    for (const std::string& name : m_holder.presets.names())
        presets_->addItem(QString::fromStdString(name));
    // A current name that is not in the list gives index -1, which leaves the box without a
    // selection.
    presets_->setCurrentIndex(presets_->findText(QString::fromStdString(m_holder.m_strCurrentDxfSettingsName)));
    for (int i = 0; i < check_count; ++i)
        checks_[i]->setChecked(m_holder.settings.*include_members[i]);
    text_size_->setText(QString::fromStdString(services::format_number(m_holder.settings.m_dblTextSize, 8, true)));
    m_blnDialogReady = ready;
}

// Bend angles count only together with bend lines. Ticked alone they need no text, so a wrong size
// in the field does not hold up the export.
bool CDialogExportDXF::TextSizeUsed() const
{
    const S& s = m_holder.settings;
    return (s.m_blnIncludeBendLines && s.m_blnIncludeBendAngles) || s.m_blnIncludeDimensions ||
           s.m_blnIncludePunchTable;
}

// Brings the controls and the preview in line with the settings and may be called at any time
// after the controls are filled. The text size runs the other way: it is read from the field into
// the settings.
void CDialogExportDXF::Update()
{
    S& s = m_holder.settings;
    remove_->setEnabled(m_holder.m_strCurrentDxfSettingsName != m_holder.m_strDefaultSettingsName);
    // Greying leaves the setting alone: ticked bend angles are still ticked when the bend lines
    // come back.
    checks_[bend_angles]->setEnabled(s.m_blnIncludeBendLines);
    const bool used = TextSizeUsed();
    text_size_->setEnabled(used);
    text_size_label_->setEnabled(used);
    if (used) {
        const FieldReading size =
            read_field("Text size", text_size_->text().toStdString(), NumberRule::not_below(smallest_text_size));
        // Only an accepted size reaches the settings, so the last good one stays while the user is
        // typing. The arrows need just a number: with 0 in the field Export is greyed, but a step
        // can still lift the value into range.
        if (size.ok())
            s.m_dblTextSize = size.value;
        export_->setEnabled(size.ok());
        spin_->setEnabled(size.number);
        field_check_->show_refusal(size.refusal);
    } else {
        // An unused size cannot block the export, whatever the greyed field contains.
        export_->setEnabled(true);
        spin_->setEnabled(false);
        field_check_->show_refusal(std::nullopt);
    }
    const bool annotated = s.m_blnIncludeDimensions || s.m_blnIncludePunchTable;
    dimension_settings_->setEnabled(annotated);
    pick_origin_->setEnabled(annotated);
    checks_[radius_lines]->setEnabled(!m_blnPartsHaveBendInfo && !m_blnProjectedCompensation);
    RefreshPreview(false);
    // The aids follow switches that need no new collection (the origin
    // marker with the dimensions), so the view is drawn again every time.
    if (previewing_ && preview_ != nullptr)
        preview_->redraw();
}

// Returns empty aids unless the preview runs and its last collection succeeded, because the origin
// and the corners come from that collection.
ExportDxfViewAids CDialogExportDXF::ViewAids() const
{
    ExportDxfViewAids aids;
    if (!previewing_ || !previewed_geometry_)
        return aids;
    const S& s = m_holder.settings;
    const export_dxf::DxfPatternCollection& geometry = *previewed_geometry_;
    aids.shown = true;
    // The export draws its marker only where something measures from the
    // origin; the view shows it under the same rule.
    aids.origin_marker = s.m_blnDrawOriginMarker && (s.m_blnIncludeDimensions || s.m_blnIncludePunchTable);
    aids.origin_marker_size = s.m_dblOriginMarkerSize;
    // Without a picked origin the export measures from the low corner of the
    // patterns' box, so that is where the marker belongs.
    aids.has_origin = true;
    aids.origin =
        m_holder.m_blnOriginPicked ? m_holder.m_posOrigin : SPAposition(geometry.low.x(), geometry.low.y(), 0.0);
    aids.outline = s.m_blnIncludeBoundingBox;
    aids.outline_corners.assign(geometry.corners.begin(), geometry.corners.end());
    // Bend lines join the box's sides only when they are extended to it.
    aids.connection_lines = s.m_blnIncludeBendLines && s.m_blnExtendBendLines;
    // The two lists run in parallel: the same index in both gives one bend line. They are filled
    // even when connection_lines is off.
    for (const export_dxf::BendLineEntry& e : geometry.bend_lines.lines) {
        aids.connection_starts.push_back(e.start);
        aids.connection_ends.push_back(e.end);
    }
    return aids;
}

// Collects the patterns again only when needed, since Update calls this on every keystroke in the
// text size. A new setting that changes the box or the bend lines must join the comparison below,
// or the view keeps the old geometry; force skips the comparison.
void CDialogExportDXF::RefreshPreview(bool force)
{
    if (!previewing_ || preview_ == nullptr)
        return;
    const S& s = m_holder.settings;
    // Only the switches that move the box or the lines call for a new collection.
    if (!force && previewed_ && previewed_->m_blnIncludeBoundingBox == s.m_blnIncludeBoundingBox &&
        previewed_->m_blnExtendBendLines == s.m_blnExtendBendLines &&
        previewed_->m_blnIncludeBendLines == s.m_blnIncludeBendLines &&
        previewed_->m_blnBendWaist == s.m_blnBendWaist &&
        previewed_->m_dblBendWaistReduction == s.m_dblBendWaistReduction)
        return;
    // Recorded before the collection is tried, so a failed one is not repeated until a compared
    // setting changes or force is given.
    previewed_ = s;
    ExportDxfPreviewLines lines;
    if (!preview_source_)
        preview_source_ = make_source_(parts_);
    export_dxf::DxfPatternCollection collection;
    std::string why;
    // Dropped first, so that a failed collection leaves no aids of the earlier geometry. show
    // below then gets empty lines.
    previewed_geometry_.reset();
    if (preview_source_ && preview_source_->Collect(s, collection, why)) {
        // The remainder closes the outline: the sides are 0-1, 1-2, 2-3 and 3-0.
        if (s.m_blnIncludeBoundingBox)
            for (int i = 0; i < 4; ++i)
                lines.box.emplace_back(collection.corners[static_cast<std::size_t>(i)],
                                       collection.corners[static_cast<std::size_t>((i + 1) % 4)]);
        for (const export_dxf::BendLineEntry& e : collection.bend_lines.lines)
            lines.bend_lines.emplace_back(e.start, e.end);
        previewed_geometry_ = std::move(collection);
    }
    preview_->show(lines);
}

// May be called more than once; only the first call after begin reaches the preview. previewing_
// goes down before end, so ViewAids already answers with nothing should the view ask during it.
void CDialogExportDXF::EndPreview(bool restore_camera)
{
    if (!previewing_ || preview_ == nullptr)
        return;
    previewing_ = false;
    previewed_.reset();
    previewed_geometry_.reset();
    preview_->end(restore_camera);
}

// The way every settings sub-dialog is run. The hook gets the dialog after its values are filled
// in and before it is shown.
int CDialogExportDXF::RunSubDialog(QDialog& dialog)
{
    if (prepare_sub_dialog)
        prepare_sub_dialog(dialog);
    return dialog.exec();
}

// The name is set first because RefreshControls selects the list entry by it. Values of the preset
// that are out of range in the current units are reset before they are shown.
void CDialogExportDXF::SelectPreset(const std::string& name)
{
    m_holder.m_strCurrentDxfSettingsName = name;
    bool default_exists = false;
    m_holder.presets.apply(name, m_holder.settings, default_exists);
    reset_out_of_range_settings(m_holder.settings, options::units_in_force());
    RefreshControls();
    Update();
}

void CDialogExportDXF::OnRemove()
{
    const std::string name = m_holder.m_strCurrentDxfSettingsName;
    if (name == m_holder.m_strDefaultSettingsName)
        return;
    const std::string question = services::load_string(ids_do_you_want_to_remove) + " " + name + ".";
    if (services::message_box(question, "Korvane", services::MessageButtons::yes_no,
                              services::MessageIcon::information) != services::MessageResult::yes)
        return;
    // Removed before the default is selected, because SelectPreset rebuilds the list from presets
    // and would otherwise show the name again. The backup is then set to the same presets as the
    // file just written.
    m_holder.presets.remove(name);
    SelectPreset(m_holder.m_strDefaultSettingsName);
    m_holder.presets.write(m_holder.m_strDxfSettingsFile);
    m_holder.presets_backup = m_holder.presets;
    RefreshControls();
    Update();
}

// Replaces the current preset or appends a new one, and writes the file only when that succeeded.
// A refusal is shown and leaves the current name as it was. Closing the question without an answer
// changes nothing.
void CDialogExportDXF::OnSave()
{
    std::vector<std::string> names;
    for (int i = 0; i < presets_->count(); ++i)
        names.push_back(presets_->itemText(i).toStdString());
    std::string name = m_holder.m_strCurrentDxfSettingsName;
    const int answer = ask_save_ ? ask_save_(this, names, name) : CDialogSaveSettings::closed;
    std::string refusal;
    bool changed = false;
    if (answer == CDialogSaveSettings::save_to_current) {
        changed = m_holder.presets.replace(m_holder.m_strCurrentDxfSettingsName, m_holder.settings, &refusal);
    } else if (answer == CDialogSaveSettings::create_new) {
        changed = m_holder.presets.append(name, m_holder.settings, &refusal);
        if (changed) {
            m_holder.m_strCurrentDxfSettingsName = name;
            // The new name has to be in the list before it can be shown as the current one.
            RefreshControls();
        }
    } else {
        return;
    }
    if (!refusal.empty())
        services::message_box(refusal);
    if (changed)
        m_holder.presets.write(m_holder.m_strDxfSettingsFile);
    m_holder.presets_backup = m_holder.presets;
    Update();
}

// Edits a copy but also gives the dialog the live settings, so that the preview can follow while
// it is open. After Accepted only the rows of this dialog are taken from the copy.
void CDialogExportDXF::OnLinesAndText()
{
    CDialogLinesAndTextSettings dialog(this);
    S& s = m_holder.settings;
    dialog.m_values = s;
    // Raises the three values to their minimum in the copy only. The negated comparison also
    // catches a value that is not a number.
    if (!(dialog.m_values.m_dblMarkerLength >= 1e-06))
        dialog.m_values.m_dblMarkerLength = 1e-06;
    if (dialog.m_values.m_intCircleLines < 3)
        dialog.m_values.m_intCircleLines = 3;
    if (!(dialog.m_values.m_dblBendWaistReduction >= 1e-06))
        dialog.m_values.m_dblBendWaistReduction = 1e-06;
    dialog.m_pLive = &s;
    dialog.on_live_change = [this] { RefreshPreview(false); };
    if (RunSubDialog(dialog) != QDialog::Accepted) {
        // Nothing is copied back here; the preview is only matched to what the live settings hold
        // now.
        RefreshPreview(false);
        return;
    }
    const S& v = dialog.m_values;
    for (const DxfSettingRow& row : export_dxf_setting_rows()) {
        const int n = row.number;
        // Picks the settings by row number: 27 and 33 are taken over, 28 is not. A setting added
        // to the dialog needs its number here to survive OK.
        const bool passed = (n >= 1 && n <= 27) || n == 33 || (n >= 85 && n <= 87) || (n >= 97 && n <= 100);
        if (passed)
            std::visit([&](auto member) { s.*member = v.*member; }, row.field);
    }
    // These three are assigned by name, each only while the option that uses it is on.
    if (v.m_blnBendLinesAsMarkers)
        s.m_dblMarkerLength = v.m_dblMarkerLength;
    if (v.m_blnCirclesAsLines)
        s.m_intCircleLines = v.m_intCircleLines;
    if (v.m_blnBendWaist)
        s.m_dblBendWaistReduction = v.m_dblBendWaistReduction;
    Update();
}

void CDialogExportDXF::OnCurveConversion()
{
    CDialogCurveConversionSettings dialog(this);
    S& s = m_holder.settings;
    dialog.m_intEllipseArcs = s.m_intEllipseArcs;
    dialog.m_intEllipseArcsStep = s.m_intEllipseArcsStep;
    dialog.m_intSplineConversion = s.m_intSplineConversion;
    dialog.m_intSplineControlPoints = s.m_intSplineControlPoints;
    dialog.m_intSplineControlPointsStep = s.m_intSplineControlPointsStep;
    dialog.m_dblSplineTolerance = s.m_dblSplineTolerance;
    dialog.m_dblSplineToleranceStep = s.m_dblSplineToleranceStep;
    dialog.m_dblMaxArcRadius = s.m_dblMaxArcRadius;
    dialog.m_dblMaxArcRadiusStep = s.m_dblMaxArcRadiusStep;
    if (RunSubDialog(dialog) != QDialog::Accepted)
        return;
    // Zero, a negative value and a value that is not a number all become 1e-08. The counts are
    // taken over as the dialog left them.
    auto floored = [](double value) { return value > smallest_text_size ? value : smallest_text_size; };
    s.m_intEllipseArcs = dialog.m_intEllipseArcs;
    s.m_intEllipseArcsStep = dialog.m_intEllipseArcsStep;
    s.m_intSplineConversion = dialog.m_intSplineConversion;
    s.m_intSplineControlPoints = dialog.m_intSplineControlPoints;
    s.m_intSplineControlPointsStep = dialog.m_intSplineControlPointsStep;
    s.m_dblSplineTolerance = floored(dialog.m_dblSplineTolerance);
    s.m_dblSplineToleranceStep = floored(dialog.m_dblSplineToleranceStep);
    s.m_dblMaxArcRadius = floored(dialog.m_dblMaxArcRadius);
    s.m_dblMaxArcRadiusStep = floored(dialog.m_dblMaxArcRadiusStep);
    Update();
}

void CDialogExportDXF::OnDimensionSettings()
{
    CDialogDimensionPunchTableSettings dialog(this);
    dialog.m_values = m_holder.settings;
    // This value lives in registry_only, not in the settings, so the row loop below does not cover
    // it and it is carried by hand both ways.
    dialog.m_dblPunchTableTextOffsetFromColumn = m_holder.registry_only.m_dblPunchTableTextOffsetFromColumn;
    if (RunSubDialog(dialog) != QDialog::Accepted)
        return;
    // The copy holds all settings, but only rows 44 to 82 go back; the others keep their present
    // values.
    for (const DxfSettingRow& row : export_dxf_setting_rows())
        if (row.number >= 44 && row.number <= 82)
            std::visit([&](auto member) { m_holder.settings.*member = dialog.m_values.*member; }, row.field);
    m_holder.registry_only.m_dblPunchTableTextOffsetFromColumn = dialog.m_dblPunchTableTextOffsetFromColumn;
    Update();
}

// Saves only when the settings or the current name differ from the last snapshot, then takes a new
// one, so a second call in a row saves nothing.
void CDialogExportDXF::StoreChangedSettings()
{
    if (m_holder.settings == loaded_settings_ && m_holder.m_strCurrentDxfSettingsName == loaded_name_)
        return;
    m_holder.SaveSettings(false);
    loaded_settings_ = m_holder.settings;
    loaded_name_ = m_holder.m_strCurrentDxfSettingsName;
}

// Closes the dialog so that a point can be picked in the view. The result is Accepted as after an
// export, and m_blnPickOriginRequested is how the opener tells the two apart. A usable text size
// is taken over first, so that it is saved with the rest.
void CDialogExportDXF::OnPickOrigin()
{
    std::string text = text_size_->text().toStdString();
    double value = 0;
    if (text_size_->isEnabled() && services::is_number_text(text) && services::parse_double(text, value) &&
        value > smallest_text_size)
        m_holder.settings.m_dblTextSize = value;
    // The camera is not put back here, unlike on the other ways out.
    EndPreview(false);
    StoreChangedSettings();
    store_window_position(*this, export_dxf_position_name);
    m_blnPickOriginRequested = true;
    done(QDialog::Accepted);
}

// Close keeps the changes: settings edited without an export are saved, not undone.
void CDialogExportDXF::reject()
{
    EndPreview(true);
    StoreChangedSettings();
    QDialog::reject();
}

// Fails with a message when there is no source. The wait cursor lasts until the function returns,
// so it covers the whole export.
services::Result CDialogExportDXF::ExportNow(bool direct)
{
    const std::unique_ptr<export_dxf::DxfPatternSource> source = make_source_(parts_);
    if (!source)
        return services::Result::failure("There is no part to export.");
    const services::WaitCursor waiting;
    return export_dxf::ExportDxf(m_holder, *source, direct);
}

void CDialogExportDXF::OnExport()
{
    if (text_size_->isEnabled()) {
        std::string text = text_size_->text().toStdString();
        double value = 0;
        if (services::is_number_text(text) && services::parse_double(text, value))
            m_holder.settings.m_dblTextSize = value > text_size_for_export ? value : text_size_for_export;
    }
    // In partner mode a name that is already set is used without asking. Otherwise the user
    // chooses, and a cancelled or empty choice leaves the dialog open.
    if (m_holder.m_intExportMode != export_dxf::export_mode_partner || m_holder.m_strOutputFileName.empty()) {
        const std::optional<std::string> chosen = choose_file_ ? choose_file_(this, ProposedFileName()) : std::nullopt;
        if (!chosen || chosen->empty())
            return;
        m_holder.m_strOutputFileName = *chosen;
    }
    // After a failure the dialog and its preview stay as they are, and neither the file name nor
    // the window position is remembered.
    if (!ExportNow(false).ok())
        return;
    // The exported settings become the snapshot, so a later StoreChangedSettings sees no change in
    // them.
    loaded_settings_ = m_holder.settings;
    loaded_name_ = m_holder.m_strCurrentDxfSettingsName;
    store_window_position(*this, export_dxf_position_name);
    // The full path is stored; ProposedFileName takes the folder for the next proposal from it.
    services::SettingsProfile::current().set_string(last_export_dxf_section, last_export_dxf_value,
                                                    m_holder.m_strOutputFileName);
    EndPreview(true);
    done(QDialog::Accepted);
}

}  // namespace dialogs
