/*
 * Edits the general options in place in the sheet's data and manages the named option sets. Most
 * handlers take the controls into the options, adjust what depends on them and end in
 * ApplyOrSetModified, which also applies and saves the page when Auto Apply is on. Choosing or
 * removing a set, or switching the units, replaces options beyond this page, so these paths
 * refresh the other visited pages too. The list of sets raises its change signal for changes made
 * by code as well; filling_sets_ tells those from a choice by the user.
 */
#include "dialogs/options/options_general_page.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

#include "dialogs/options/colour_swatch.h"
#include "dialogs/options/options_sheet_dialog.h"
#include "dialogs/options/page_layout.h"
#include "options/neighbour_services.h"
#include "options/option_strings.h"
#include "options/options_holder.h"
#include "platform/services/messages.h"

namespace dialogs {

namespace {

// The default sets of both unit systems count, whichever units are in use. RefreshControls keeps
// Remove disabled for them.
bool is_default_set(const std::string& name)
{
    return name == COptionsGeneral::GetDefaultOptionsNameMillimeters() ||
           name == COptionsGeneral::GetDefaultOptionsNameInches();
}

std::string default_set_for(int units)
{
    // A value other than millimeters is taken as inches.
    return units == options::units_millimeters ? COptionsGeneral::GetDefaultOptionsNameMillimeters()
                                               : COptionsGeneral::GetDefaultOptionsNameInches();
}

// The place of an item equals its number of decimals, so the combo index can be stored directly as
// the precision. The text grows by one step per round: "0" at index 0, then ".0" is added to give
// "0.0" at 1, and a further "0" gives "0.00" at 2, up to eight decimals at index 8.
QComboBox* make_precision_list(QWidget* parent, const char* name)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    QString item = "0";
    for (int decimals = 0; decimals <= 8; ++decimals) {
        combo->addItem(item);
        item += decimals == 0 ? ".0" : "0";
    }
    return combo;
}

}  // namespace

