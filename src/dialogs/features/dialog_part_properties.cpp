/*
 * Shows a part's name, thickness, comment, material look and measured sizes, and writes the
 * editable ones back after OK. SetPart copies the part into members and controls and measures it;
 * edits after that change just the dialog, until ApplyToPart passes everything on in one go.
 * Thickness and density edits recompute volume and weight from the figures as shown. The clipboard
 * and text file reports are built from the texts in the fields, so they match what the user sees,
 * edits included.
 */
#include "dialogs/features/dialog_part_properties.h"

#include <QCheckBox>
#include <QClipboard>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <ctime>
#include <initializer_list>
#include <utility>

#include "model/part/part_properties_edit.h"
#include "model/part/smpart.h"
#include "options/options_general.h"
#include "options/options_holder.h"
#include "platform/services/messages.h"
#include "platform/services/number_text.h"

namespace dialogs {

namespace {

// One measure row. name is the object name by which field() finds the edit, so it must be unique
// among the line edits; an empty unit gives a row without a unit label.
struct FieldKind {
    const char* name;
    const char* label;
    const char* unit_mm;
    const char* unit_in;
};

// The measure fields in the order of the dialog and its report.
constexpr FieldKind measure_fields[] = {
    {"bend_lines", "Bend lines", "", ""},         {"delta_x", "Delta X", "mm", "in"},
    {"delta_y", "Delta Y", "mm", "in"},           {"area", "Area", "mm2", "sq in"},
    {"area2", "Area", "m2", "sg ft"},             {"perimeter", "Perimeter", "mm", "in"},
    {"perimeter2", "Perimeter", "m", "ft"},       {"contours", "Contours", "", ""},
    {"volume", "Volume", "dm3", "cu ft"},         {"density", "Density", "kg/dm3", "lb/(cu in)"},
    {"weight", "Weight", "kg", "lb"},
};

// Red sits in the lowest byte: 0x000080FF is red 255, green 128, blue 0.
QColor as_qcolor(std::uint32_t bgr)
{
    return QColor(static_cast<int>(bgr & 0xFFu), static_cast<int>((bgr >> 8) & 0xFFu),
                  static_cast<int>((bgr >> 16) & 0xFFu));
}

// The reverse of as_qcolor; alpha is dropped, so the top byte is 0.
std::uint32_t as_bgr(const QColor& colour)
{
    return static_cast<std::uint32_t>(colour.red()) | (static_cast<std::uint32_t>(colour.green()) << 8) |
           (static_cast<std::uint32_t>(colour.blue()) << 16);
}

// Takes seconds since the epoch and writes them in the machine's local time zone. localtime_r
// fills the caller's own struct, not a shared one that another call could overwrite.
std::string time_text(long long seconds, const char* format)
{
    const std::time_t at = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&at, &local);
    char text[128] = {};
    std::strftime(text, sizeof text, format, &local);
    return text;
}

}  // namespace

CDialogPartProperties::CDialogPartProperties(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Part Properties");
    // Units and precision have to be known before build(), which chooses the unit labels and the
    // starting density from them. With no options sheet the members keep their defaults.
    if (COptionsHolder::GetSheet() != nullptr) {
        units_ = COptionsHolder::GetGeneral().GetUnitsType();
        precision_ = COptionsHolder::GetGeneral().GetLengthPrecision();
    }
    build();
}

