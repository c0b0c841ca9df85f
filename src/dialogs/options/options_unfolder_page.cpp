/*
 * Builds the unfolder options page and binds its controls to the COptionsUnfolder held by the
 * sheet's data. Edits take two routes: swatches and the two Create 3D boxes write their member at
 * once, while the arrow size, the bend line limit and the tiling box wait for exchange_ to read
 * them when the page is left or applied. Both routes enable Apply, and the profile is written only
 * in OnOK.
 */
#include "dialogs/options/options_unfolder_page.h"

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
#include "options/options_holder.h"

namespace dialogs {

COptionsUnfolderPage::COptionsUnfolderPage(COptionsSheetDialog& sheet) : OptionsPage(sheet)
{
    // The swatches, the exchange and a lambda below keep references into this object, so the
    // sheet's data must outlive the page.
    COptionsUnfolder& o = Options();
    const auto changed = [this] { SetModifiedAndRedraw(); };
    const auto [left, right] = make_columns(this);

    Group automatic = make_group("Automatic and Closed", this);
    automatic.Row("Reference side", make_swatch(automatic.box, "reference_side", o.m_rgbAutRef, changed));
    automatic.Row("Opposite side", make_swatch(automatic.box, "opposite_side", o.m_rgbAutOpp, changed));
    left->addWidget(automatic.box);
    Group manual = make_group("Manual", this);
    manual.Row("Selected", make_swatch(manual.box, "selected", o.m_rgbManSel, changed));
    manual.Row("Current", make_swatch(manual.box, "current", o.m_rgbManCur, changed));
    manual.Row("Candidates", make_swatch(manual.box, "candidates", o.m_rgbManCan, changed));
    manual.Row("Unfolded", make_swatch(manual.box, "unfolded", o.m_rgbManUnfolded, changed));
    left->addWidget(manual.box);
    Group arrow = make_group("Direction arrow", this);
    arrow.Row("Color", make_swatch(arrow.box, "arrow_color", o.m_rgbDirPlus, changed));
    auto* arrow_size = make_slider(arrow.box, "arrow_size", 1, 10);
    arrow.Row("Size", arrow_size);
    left->addWidget(arrow.box);
    auto* bend_lines = make_number_edit(this, "draw_bend_lines_if");
    auto* bend_row = new QHBoxLayout;
    bend_row->addWidget(new QLabel("Draw bend lines if Ri/t  < ", this));
    bend_row->addWidget(bend_lines);
    bend_row->addStretch(1);
    left->addLayout(bend_row);
    auto* auto_tile = make_check("AutoTile Views after unfold", this, "auto_tile");
    left->addWidget(auto_tile);
    left->addStretch(1);

    Group create = make_group("Create 3D", this);
    parametric_ = make_check("Create parametric part", create.box, "create_parametric_part");
    simplify_ = make_check("Simplify bend ends", create.box, "simplify_bend_ends");
    create.Full(parametric_);
    create.Full(simplify_);
    right->addWidget(create.box);
    right->addStretch(1);

    exchange_.Slider(arrow_size, o.m_intDirSize);
    // The range excludes zero and negative numbers: 0.0001 is the lower bound, so an entry of 0
    // falls outside it.
    exchange_.Double(bend_lines, o.m_dblDrawBendLinesIf, NumberRange{0.0001, 999999});
    exchange_.Check(auto_tile, o.m_blnAutoTile);
    exchange_.Check(parametric_, o.m_blnCreateParametricPart);
    exchange_.Check(simplify_, o.m_blnSimplifyBendEnds);

    connect(parametric_, &QCheckBox::clicked, this, &COptionsUnfolderPage::OnCreateParametricPartClicked);
    connect(simplify_, &QCheckBox::clicked, this, [this, &o](bool on) {
        o.m_blnSimplifyBendEnds = on ? 1 : 0;
        SetModified();
    });
    connect(arrow_size, &QSlider::sliderReleased, this, [this] { SetModified(); });
    // During a drag isSliderDown is true and sliderReleased reports the change once at the end.
    // Keyboard and wheel steps arrive here instead, and Writing filters out values that the
    // exchange itself puts into the slider.
    connect(arrow_size, &QSlider::valueChanged, this, [this, arrow_size] {
        if (!arrow_size->isSliderDown() && !exchange_.Writing())
            SetModified();
    });
    // Qt emits clicked and textEdited for user actions, not for setChecked or setText, so loading
    // the controls does not enable Apply and no Writing test is needed here.
    connect(auto_tile, &QCheckBox::clicked, this, [this] { SetModified(); });
    connect(bend_lines, &QLineEdit::textEdited, this, [this] { SetModified(); });
}

COptionsUnfolder& COptionsUnfolderPage::Options() const { return Sheet().Data().m_Unfolder; }

void COptionsUnfolderPage::OnInitDialog()
{
    Options().LoadSettings(false);
    exchange_.ToControls();
    // Depends on the loaded value, so it must follow LoadSettings.
    simplify_->setEnabled(Options().m_blnCreateParametricPart != 0);
}

void COptionsUnfolderPage::OnCreateParametricPartClicked()
{
    COptionsUnfolder& o = Options();
    o.m_blnCreateParametricPart = parametric_->isChecked() ? 1 : 0;
    // Switching the parametric part off only disables the second box; its own setting is kept and
    // shows again when the part is switched back on.
    simplify_->setEnabled(o.m_blnCreateParametricPart != 0);
    SetModified();
}

// The sheet's OK button arrives here as well, through ApplyAll, so the materials are updated in
// both cases. The controls are not read here: the sheet has already done that through
// OnKillActive.
bool COptionsUnfolderPage::OnApply()
{
    Options().UpdateMaterials(true);
    update();
    return OnOK();
}

bool COptionsUnfolderPage::OnOK()
{
    Options().SaveSettings();
    FinishOK();
    return true;
}

void COptionsUnfolderPage::OnCancel()
{
    // The reload discards colours and check boxes already written to the members, and must come
    // first so that the materials are updated from the restored values.
    Options().LoadSettings(false);
    Options().UpdateMaterials(true);
}

}  // namespace dialogs