COptionsGeneralPage::COptionsGeneralPage(COptionsSheetDialog& sheet) : OptionsPage(sheet)
{
    COptionsGeneral& o = Options();
    const auto changed = [this] { ApplyOrSetModified(); };
    const auto [left, right] = make_columns(this);

    Group solid = make_group("3D Solid", this);
    solid.Row("Color", make_swatch(solid.box, "model_color", o.m_colorModel, changed));
    transparency_ = make_slider(solid.box, "transparency", 0, 100);
    transparency_label_ = make_value_label(solid.box, "transparency_label");
    solid.Row("Transparency", transparency_, transparency_label_);
    texture_ = make_check("Texture Map", solid.box, "texture");
    select_texture_ = new QPushButton("Select...", solid.box);
    select_texture_->setObjectName("select_texture");
    solid.grid->addWidget(texture_, solid.next_row, 0);
    solid.grid->addWidget(select_texture_, solid.next_row++, 1);
    left->addWidget(solid.box);

    Group background = make_group("Background", this);
    // One swatch stands for two options: the first gradient colour while the gradient is on, the
    // plain background otherwise. The choice is made anew at each call, so the swatch follows the
    // Gradient box; on_chosen has to use the same test, or a colour would be shown from one option
    // and stored in the other.
    auto* background_3d = new ColourSwatch(
        [&o] { return o.m_blnGradient3DBackground != 0 ? o.m_color3DBackground1 : o.m_color3DBackground; },
        background.box);
    background_3d->setObjectName("background_3d");
    background_3d->before_choose = [this] { return exchange_.FromControls(); };
    background_3d->on_chosen = [this, &o](options::PackedColor chosen) {
        (o.m_blnGradient3DBackground != 0 ? o.m_color3DBackground1 : o.m_color3DBackground) = chosen;
        ApplyOrSetModified();
    };
    // The remaining gradient colours; ShowGradientSwatches hides them while the gradient is off.
    gradient_swatches_ = {make_swatch(background.box, "background_3d_2", o.m_color3DBackground2, changed),
                          make_swatch(background.box, "background_3d_3", o.m_color3DBackground3, changed),
                          make_swatch(background.box, "background_3d_4", o.m_color3DBackground4, changed)};
    auto* gradient_row = new QWidget(background.box);
    auto* gradient_layout = new QHBoxLayout(gradient_row);
    gradient_layout->setContentsMargins(0, 0, 0, 0);
    gradient_layout->addWidget(background_3d);
    for (ColourSwatch* swatch : gradient_swatches_)
        gradient_layout->addWidget(swatch);
    gradient_ = make_check("Gradient", background.box, "gradient");
    background.Row("3D Model", gradient_row, gradient_);
    background.Row("2D Pattern", make_swatch(background.box, "background_2d", o.m_color2DBackground, changed));
    left->addWidget(background.box);

    Group special = make_group("Special", this);
    special.Row("Widgets", make_swatch(special.box, "widgets_color", o.m_colorWidgets, changed));
    special.Row("Highlights", make_swatch(special.box, "highlight_color", o.m_colorHighlight, changed));
    point_size_ = make_slider(special.box, "point_size", 1, 20);
    point_size_label_ = make_value_label(special.box, "point_size_label");
    special.Row("Point size", point_size_, point_size_label_);
    line_width_ = make_slider(special.box, "line_width", 1, 10);
    line_width_label_ = make_value_label(special.box, "line_width_label");
    special.Row("Line width", line_width_, line_width_label_);
    auto* maximize = make_check("Maximize new views", special.box, "maximize_views");
    auto* inventor = make_check("Display Inventor Exchange at startup", special.box, "inventor_exchange");
    auto* solidworks = make_check("Display SolidWorks Exchange at startup", special.box, "solidworks_exchange");
    special.Full(maximize);
    special.Full(inventor);
    special.Full(solidworks);
    left->addWidget(special.box);

    Group pattern = make_group("2D Pattern", this);
    pattern.Row("Surface Color", make_swatch(pattern.box, "pattern_surface", o.m_colorPatternSpecular, changed));
    pattern.Row("Edges Color", make_swatch(pattern.box, "pattern_edges", o.m_colorPattern, changed));
    left->addWidget(pattern.box);

    Group rendering = make_group("Rendering Options", this);
    auto* discard_back = make_check("Discard Back Faces", rendering.box, "discard_back_faces");
    auto* double_sided = make_check("Double sided faces", rendering.box, "double_sided_faces");
    rendering.Full(discard_back);
    rendering.Full(double_sided);
    view_speed_ = make_slider(rendering.box, "view_speed", 1, 200);
    view_speed_label_ = make_value_label(rendering.box, "view_speed_label");
    rendering.Row("Preset view speed", view_speed_, view_speed_label_);
    right->addWidget(rendering.box);

    Group precision = make_group("Precision", this);
    auto* length_precision = make_precision_list(precision.box, "length_precision");
    auto* angle_precision = make_precision_list(precision.box, "angle_precision");
    precision.Row("Length precision", length_precision);
    precision.Row("Angle precision", angle_precision);
    right->addWidget(precision.box);

    Group units = make_group("Units", this);
    units_ = new QButtonGroup(this);
    auto* inches = new QRadioButton("Inches", units.box);
    inches->setObjectName("inches");
    auto* millimeters = new QRadioButton("Millimeters", units.box);
    millimeters->setObjectName("millimeters");
    // The ids are the unit values themselves, which lets RadioIndex exchange them with
    // m_intUnitsType and OnUnitsClicked receive them as its argument.
    units_->addButton(inches, options::units_inches);
    units_->addButton(millimeters, options::units_millimeters);
    units.Full(inches);
    units.Full(millimeters);
    right->addWidget(units.box);

    Group settings = make_group("Settings", this);
    option_sets_ = new QComboBox(settings.box);
    option_sets_->setObjectName("option_sets");
    auto* save_set = new QPushButton("Save...", settings.box);
    save_set->setObjectName("save_set");
    remove_set_ = new QPushButton("Remove", settings.box);
    remove_set_->setObjectName("remove_set");
    settings.Full(option_sets_);
    settings.grid->addWidget(save_set, settings.next_row, 0);
    settings.grid->addWidget(remove_set_, settings.next_row++, 1);
    right->addWidget(settings.box);

    Group reference = make_group("Reference dimension", this);
    auto* reference_line = make_slider(reference.box, "reference_line_width", 1, 5);
    auto* reference_text = make_slider(reference.box, "reference_text_size", 5, 25);
    auto* reference_points = make_slider(reference.box, "reference_points_size", 1, 20);
    reference.Row("Dimension line", reference_line,
                  make_swatch(reference.box, "reference_line_color", o.m_rgbReferenceDimensionLineColor, changed));
    reference.Row("Dimension text", reference_text,
                  make_swatch(reference.box, "reference_text_color", o.m_rgbReferenceDimensionTextColor, changed));
    reference.Row("Points", reference_points,
                  make_swatch(reference.box, "reference_points_color", o.m_rgbReferenceDimensionPointsColor, changed));
    right->addWidget(reference.box);
    auto* auto_apply = make_check("Auto Apply", this, "auto_apply");
    right->addWidget(auto_apply);
    right->addStretch(1);

    // Nothing bound here is a number field, so there is no text for FromControls to refuse. That
    // is why the handlers of this page go on without testing its result, unlike those of the
    // Designer page.
    exchange_.Slider(transparency_, o.m_intTransparency);
    exchange_.Check(texture_, o.m_blnTextureModel);
    exchange_.Check(gradient_, o.m_blnGradient3DBackground);
    exchange_.Slider(point_size_, o.m_intPointSizeSlider);
    exchange_.Slider(line_width_, o.m_intLineSizeSlider);
    exchange_.Check(maximize, o.m_blnMaximizeViews);
    exchange_.Check(inventor, o.m_blnDisplayInventorExchange);
    exchange_.Check(solidworks, o.m_blnDisplaySolidWorksExchange);
    exchange_.Check(discard_back, o.m_bln2SidedRendering);
    exchange_.Check(double_sided, o.m_blnNumberOfSides);
    exchange_.Slider(view_speed_, o.m_intViewSpeedSlider);
    exchange_.ComboIndex(length_precision, o.m_intLengthPrecision);
    exchange_.ComboIndex(angle_precision, o.m_intAnglePrecision);
    exchange_.RadioIndex(units_, o.m_intUnitsType);
    exchange_.Slider(reference_line, o.m_intSliderReferenceDimensionLineWidth);
    exchange_.Slider(reference_text, o.m_intSliderReferenceDimensionTextSize);
    exchange_.Slider(reference_points, o.m_intSliderReferenceDimensionPointsSize);
    exchange_.Check(auto_apply, o.m_blnAutoApply);

    for (QSlider* slider :
         {transparency_, point_size_, line_width_, view_speed_, reference_line, reference_text, reference_points}) {
        connect(slider, &QSlider::sliderReleased, this, [this, slider] { OnSliderReleased(slider); });
        // Keyboard and page steps end at once; a drag ends at the release.
        connect(slider, &QSlider::valueChanged, this, [this, slider] {
            if (!slider->isSliderDown() && !exchange_.Writing())
                OnSliderReleased(slider);
        });
    }
    // clicked is raised by the user's click and not by setChecked, so ToControls does not set off
    // these handlers.
    connect(discard_back, &QCheckBox::clicked, this, &COptionsGeneralPage::OnRenderingOptionClicked);
    connect(double_sided, &QCheckBox::clicked, this, &COptionsGeneralPage::OnRenderingOptionClicked);
    connect(gradient_, &QCheckBox::clicked, this, &COptionsGeneralPage::OnGradientClicked);
    connect(texture_, &QCheckBox::clicked, this, &COptionsGeneralPage::OnTextureMapClicked);
    connect(select_texture_, &QPushButton::clicked, this, [this, &o] {
        const QString chosen = QFileDialog::getOpenFileName(
            this, {}, QString::fromStdString(o.m_strTextureModelFileName), "BMP - Bitmap (*.bmp)");
        // An empty name means the dialog was cancelled; the present texture file stays.
        if (chosen.isEmpty())
            return;
        o.m_strTextureModelFileName = chosen.toStdString();
        ApplyOrSetModified();
    });
    // activated reports a choice by the user, not an index set by ToControls, so no test of
    // Writing is needed.
    for (QComboBox* combo : {length_precision, angle_precision})
        connect(combo, &QComboBox::activated, this, [this] {
            exchange_.FromControls();
            ApplyOrSetModified();
        });
    connect(units_, &QButtonGroup::idClicked, this, &COptionsGeneralPage::OnUnitsClicked);
    // currentIndexChanged also fires when the list is cleared, filled or set from code, which is
    // why OnOptionSetSelected begins by testing filling_sets_.
    connect(option_sets_, &QComboBox::currentIndexChanged, this, &COptionsGeneralPage::OnOptionSetSelected);
    connect(remove_set_, &QPushButton::clicked, this, &COptionsGeneralPage::OnRemoveOptionSet);
    connect(save_set, &QPushButton::clicked, this, &COptionsGeneralPage::OnSaveOptionSet);
}