void CDialogPartProperties::build()
{
    auto* layout = new QVBoxLayout(this);
    auto* part_form = new QFormLayout;
    name_ = new QLineEdit(this);
    name_->setObjectName("name");
    part_form->addRow("Name", name_);
    thickness_edit_ = new QLineEdit(this);
    thickness_edit_->setObjectName("thickness");
    part_form->addRow("Thickness", thickness_edit_);
    comment_ = new QPlainTextEdit(this);
    comment_->setObjectName("comment");
    part_form->addRow("Comment ", comment_);
    created_label_ = new QLabel(this);
    created_label_->setObjectName("created");
    part_form->addRow("Created ", created_label_);
    default_material_ = new QCheckBox("Use default material", this);
    default_material_->setObjectName("use_default_material");
    part_form->addRow(default_material_);
    // Each swatch is given the address of its colour member, so a pick lands in the member that
    // ApplyToPart later reads.
    part_form->addRow("3D Model", model_swatch_ = add_swatch("model_colour", &model_colour_));
    part_form->addRow("Pattern Edges", pattern_swatch_ = add_swatch("pattern_edge_colour", &pattern_colour_));
    part_form->addRow("Pattern Surface",
                      pattern_specular_swatch_ = add_swatch("pattern_surface_colour", &pattern_specular_colour_));
    transparency_slider_ = new QSlider(Qt::Horizontal, this);
    transparency_slider_->setObjectName("transparency");
    transparency_slider_->setRange(0, 100);
    opacity_ = new QLabel(this);
    opacity_->setObjectName("opacity");
    auto* transparency_row = new QHBoxLayout;
    transparency_row->addWidget(transparency_slider_);
    transparency_row->addWidget(opacity_);
    part_form->addRow("Transparency", transparency_row);
    texture_check_ = new QCheckBox("Texture Map", this);
    texture_check_->setObjectName("texture_map");
    texture_select_ = new QPushButton("Select...", this);
    texture_select_->setObjectName("texture_select");
    auto* texture_row = new QHBoxLayout;
    texture_row->addWidget(texture_check_);
    texture_row->addWidget(texture_select_);
    part_form->addRow(texture_row);
    layout->addLayout(part_form);

    auto* measures = new QFormLayout;
    for (const FieldKind& kind : measure_fields) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(kind.name);
        // Density is the one measure the user may type; the others are worked out from the part.
        edit->setReadOnly(std::string_view(kind.name) != "density");
        // Units type 1 is metric; other values take the inch texts.
        const char* unit = units_ == 1 ? kind.unit_mm : kind.unit_in;
        auto* row = new QHBoxLayout;
        row->addWidget(edit);
        if (*unit != '\0') {
            auto* unit_label = new QLabel(unit, this);
            unit_label->setObjectName(QString(kind.name) + "_unit");
            row->addWidget(unit_label);
        }
        measures->addRow(kind.label, row);
    }
    layout->addLayout(measures);
    // Looked up by object name, so it has to come after the loop that creates the edits and before
    // the connection that uses it.
    density_edit_ = field("density");

    auto* report = new QHBoxLayout;
    auto* clipboard = new QPushButton("Clipboard", this);
    clipboard->setObjectName("clipboard");
    auto* text_file = new QPushButton("Text File", this);
    text_file->setObjectName("text_file");
    report->addWidget(clipboard);
    report->addWidget(text_file);
    layout->addLayout(report);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);

    connect(clipboard, &QPushButton::clicked, this, [this] { OnClipboard(); });
    connect(text_file, &QPushButton::clicked, this, [this] { OnTextFile(); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // textEdited fires for typing but not for setText(), so filling the fields from code does not
    // set off a recalculation.
    connect(density_edit_, &QLineEdit::textEdited, this, [this](const QString& text) { on_density_edited(text); });
    connect(thickness_edit_, &QLineEdit::textEdited, this, [this](const QString& text) { on_thickness_edited(text); });
    connect(default_material_, &QCheckBox::clicked, this, [this] { enable_material_controls(); });
    // The opacity follows the slider when it is let go, as the part takes
    // the transparency only at OK.
    connect(transparency_slider_, &QSlider::sliderReleased, this, [this] { show_opacity(); });
    // Keys, the wheel and setValue() change the slider without a release, so they update the label
    // here; during a drag it waits for sliderReleased.
    connect(transparency_slider_, &QSlider::valueChanged, this, [this] {
        if (!transparency_slider_->isSliderDown())
            show_opacity();
    });
    connect(texture_select_, &QPushButton::clicked, this, [this] { choose_texture(); });

    // The density must be in place before show_measures(), which works out the weight from it.
    density_ = units_ == 1 ? density_mm_ : density_in_;
    thickness_edit_->setText(QString::fromStdString(services::format_number(thickness_, precision_, true)));
    set_field("density", shown_value(density_, precision_));
    show_measures();
    show_opacity();
    paint_swatches();
    enable_material_controls();
}

// The click handler keeps the colour pointer, so it must point to something that lives as long as
// the button, as the dialog's own members do.
QPushButton* CDialogPartProperties::add_swatch(const char* name, std::uint32_t* colour)
{
    auto* swatch = new QPushButton(this);
    swatch->setObjectName(name);
    swatch->setFixedSize(48, 20);
    connect(swatch, &QPushButton::clicked, this, [this, swatch, colour] { choose_colour(swatch, colour); });
    return swatch;
}

// Uses the choose_colour_ hook if one is set, otherwise Qt's colour dialog. An empty result means
// nothing was picked, and the old colour stays.
void CDialogPartProperties::choose_colour(QPushButton* swatch, std::uint32_t* colour)
{
    std::optional<std::uint32_t> chosen;
    if (choose_colour_) {
        chosen = choose_colour_(*colour);
    } else {
        const QColor picked = QColorDialog::getColor(as_qcolor(*colour), this);
        // getColor() returns an invalid colour when the user cancels.
        if (picked.isValid())
            chosen = as_bgr(picked);
    }
    if (!chosen)
        return;
    *colour = *chosen & 0x00FFFFFFu;
    paint_swatches();
    swatch->update();
}

void CDialogPartProperties::paint_swatches()
{
    const std::pair<QPushButton*, std::uint32_t> swatches[] = {
        {model_swatch_, model_colour_},
        {pattern_swatch_, pattern_colour_},
        {pattern_specular_swatch_, pattern_specular_colour_},
    };
    // name() gives the #rrggbb form that style sheets read: 0x000080FF becomes #ff8000.
    for (const auto& [swatch, colour] : swatches)
        swatch->setStyleSheet(QString("background-color: %1").arg(as_qcolor(colour).name()));
}

void CDialogPartProperties::choose_texture()
{
    std::string chosen;
    if (choose_texture_)
        chosen = choose_texture_(texture_);
    else
        chosen = QFileDialog::getOpenFileName(this, "Open", QString::fromStdString(texture_), "BMP - Bitmap (*.bmp)")
                     .toStdString();
    // An empty name means the choice was cancelled, so the earlier texture is kept. The name
    // reaches the part only if the Texture Map box is ticked.
    if (!chosen.empty())
        texture_ = chosen;
}

// The part's own colours, transparency and texture count only without the
// default material; "Select..." stays usable all the same.
void CDialogPartProperties::enable_material_controls()
{
    const bool own = !default_material_->isChecked();
    // The controls are just greyed out. Their values stay, come back when the box is cleared, and
    // are passed on by ApplyToPart either way.
    for (QWidget* w : std::initializer_list<QWidget*>{model_swatch_, pattern_swatch_, pattern_specular_swatch_,
                                                      transparency_slider_, opacity_, texture_check_})
        w->setEnabled(own);
}

void CDialogPartProperties::show_opacity()
{
    // The slider holds transparency but the label shows its opposite: 30 on the slider reads 70%.
    opacity_->setText(QString("%1%").arg(100 - transparency_slider_->value()));
}

// Searches the dialog's children by object name and gives null when there is no such line edit,
// which shown() and set_field() both allow for.
QLineEdit* CDialogPartProperties::field(const char* name) const { return findChild<QLineEdit*>(name); }

std::string CDialogPartProperties::shown(const char* name) const
{
    const QLineEdit* edit = field(name);
    return edit == nullptr ? std::string() : edit->text().toStdString();
}

void CDialogPartProperties::set_field(const char* name, const ShownValue& value)
{
    if (QLineEdit* edit = field(name))
        edit->setText(QString::fromStdString(value.text));
}

// Fills the dialog from the part and measures it once. With null, just the pointer is stored: the
// controls stay as they are and the report leaves out the Created row.
void CDialogPartProperties::SetPart(smpart* part)
{
    part_ = part;
    if (part == nullptr)
        return;
    // The report needs the time on a single line, so it gets its own format; the label's version
    // has a line break.
    created_ = time_text(part->get_CreationTime(), "%a %d %B %Y, %H:%M:%S");
    created_label_->setText(QString::fromStdString(time_text(part->get_CreationTime(), "%H:%M:%S\n%a %d %B %Y")));
    name_->setText(QString::fromStdString(part->get_SMPartName()));
    comment_->setPlainText(QString::fromStdString(part->get_Comment()));
    // The unrounded thickness is kept beside the rounded text, so an untouched thickness goes back
    // to the part exactly as it was.
    thickness_ = part->get_Thickness();
    thickness_edit_->setText(QString::fromStdString(services::format_number(thickness_, precision_, true)));
    use_default_material_ = part->get_UseDefaultMaterials();
    default_material_->setChecked(use_default_material_);
    model_colour_ = part->get_ModelColor();
    pattern_colour_ = part->get_PatternColor();
    pattern_specular_colour_ = part->get_PatternSpecularColor();
    transparency_ = part->get_Transparency();
    // The slider holds values to 0 to 100, and ApplyToPart reads the slider, so what goes back is
    // within that range.
    transparency_slider_->setValue(transparency_);
    texture_ = part->get_TextureFileName();
    // The part has no separate switch here: an empty file name means no texture, and ApplyToPart
    // writes it the same way.
    texture_check_->setChecked(!texture_.empty());
    show_opacity();
    paint_swatches();
    // setChecked() above does not fire clicked, so the enabling has to be brought up to date by
    // hand.
    enable_material_controls();
    measures_ = measure_part(*part);
    // Volume and weight from the unrounded area; later edits start from the
    // shown one.
    volume_ = volume_of(measures_.area, thickness_, units_);
    // Has to come after measures_ and volume_ are set, as it shows both and derives the weight.
    show_measures();
}

// Writes all measures except density. The second area and perimeter and the weight come from
// unrounded figures, so rounding is not applied twice.
void CDialogPartProperties::show_measures()
{
    // Counts are written as whole numbers, without the length precision.
    set_field("bend_lines", {double(measures_.bend_lines), std::to_string(measures_.bend_lines)});
    set_field("delta_x", shown_value(measures_.delta_x, precision_));
    set_field("delta_y", shown_value(measures_.delta_y, precision_));
    const ShownValue area = shown_value(measures_.area, precision_);
    // Kept for on_thickness_edited(), which starts from the area the user can see.
    shown_area_ = area.value;
    set_field("area", area);
    set_field("area2", shown_value(second_area(measures_.area, units_), precision_));
    set_field("perimeter", shown_value(measures_.perimeter, precision_));
    set_field("perimeter2", shown_value(second_perimeter(measures_.perimeter, units_), precision_));
    set_field("contours", {double(measures_.contours), std::to_string(measures_.contours)});
    const ShownValue volume = shown_value(volume_, precision_);
    set_field("volume", volume);
    set_field("weight", shown_value(weight_of(volume_, density_, units_), precision_));
}

// Recomputes just the weight. Text that read_positive refuses leaves the shown weight alone. The
// density is also kept for the current units but is not written to the part.
void CDialogPartProperties::on_density_edited(const QString& text)
{
    if (!read_positive(text.toStdString(), density_))
        return;
    (units_ == 1 ? density_mm_ : density_in_) = density_;
    // The weight now follows the shown volume: with metric units, two decimals and density 8, a
    // volume of 1.2345 gives 9.84 from 1.23, where opening the dialog gave 9.88.
    const double volume = shown_value(volume_, precision_).value;
    set_field("weight", shown_value(weight_of(volume, density_, units_), precision_));
}

// Thickness changes volume and weight; the sizes measured from the part stay.
void CDialogPartProperties::on_thickness_edited(const QString& text)
{
    if (!read_positive(text.toStdString(), thickness_))
        return;
    // In metric units an area of 250000 mm2 at 2 mm is 500000 mm3, shown as 0.5 dm3; at density 8
    // that weighs 4 kg.
    volume_ = volume_of(shown_area_, thickness_, units_);
    const ShownValue volume = shown_value(volume_, precision_);
    set_field("volume", volume);
    set_field("weight", shown_value(weight_of(volume.value, density_, units_), precision_));
}

// Gathers the dialog's state into one struct and hands it over in a single call. Nothing else in
// the dialog's own code sets the part's properties, so leaving this call out is what makes Cancel
// work.
void CDialogPartProperties::ApplyToPart(smpart* part)
{
    if (part == nullptr)
        return;
    PartPropertyValues values;
    values.name = name_->text().toStdString();
    values.comment = comment_->toPlainText().toStdString();
    // Comes from the member that on_thickness_edited() reads into, not from the text, which may be
    // rounded or not a number.
    values.thickness = thickness_;
    values.use_default_materials = default_material_->isChecked();
    values.model_colour = model_colour_;
    values.pattern_colour = pattern_colour_;
    values.pattern_specular_colour = pattern_specular_colour_;
    values.transparency = transparency_slider_->value();
    // Clearing the box removes the texture from the part, while texture_ keeps the name in the
    // dialog.
    values.texture_file = texture_check_->isChecked() ? texture_ : std::string();
    apply_part_property_values(*part, values);
}

// Builds the rows in the order of the dialog, from the texts as shown, so unapplied edits are
// included. The decimal comma setting is left to report_lines().
std::vector<std::string> CDialogPartProperties::ReportLines() const
{
    const auto unit = [this](const FieldKind& kind) { return std::string(units_ == 1 ? kind.unit_mm : kind.unit_in); };
    std::vector<ReportRow> rows;
    rows.push_back({"Name", "", name_->text().toStdString()});
    rows.push_back({"Thickness", units_ == 1 ? "mm" : "in", thickness_edit_->text().toStdString()});
    rows.push_back({"Comment ", "", comment_->toPlainText().toStdString()});
    if (part_ != nullptr)
        rows.push_back({"Created ", "", created_});
    for (const FieldKind& kind : measure_fields)
        rows.push_back({kind.label, unit(kind), shown(kind.name)});
    return report_lines(rows, decimal_comma_);
}

void CDialogPartProperties::OnClipboard()
{
    // The clipboard text uses carriage return and line feed, as Windows programs expect; the text
    // file is joined with plain line feeds.
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(QString::fromStdString(join_lines(ReportLines(), "\r\n")));
}

void CDialogPartProperties::OnTextFile()
{
    // The suggested path comes from the document's own. The ask_report_path_ hook, if set, takes
    // the place of the file dialog.
    const std::filesystem::path proposed = proposed_report_path(document_path_);
    std::filesystem::path chosen;
    if (ask_report_path_)
        chosen = ask_report_path_(proposed);
    else
        chosen = QFileDialog::getSaveFileName(this, "Save As", QString::fromStdString(proposed.string()),
                                              "Text Documents (*.txt);;All Files (*.*)")
                     .toStdString();
    // An empty path means the user cancelled, so nothing is written and no message appears.
    if (chosen.empty())
        return;
    std::string message;
    // save_report() supplies the message on failure; success is silent.
    if (!save_report(chosen, join_lines(ReportLines(), "\n"), message))
        services::message_box(message, "Korvane", services::MessageButtons::ok, services::MessageIcon::warning);
}

// Runs the dialog modally on one part. The part must be loaded before exec(), and applying comes
// after it, while the dialog and its controls still exist; on cancel the function returns before
// ApplyToPart.
PartPropertiesAnswer PartPropertiesDialogOfWindows::run(smpart& part)
{
    CDialogPartProperties dialog(parent_ ? parent_() : nullptr);
    dialog.SetPart(&part);
    if (dialog.exec() != QDialog::Accepted)
        return PartPropertiesAnswer::cancelled;
    dialog.ApplyToPart(&part);
    return PartPropertiesAnswer::ok;
}

}  // namespace dialogs
