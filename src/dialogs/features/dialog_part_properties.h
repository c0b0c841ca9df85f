#pragma once
// Part Properties: a part's name, thickness, comment, creation time and
// display settings, and its measures (bend lines, extent, area, perimeter,
// contours, volume, density, weight) in millimetre or inch units. The
// measures go to the clipboard or a text file. A density or thickness text
// that is not a positive number changes nothing shown.

#include <QDialog>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/features/part_properties_values.h"
#include "tools/properties_tool.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QLineEdit;
class QPlainTextEdit;
class QSlider;
class smpart;

namespace dialogs {

class CDialogPartProperties : public QDialog {
public:
    // Asks where the report goes, given the proposed path; empty: nowhere.
    using ReportPathAsker = std::function<std::filesystem::path(const std::filesystem::path& proposed)>;
    // Asks for a colour starting from the current one (0x00BBGGRR); none
    // when the user cancels.
    using ColourChooser = std::function<std::optional<std::uint32_t>(std::uint32_t current)>;
    // Asks for a bitmap file starting from the current name; empty when the
    // user cancels.
    using TextureChooser = std::function<std::string(const std::string& current)>;

    explicit CDialogPartProperties(QWidget* parent = nullptr);

    // Reads the part's values and measures it; none leaves the measures 0.
    void SetPart(smpart* part);
    // Writes the dialog's values into the part as one undo step (nothing is
    // recorded when no value differs).
    void ApplyToPart(smpart* part);

    void set_units(int units) { units_ = units; }
    void set_length_precision(int precision) { precision_ = precision; }
    void set_document_path(std::filesystem::path path) { document_path_ = std::move(path); }
    void set_report_path_asker(ReportPathAsker asker) { ask_report_path_ = std::move(asker); }
    void set_colour_chooser(ColourChooser chooser) { choose_colour_ = std::move(chooser); }
    void set_texture_chooser(TextureChooser chooser) { choose_texture_ = std::move(chooser); }

    // The buttons' handlers, as the widgets call them.
    void OnClipboard();
    void OnTextFile();
    std::vector<std::string> ReportLines() const;

    // Shown values, for the report and the checks.
    std::string shown(const char* field) const;
    double density() const { return density_; }
    double thickness() const { return thickness_; }
    std::uint32_t model_colour() const { return model_colour_; }
    std::uint32_t pattern_colour() const { return pattern_colour_; }
    std::uint32_t pattern_specular_colour() const { return pattern_specular_colour_; }
    const std::string& texture() const { return texture_; }

private:
    void build();
    void show_measures();
    void on_density_edited(const QString& text);
    void on_thickness_edited(const QString& text);
    QPushButton* add_swatch(const char* name, std::uint32_t* colour);
    void choose_colour(QPushButton* swatch, std::uint32_t* colour);
    void paint_swatches();
    void choose_texture();
    void enable_material_controls();
    void show_opacity();
    void set_field(const char* field, const ShownValue& value);
    QLineEdit* field(const char* name) const;

    smpart* part_ = nullptr;
    int units_ = 1;
    int precision_ = 4;
    double thickness_ = 1.0;
    double density_ = default_density_millimetres;
    double density_mm_ = default_density_millimetres;
    double density_in_ = default_density_inches;
    bool decimal_comma_ = false;
    PartMeasures measures_;
    double shown_area_ = 0.0;
    double volume_ = 0.0;
    std::string created_;
    bool use_default_material_ = true;
    std::uint32_t model_colour_ = 0, pattern_colour_ = 0, pattern_specular_colour_ = 0;
    int transparency_ = 0;
    std::string texture_;
    std::filesystem::path document_path_;
    ReportPathAsker ask_report_path_;
    ColourChooser choose_colour_;
    TextureChooser choose_texture_;

    QLineEdit* name_ = nullptr;
    QLineEdit* thickness_edit_ = nullptr;
    QPlainTextEdit* comment_ = nullptr;
    QLabel* created_label_ = nullptr;
    QCheckBox* default_material_ = nullptr;
    QSlider* transparency_slider_ = nullptr;
    QLabel* opacity_ = nullptr;
    QPushButton* model_swatch_ = nullptr;
    QPushButton* pattern_swatch_ = nullptr;
    QPushButton* pattern_specular_swatch_ = nullptr;
    QPushButton* texture_select_ = nullptr;
    QCheckBox* texture_check_ = nullptr;
    QLineEdit* density_edit_ = nullptr;
};

// The dialog behind the properties tool's seam: OK writes the values into
// the part.
class PartPropertiesDialogOfWindows : public PartPropertiesDialog {
public:
    explicit PartPropertiesDialogOfWindows(std::function<QWidget*()> parent) : parent_(std::move(parent)) {}
    PartPropertiesAnswer run(smpart& part) override;

private:
    std::function<QWidget*()> parent_;
};

}  // namespace dialogs