COptionsGeneral& COptionsGeneralPage::Options() const { return Sheet().Data().m_General; }

void COptionsGeneralPage::OnInitDialog()
{
    Options().LoadSettings(false);
    exchange_.ToControls();
    ShowGradientSwatches();
}

// The list must be filled before SelectDefaultSetIfMissing searches it, and RefreshControls comes
// last because the state of Remove depends on the name that is current in the end.
void COptionsGeneralPage::OnSetActive()
{
    exchange_.ToControls();
    FillOptionSetList();
    SelectDefaultSetIfMissing();
    RefreshControls();
}

// Brings the whole page in line with the options. The value labels are set here by hand because
// the slider handler, which otherwise updates them, ignores changes made while ToControls is
// writing.
void COptionsGeneralPage::RefreshControls()
{
    COptionsGeneral& o = Options();
    exchange_.ToControls();
    // The label shows the complement of the slider: a stored value of 30 reads "70%".
    // OnSliderReleased uses the same formula, and the two must stay alike.
    transparency_label_->setText(QString("%1%").arg(100 - o.m_intTransparency));
    point_size_label_->setText(QString::number(o.m_intPointSizeSlider));
    line_width_label_->setText(QString::number(o.m_intLineSizeSlider));
    view_speed_label_->setText(QString::number(o.m_intViewSpeedSlider));
    select_texture_->setEnabled(o.m_blnTextureModel != 0);
    ShowGradientSwatches();
    remove_set_->setEnabled(!is_default_set(o.m_strCurrentOptionsName));
    update();
}

