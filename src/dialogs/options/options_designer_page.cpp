/*
 * Edits the dimension, colour, grid and snap options in place in the sheet's data. Handlers first
 * take the controls into the options through exchange_, which refuses bad numbers, and then either
 * apply the page or mark it modified, depending on Auto Apply and on what was changed. OnApply
 * carries the options into the sketch planes and the views and ends in OnOK, which saves them.
 * OnCancel has the options loaded again, since there is no separate copy to throw away.
 */
#include "dialogs/options/options_designer_page.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QVBoxLayout>

#include "dialogs/options/colour_swatch.h"
#include "dialogs/options/options_sheet_dialog.h"
#include "dialogs/options/page_layout.h"
#include "options/neighbour_services.h"
#include "options/options_holder.h"

namespace dialogs {

namespace {

// Refuses zero and negative lengths as well as tiny ones: 0.001 is accepted, 0.00005 is not.
constexpr NumberRange positive_length{0.0001, 999999};

}  // namespace

// The loop at the end finds the swatches among the page's children, so a new swatch has to be
// created above it to get the check of the number fields before a colour is chosen.
COptionsDesignerPage::COptionsDesignerPage(COptionsSheetDialog& sheet) : OptionsPage(sheet)
{
    COptionsDesigner& o = Options();
    const auto colour_changed = [this] { ApplyOrSetModified(); };
    // The colours of the 3D dimension system take this path instead of ApplyOrSetModified, so
    // choosing one does not consult Auto Apply here.
    const auto system_colour_changed = [this] { SetModifiedAndRedraw(); };
    const auto [left, right] = make_columns(this);

    Group dimensions = make_group("Dimensions", this);
    auto* offset_contour = make_number_edit(dimensions.box, "offset_from_contour");
    auto* offset_line = make_number_edit(dimensions.box, "offset_from_dim_line");
    auto* extend = make_number_edit(dimensions.box, "extend_beyond_dim_lines");
    auto* drag_snap = make_number_edit(dimensions.box, "dimension_drag_snap");
    dimensions.Row("Dist. to dim. line ", offset_contour);
    dimensions.Row("Dist. text and dim. line", offset_line);
    dimensions.Row("Extend beyond dim lines", extend);
    dimensions.Row("Drag snap", drag_snap);
    left->addWidget(dimensions.box);

    Group system = make_group("Dimension System 3D ", this);
    auto* system_size = make_number_edit(system.box, "dim_system_size");
    system.Row("Size", system_size);
    system.Row("Origin", make_swatch(system.box, "system_origin", o.m_rgbDimSys3DOrigin, system_colour_changed));
    system.Row("X-axis", make_swatch(system.box, "system_x", o.m_rgbDimSys3DXaxis, system_colour_changed));
    system.Row("Y-axis", make_swatch(system.box, "system_y", o.m_rgbDimSys3DYaxis, system_colour_changed));
    system.Row("Z-axis", make_swatch(system.box, "system_z", o.m_rgbDimSys3DZaxis, system_colour_changed));
    system.Row("Measurement point",
               make_swatch(system.box, "system_measure_point", o.m_rgbDimSys3DMeasurePoint, system_colour_changed));
    left->addWidget(system.box);

    Group plane = make_group("Sketch plane", this);
    grid_ = make_check("Grid", plane.box, "grid");
    auto* grid_spacing = make_number_edit(plane.box, "grid_spacing");
    snap_ = make_check("Snap", plane.box, "snap");
    snap_spacing_ = make_number_edit(plane.box, "snap_spacing");
    plane.grid->addWidget(grid_, plane.next_row, 0);
    plane.grid->addWidget(grid_spacing, plane.next_row++, 1);
    plane.grid->addWidget(snap_, plane.next_row, 0);
    plane.grid->addWidget(snap_spacing_, plane.next_row++, 1);
    left->addWidget(plane.box);
    left->addStretch(1);

    Group colours = make_group("Colors", this);
    auto* text_size = make_slider(colours.box, "text_size", o.m_rangeTextSize.minimum, o.m_rangeTextSize.maximum);
    auto* line_width =
        make_slider(colours.box, "dim_line_width", o.m_rangeDimLineWidth.minimum, o.m_rangeDimLineWidth.maximum);
    auto* grid_width =
        make_slider(colours.box, "grid_line_width", o.m_rangeGridLinesWidth.minimum, o.m_rangeGridLinesWidth.maximum);
    auto* system_slider = make_slider(colours.box, "coord_system_size", o.m_rangeCoordSystemSize.minimum,
                                      o.m_rangeCoordSystemSize.maximum);
    colours.Row("Dimension text", make_swatch(colours.box, "dimension_text", o.m_rgbDimensionText, colour_changed),
                text_size);
    colours.Row("Dimension line", make_swatch(colours.box, "dimension_line", o.m_rgbDimensionLine, colour_changed),
                line_width);
    colours.Row("Dimension ext. line",
                make_swatch(colours.box, "dimension_extension_line", o.m_rgbDimensionExtensionLine, colour_changed));
    colours.Row("Static constr. lines",
                make_swatch(colours.box, "static_construction_lines", o.m_rgbStaticConstLine, colour_changed));
    colours.Row("Dynamic constr. lines",
                make_swatch(colours.box, "dynamic_construction_lines", o.m_rgbDynamicConstLine, colour_changed));
    colours.Row("Snap points", make_swatch(colours.box, "snap_points", o.m_rgbSnapPoints, colour_changed));
    // This row and the next are laid out by hand because their labels are needed in
    // grid_controls_, to be greyed together with the controls they name.
    auto* grid_label = new QLabel("Grid", colours.box);
    auto* grid_colour = make_swatch(colours.box, "grid_color", o.m_rgbGrid, colour_changed);
    colours.grid->addWidget(grid_label, colours.next_row, 0);
    colours.grid->addWidget(grid_colour, colours.next_row, 1);
    colours.grid->addWidget(grid_width, colours.next_row++, 2);
    auto* system_label = new QLabel("Coord. system", colours.box);
    auto* system_colour = make_swatch(colours.box, "coord_system_color", o.m_rgbSktchCoordSys, colour_changed);
    colours.grid->addWidget(system_label, colours.next_row, 0);
    colours.grid->addWidget(system_colour, colours.next_row, 1);
    colours.grid->addWidget(system_slider, colours.next_row++, 2);
    right->addWidget(colours.box);
    auto* auto_apply = make_check("Auto Apply", this, "designer_auto_apply");
    right->addWidget(auto_apply);
    right->addStretch(1);
    // Fills the seven places of the array exactly. EnableGridAndSnap uses the pointers without a
    // test, so an entry taken out here needs a smaller array as well. The snap spacing is not
    // among them, as it follows Snap instead of Grid.
    grid_controls_ = {grid_spacing, grid_width, grid_colour, system_slider, system_colour, grid_label, system_label};

    // Controls are taken back in the order of these calls, up to the first refused number. With a
    // bad grid spacing, for example, the extension, the contour offset and Auto Apply are already
    // in the options, while the sliders and the Grid and Snap boxes are not.
    exchange_.Double(extend, o.m_dblExtendBeyondDimLines, NumberRange{0, 999999});
    exchange_.Double(offset_contour, o.m_dblOffsetFromContour, positive_length);
    exchange_.Check(auto_apply, o.m_blnAutoApply);
    exchange_.Double(grid_spacing, o.m_dblSketchGrid, positive_length);
    exchange_.Double(snap_spacing_, o.m_dblSketchSnap, positive_length);
    // Bound without a range, so zero and negative distances are accepted too.
    exchange_.Double(offset_line, o.m_dblOffsetFromDimLine);
    exchange_.Double(drag_snap, o.m_dblDimensionDragSnap, positive_length);
    exchange_.Slider(line_width, o.m_intDimLineWidth);
    exchange_.Slider(grid_width, o.m_intGridLinesWidth);
    exchange_.Slider(text_size, o.m_intTextSize);
    exchange_.Slider(system_slider, o.m_intCoordSystemSize);
    exchange_.Check(grid_, o.m_blnGrid);
    exchange_.Check(snap_, o.m_blnSnap);
    exchange_.Double(system_size, o.m_dblEditDimSyst3DSize, positive_length);
    // Has to stay the last binding: it reads the Grid and Snap options, which the bindings above
    // have taken by then. It runs in both directions, so neither OnInitDialog nor OnGridClicked
    // has to enable the fields itself.
    exchange_.Add([this] { EnableGridAndSnap(); },
                  [this] {
                      EnableGridAndSnap();
                      return true;
                  });

    // textEdited is raised by typing, not by setText, so filling the fields from the options does
    // not mark the page modified. The number itself is taken at the next FromControls.
    for (QLineEdit* edit : {offset_contour, offset_line, extend, drag_snap, system_size, grid_spacing, snap_spacing_})
        connect(edit, &QLineEdit::textEdited, this, [this] { SetModified(); });
    // Calls the handler once per finished change. During a drag valueChanged is ignored because
    // the slider is down, and sliderReleased reports the end; a key or page step has no release,
    // so there valueChanged does it. Values written by ToControls are filtered out by Writing.
    const auto on_release = [this](QSlider* slider, void (COptionsDesignerPage::*handler)()) {
        connect(slider, &QSlider::sliderReleased, this, handler);
        connect(slider, &QSlider::valueChanged, this, [this, slider, handler] {
            if (!slider->isSliderDown() && !exchange_.Writing())
                (this->*handler)();
        });
    };
    on_release(line_width, &COptionsDesignerPage::OnWidthSliderReleased);
    on_release(grid_width, &COptionsDesignerPage::OnWidthSliderReleased);
    on_release(text_size, &COptionsDesignerPage::OnTextSizeSliderReleased);
    on_release(system_slider, &COptionsDesignerPage::OnCoordSystemSliderReleased);
    connect(grid_, &QCheckBox::clicked, this, &COptionsDesignerPage::OnGridClicked);
    connect(snap_, &QCheckBox::clicked, this, &COptionsDesignerPage::OnSnapClicked);
    // A colour is chosen only while every field holds a number.
    for (QObject* child : findChildren<QObject*>())
        if (auto* swatch = dynamic_cast<ColourSwatch*>(child))
            swatch->before_choose = [this] { return exchange_.FromControls(); };
}

COptionsDesigner& COptionsDesignerPage::Options() const { return Sheet().Data().m_Designer; }

void COptionsDesignerPage::EnableGridAndSnap()
{
    const COptionsDesigner& o = Options();
    for (QWidget* control : grid_controls_)
        control->setEnabled(o.m_blnGrid);
    snap_spacing_->setEnabled(o.m_blnSnap);
}

void COptionsDesignerPage::OnInitDialog()
{
    Options().LoadSettings(false);
    exchange_.ToControls();
}

// Auto Apply is read from the options, so the controls must have been taken before the call.
// OnApply checks the fields once more; its false answer can be dropped because the exchange has
// already told the user.
void COptionsDesignerPage::ApplyOrSetModified()
{
    if (Options().m_blnAutoApply)
        OnApply();
    else
        SetModified();
    update();
}

// With Auto Apply a repaint is enough here, which spares the regeneration of the model that
// OnApply would start.
void COptionsDesignerPage::OnWidthSliderReleased()
{
    if (!exchange_.FromControls())
        return;
    // The widths are read when the views draw.
    if (Options().m_blnAutoApply)
        options::repaint_active_view();
    else
        SetModified();
}

void COptionsDesignerPage::OnTextSizeSliderReleased()
{
    if (exchange_.FromControls())
        ApplyOrSetModified();
}

// Marks the page modified even with Auto Apply on; a new size of the coordinate system waits for
// an explicit apply.
void COptionsDesignerPage::OnCoordSystemSliderReleased()
{
    if (exchange_.FromControls())
        SetModified();
}

void COptionsDesignerPage::OnGridClicked()
{
    // Besides taking the new state, this greys or enables the grid controls through the last
    // binding.
    if (exchange_.FromControls())
        ApplyOrSetModified();
}

void COptionsDesignerPage::OnSnapClicked()
{
    if (!exchange_.FromControls())
        return;
    // The sketch panel's Snap box follows the option, which is kept at once.
    Options().SetSnap(Options().m_blnSnap);
    ApplyOrSetModified();
}

// Brings the options into the model and then saves them through OnOK. The sketch planes get grid
// and snap before the regeneration, and the repaint follows it so that the view shows the result.
// The answer of Apply is not looked at: it is false when no model is active, which is no reason to
// stop.
bool COptionsDesignerPage::OnApply()
{
    if (!exchange_.FromControls())
        return false;
    COptionsDesigner& o = Options();
    o.UpdateMaterials();
    // Without a document the options are still applied and saved; only the
    // model is left out.
    NeighbourSlot<SketchPlaneGrids>::get().Apply(o.m_blnGrid, o.m_dblSketchGrid, o.m_blnSnap, o.m_dblSketchSnap);
    options::regenerate_active_model();
    options::repaint_active_view();
    return OnOK();
}

bool COptionsDesignerPage::OnOK()
{
    // Needed for an OK without a preceding apply; when coming from OnApply it repeats a check that
    // has just passed. A refused number returns false before anything is saved.
    if (!exchange_.FromControls())
        return false;
    Options().UpdateMaterials();
    Options().SaveSettings();
    FinishOK();
    return true;
}

void COptionsDesignerPage::OnCancel() { Options().LoadSettings(false); }

}  // namespace dialogs
