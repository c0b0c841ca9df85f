#pragma once
// The Export DXF dialog: the user picks or saves a settings preset, switches
// the parts of the drawing on and off, sets the text size, opens the
// settings dialogs, picks an origin and exports the flat patterns of the
// parts its opener handed over. Settings reach the profile and the model
// only when they changed or a file was written; Close after looking around
// leaves both as they were. Sub-dialogs edit copies, so their Cancel
// changes nothing.

#include "dialogs/export_dxf/export_dxf_preview.h"
#include "export/dxf/dxf_export_driver.h"
#include "export/dxf/dxf_settings_holder.h"
#include "export/dxf/dxf_settings_reset.h"
#include "platform/kernel/entity/entity_list.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class smpart;

namespace dialogs {

class FieldCheckLine;
class SpinArrows;

using export_dxf::export_dxf_position_name;
inline constexpr const char* last_export_dxf_section = "Open And SaveAs Settings";
inline constexpr const char* last_export_dxf_value = "LastExportDxfFile";

// Asks for the output file with the proposal; nothing on Cancel.
using DxfFileChooser = std::function<std::optional<std::string>(QWidget* parent, const std::string& proposal)>;
// The Save Settings dialog: answers 1 (save to current), 2 (create new, name
// set to the one typed) or -1.
using SaveSettingsAsker = std::function<int(QWidget* parent, const std::vector<std::string>& names, std::string& name)>;
// Where the drawing's geometry comes from (the parts' flat patterns unless a test says otherwise).
using DxfSourceFactory = std::function<std::unique_ptr<export_dxf::DxfPatternSource>(const std::vector<smpart*>&)>;

class CDialogExportDXF : public QDialog {
public:
    explicit CDialogExportDXF(QWidget* parent = nullptr);
    ~CDialogExportDXF() override;

    export_dxf::DxfSettingsHolder m_holder;

    // Keeps the sheet-metal parts of the list that have a first feature.
    void AddParts(const ENTITY_LIST& entities);
    void AddParts(const std::vector<smpart*>& parts);
    const std::vector<smpart*>& parts() const { return parts_; }
    void SetExportMode(int mode) { m_holder.m_intExportMode = mode; }
    // Loads the settings (profile, presets, model's copy); values outside
    // the dialogs' ranges read as defaults.
    void LoadSettings(bool defaults_only);
    void SetPickedOrigin(const SPAposition& origin);
    // What the view's placement aids show now; nothing unless the dialog
    // is open with its preview in the view.
    ExportDxfViewAids ViewAids() const;
    // The window title of the view's frame, which names the proposed file,
    // and the document's path for the direct exports.
    void SetFrameTitle(const std::string& title) { frame_title_ = title; }
    void SetDocumentPath(const std::string& path) { document_path_ = path; }

    void set_file_chooser(DxfFileChooser chooser) { choose_file_ = std::move(chooser); }
    void set_save_settings_asker(SaveSettingsAsker asker) { ask_save_ = std::move(asker); }
    void set_source_factory(DxfSourceFactory factory) { make_source_ = std::move(factory); }
    void set_preview_host(ExportDxfPreviewHost* host) { preview_ = host; }
    // Runs the sub-dialogs; tests answer them without windows.
    std::function<void(QDialog&)> prepare_sub_dialog;

    // The view's entry: the export at once where the mode and stored
    // settings allow it (partner hand-over, direct), else the dialog.
    // Returns Accepted when a file was written or an origin pick asked for.
    int Run(bool direct);
    int exec() override;
    void OnInitDialog();

    // Export...: writes the file; closes with Accepted after a written file.
    void OnExport();
    // Close: ends the preview and stores settings that changed.
    void reject() override;
    void OnPickOrigin();
    void OnRemove();
    void OnSave();
    void OnLinesAndText();
    void OnCurveConversion();
    void OnDimensionSettings();
    void SelectPreset(const std::string& name);

    bool m_blnPickOriginRequested = false;
    bool m_blnPartsHaveBendInfo = false;
    bool m_blnProjectedCompensation = false;
    const std::string& output_file() const { return m_holder.m_strOutputFileName; }
    // The proposal of the file dialog: the last export's folder and the
    // frame title without its modified mark, else the document's name.
    std::string ProposedFileName() const;
    // The file of the partner hand-over: the profile's "Welvarn Link" /
    // "TempDxfFile", else "Temp/KvpToDv.dxf" in the user's folder (stored).
    static std::string PartnerFileName();

    QComboBox* presets_list() const { return presets_; }
    QPushButton* remove_button() const { return remove_; }
    QPushButton* save_button() const { return save_; }
    QCheckBox* check(int index) const { return checks_[index]; }
    QLineEdit* text_size() const { return text_size_; }
    SpinArrows* text_size_spin() const { return spin_; }
    QPushButton* text_size_label() const { return text_size_label_; }
    QPushButton* export_button() const { return export_; }
    QPushButton* pick_origin_button() const { return pick_origin_; }
    QPushButton* dimension_button() const { return dimension_settings_; }
    // The six include check boxes, in this order.
    enum IncludeCheck { bend_lines, radius_lines, bend_angles, dimensions, punch_table, bounding_box, check_count };

private:
    void Update();
    void RefreshControls();
    void RefreshPreview(bool force);
    bool TextSizeUsed() const;
    int RunSubDialog(QDialog& dialog);
    services::Result ExportNow(bool direct);
    void StoreChangedSettings();
    void EndPreview(bool restore_camera);

    std::vector<smpart*> parts_;
    std::string frame_title_;
    std::string document_path_;
    DxfFileChooser choose_file_;
    SaveSettingsAsker ask_save_;
    DxfSourceFactory make_source_;
    ExportDxfPreviewHost* preview_ = nullptr;
    bool previewing_ = false;
    std::optional<ExportDxfSettings> previewed_;
    std::unique_ptr<export_dxf::DxfPatternSource> preview_source_;
    // The geometry of the last preview, kept for the view's aids; empty
    // when the parts could not be collected.
    std::optional<export_dxf::DxfPatternCollection> previewed_geometry_;
    // What LoadSettings gave, to tell whether Close has anything to store.
    ExportDxfSettings loaded_settings_;
    std::string loaded_name_;
    bool m_blnDialogReady = false;

    QComboBox* presets_;
    QPushButton* save_;
    QPushButton* remove_;
    QCheckBox* checks_[check_count]{};
    QPushButton* text_size_label_;
    QLineEdit* text_size_;
    SpinArrows* spin_;
    QPushButton* pick_origin_;
    QPushButton* dimension_settings_;
    QPushButton* curve_settings_;
    QPushButton* lines_settings_;
    QPushButton* export_;
    FieldCheckLine* field_check_ = nullptr;
};

}  // namespace dialogs