// Does not read the controls: a handler has to call FromControls first, or the values from before
// the change are applied. The page is marked modified before OnApply, so that the mark cannot come
// after the FinishOK that applying ends in.
void COptionsGeneralPage::ApplyOrSetModified()
{
    SetModified();
    if (Options().m_blnAutoApply != 0)
        OnApply();
    update();
}

// Takes the controls, then updates the label of the slider that moved. The three reference
// dimension sliders have no label and pass straight on to ApplyOrSetModified.
void COptionsGeneralPage::OnSliderReleased(QSlider* slider)
{
    exchange_.FromControls();
    COptionsGeneral& o = Options();
    if (slider == transparency_)
        transparency_label_->setText(QString("%1%").arg(100 - o.m_intTransparency));
    else if (slider == point_size_)
        point_size_label_->setText(QString::number(o.m_intPointSizeSlider));
    else if (slider == line_width_)
        line_width_label_->setText(QString::number(o.m_intLineSizeSlider));
    else if (slider == view_speed_)
        view_speed_label_->setText(QString::number(o.m_intViewSpeedSlider));
    ApplyOrSetModified();
}

void COptionsGeneralPage::OnRenderingOptionClicked()
{
    // The new check state is taken first, so Auto Apply applies it rather
    // than the state before the click.
    exchange_.FromControls();
    ApplyOrSetModified();
}

void COptionsGeneralPage::OnGradientClicked()
{
    exchange_.FromControls();
    // Follows FromControls because it goes by the option, not by the check box.
    ShowGradientSwatches();
    ApplyOrSetModified();
}

void COptionsGeneralPage::ShowGradientSwatches()
{
    const bool on = Options().m_blnGradient3DBackground != 0;
    for (ColourSwatch* swatch : gradient_swatches_) {
        swatch->setVisible(on);
        swatch->setEnabled(on);
    }
}

void COptionsGeneralPage::OnTextureMapClicked()
{
    exchange_.FromControls();
    select_texture_->setEnabled(Options().m_blnTextureModel != 0);
    ApplyOrSetModified();
}

// Compares the clicked units with the option, so FromControls must not run before this point: it
// would store the new units first, and the method would return as if nothing had changed.
void COptionsGeneralPage::OnUnitsClicked(int units)
{
    COptionsGeneral& o = Options();
    if (units == o.m_intUnitsType)
        return;
    // The comma operator runs the switch and then looks at its outcome. If the option still holds
    // the old units, the switch did not happen, and RefreshControls below puts the radio button
    // back.
    const bool switched = units == options::units_inches ? (o.OnInchesClicked(), o.m_intUnitsType == units)
                                                         : (o.OnMillimetersClicked(), o.m_intUnitsType == units);
    if (switched) {
        // Every group now holds the new system's defaults.
        Sheet().RefreshVisitedPages();
        // The current set may belong to the other unit system's list or be absent, so the names
        // are read again and a default set is chosen if none matches.
        FillOptionSetList();
        SelectDefaultSetIfMissing();
    }
    RefreshControls();
}

// Clearing and refilling moves the current index, since a combo box selects the first item added
// to an empty list. Without filling_sets_ that would reach OnOptionSetSelected and load a set
// nobody chose.
void COptionsGeneralPage::FillOptionSetList()
{
    const auto names = Options().ReadOptionSetNames();
    if (!names)
        return;  // an unreadable file leaves the list as it was
    filling_sets_ = true;
    option_sets_->clear();
    for (const std::string& name : *names)
        option_sets_->addItem(QString::fromStdString(name));
    option_sets_->setCurrentIndex(FindCurrentOptionSetIndex());
    filling_sets_ = false;
}

// Compares the shown names exactly, including case, and gives the first match. The result -1 for a
// missing name can go straight to setCurrentIndex, where it means no selection.
int COptionsGeneralPage::FindCurrentOptionSetIndex() const
{
    const QString current = QString::fromStdString(Options().m_strCurrentOptionsName);
    for (int index = 0; index < option_sets_->count(); ++index)
        if (option_sets_->itemText(index) == current)
            return index;
    return -1;
}

// Changes the current name and the selection but does not load the set, so the option values stay
// as they are. If the default set is not in the list either, the list is left without a selection.
void COptionsGeneralPage::SelectDefaultSetIfMissing()
{
    if (FindCurrentOptionSetIndex() >= 0)
        return;
    COptionsGeneral& o = Options();
    o.SetCurrentOptionsName(default_set_for(o.m_intUnitsType));
    filling_sets_ = true;
    option_sets_->setCurrentIndex(FindCurrentOptionSetIndex());
    filling_sets_ = false;
}

// A loaded set reaches beyond the General group, so the materials of the Designer and Unfolder
// groups are updated along with it.
void COptionsGeneralPage::RebuildVisualObjects()
{
    COptionsSheet& data = Sheet().Data();
    data.m_General.UpdateMaterials();
    data.m_Designer.UpdateMaterials();
    data.m_Unfolder.UpdateMaterials(true);
}

void COptionsGeneralPage::OnOptionSetSelected(int index)
{
    if (filling_sets_)
        return;
    // Has to come before the load: taken afterwards, the old control values would overwrite those
    // of the chosen set.
    exchange_.FromControls();
    // An index of -1 means no set is selected; then nothing is loaded and the controls are just
    // refreshed.
    if (index >= 0) {
        COptionsGeneral& o = Options();
        o.SetCurrentOptionsName(option_sets_->itemText(index).toStdString());
        o.LoadCurrentOptionSet();
        RebuildVisualObjects();
        Sheet().RefreshVisitedPages();
    }
    RefreshControls();
}

// Does not test for a default set itself, but relies on RefreshControls having disabled the button
// for those. After the removal the default set of the present units is loaded in its place.
void COptionsGeneralPage::OnRemoveOptionSet()
{
    COptionsGeneral& o = Options();
    const std::string question =
        options::string_or(61573, "Do You want to remove") + " " + o.m_strCurrentOptionsName + ".";
    if (services::message_box(question, "Korvane", services::MessageButtons::yes_no,
                              services::MessageIcon::information) == services::MessageResult::no)
        return;
    o.RemoveCurrentOptionSet();
    // At this point the current name is still that of the removed set, so the refilled list may
    // find no match. The index is therefore set again below, once the default name is in place.
    FillOptionSetList();
    o.SetCurrentOptionsName(default_set_for(o.m_intUnitsType));
    o.LoadCurrentOptionSet();
    filling_sets_ = true;
    option_sets_->setCurrentIndex(FindCurrentOptionSetIndex());
    filling_sets_ = false;
    RebuildVisualObjects();
    Sheet().RefreshVisitedPages();
    RefreshControls();
}

void COptionsGeneralPage::OnSaveOptionSet()
{
    // Takes the controls first, so that the set is saved with what the page shows.
    exchange_.FromControls();
    // The dialog comes through a slot that may be empty; in that case the user is told and nothing
    // is saved.
    SaveSettingsDialog* save_settings_dialog = NeighbourSlot<SaveSettingsDialog>::installed();
    if (save_settings_dialog == nullptr) {
        services::message_box("Saving option sets is not available.");
        return;
    }
    COptionsGeneral& o = Options();
    std::vector<std::string> names;
    for (int index = 0; index < option_sets_->count(); ++index)
        names.push_back(option_sets_->itemText(index).toStdString());
    const SaveSettingsDialog::Answer answer =
        save_settings_dialog->Run(names, o.m_strCurrentOptionsName, !is_default_set(o.m_strCurrentOptionsName));
    switch (answer.choice) {
    case SaveSettingsDialog::Choice::cancel:
        // Leaves the method at once, as nothing changed that would need rebuilding or refreshing.
        return;
    case SaveSettingsDialog::Choice::save_to_current:
        o.ReplaceCurrentOptionSet();
        break;
    case SaveSettingsDialog::Choice::create_new:
        // The order counts: the set must exist and its name be current before the list is read
        // again, because FillOptionSetList selects the entry that matches the current name.
        o.AppendOptionSet(answer.name);
        o.SetCurrentOptionsName(answer.name);
        FillOptionSetList();
        break;
    }
    RebuildVisualObjects();
    RefreshControls();
}

// Works from the options as the handlers left them. Materials are updated before the repaint so
// that the view is drawn with the new ones, and OnOK then saves, which makes each automatic apply
// a save too.
bool COptionsGeneralPage::OnApply()
{
    Options().UpdateMaterials();
    options::repaint_active_view();
    update();
    return OnOK();
}

bool COptionsGeneralPage::OnOK()
{
    Options().SaveSettings();
    FinishOK();
    return true;
}

// Colours and other edits are already in the options, so cancelling has to load them again. The
// controls are not rewritten here.
void COptionsGeneralPage::OnCancel() { Options().LoadSettings(false); }

}  // namespace dialogs
