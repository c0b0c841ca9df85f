#pragma once
// The Reference Dimension dialog: the modeless panel of the reference
// dimension tool. It keeps the settings of the next new dimension (location
// plane and offset, text, type, display), edits the tool's current dimension
// live (every change goes into the dimension at once), tells the tool which
// pick the user wants, and in its right half ("Parametric dimension") sets
// the wanted value through which the tool drives a feature parameter.
// Pressing "Done" ends the tool; it changes no dimension.

#include <string>

#include <QDialog>

#include "dimensions/settings/reference_dimension_dialog_settings.h"
#include "tools/tool_modes.h"

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class ReferenceDimensionToolLink;

namespace dimensions {
class reference_dimension;
class dimension_system3d_ver2;
}  // namespace dimensions

namespace dialogs {

class SpinArrows;

class CDialogReferenceDimension : public QDialog, public ReferenceDimensionToolKeys {
public:
    explicit CDialogReferenceDimension(QWidget* parent = nullptr);

    // Set by the tool that owns the dialog; null while there is none.
    void SetTool(ReferenceDimensionToolLink* tool) { m_pTool = tool; }

    // What the tool calls.
    void SetDimension(dimensions::reference_dimension* dimension);
    void SetNewDimension(bool on, bool run_handler);
    bool IsNewDimension() const;
    bool IsPickOffset() const;
    bool IsPickPlane() const;
    bool IsDriveParameter() const;
    void SetPickOffset(bool on);
    void SetPickPlane(bool on);
    void SetDriveParameter(bool on);
    void SetOffsetText(double value);
    void SetDimensionType(int type);
    void SetSelectionPrompt(int code);
    void SetDisplayConfig(int value);
    int GetLocationKind() const;
    double GetLocationOffset() const;
    std::string GetText() const { return m_strText; }

    // What the tool reads.
    int DimensionType() const { return settings_.m_intRadioDimType; }
    dimensions::reference_dimension* CurrentDimension() const { return m_pDimension; }
    double WantedValue() const { return m_dblWanted; }
    int DisplayConfig() const { return settings_.m_intDimensionDisplayConfig; }
    const dimensions::ReferenceDimensionDialogSettings& Settings() const { return settings_; }
    bool IsExpanded() const { return settings_.m_blnDlgBoxIsExpanded; }

    // The N key: "New" pressed as a click would, when shown and not pressed.
    bool press_new_button() override;

    void LoadSettings(bool defaults_only) { settings_.LoadSettings(defaults_only); }
    void SaveSettings() const { settings_.SaveSettings(); }
    void RestorePosition();
    void SavePosition(bool reset) const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // Escape and the close box end the tool as "Done" does.
    void reject() override;

private:
    void BuildControls();
    QGroupBox* BuildLocationGroup();
    QGroupBox* BuildTypeGroup();
    QGroupBox* BuildParametricGroup();
    void ConnectHandlers();

    void ExchangeIntoControls();
    void ExchangeFromControls();
    void FillControls();
    void UpdateControls();
    void UpdateParametricControls();
    void ApplyToDimension(bool notify_plane, int regeneration, bool redraw);
    void OfferDefinedOffset(bool& turn_plane_pick_on);

    void OnLocation(int location);
    void OnDefined();
    void OnPlanePick();
    void OnShowPlane(bool on);
    void OnOffsetLabel();
    void OnOffsetChanged();
    void OnOffsetSpin(int delta);
    void OnTextChanged();
    void OnTypeButton(int type);
    void OnDimensionType();
    void OnStartAndEnd(bool on);
    void OnNew();
    void OnDriveParameter();
    void OnWantedLabel();
    void OnWantedSpin(int delta);
    void OnSolve(bool store);
    void OnExpand();
    void OnDone();

    dimensions::dimension_system3d_ver2* LinkedSystem() const;
    bool FlatPatternView() const;
    std::string WantedText(double value) const;
    void Redraw() const;

    dimensions::ReferenceDimensionDialogSettings settings_;
    std::string m_strText;
    bool m_blnNew = false;
    bool m_blnPickOffset = false;
    bool m_blnPickPlane = false;
    ReferenceDimensionToolLink* m_pTool = nullptr;
    dimensions::reference_dimension* m_pDimension = nullptr;
    double m_dblMeasured = 0.0;
    double m_dblWanted = 0.0;
    bool m_blnHandleControls = true;
    int m_intFullWidth = 0;
    int m_intCollapsedWidth = 0;

    QButtonGroup* location_ = nullptr;
    QPushButton* plane_pick_ = nullptr;
    QLabel* offset_label_ = nullptr;
    QLineEdit* offset_ = nullptr;
    SpinArrows* offset_spin_ = nullptr;
    QPushButton* offset_pick_ = nullptr;
    QCheckBox* show_plane_ = nullptr;
    QLineEdit* text_ = nullptr;
    QButtonGroup* types_ = nullptr;
    QCheckBox* start_and_end_ = nullptr;
    QPushButton* new_ = nullptr;
    QPushButton* done_ = nullptr;
    QPushButton* expand_ = nullptr;
    QFrame* separator_ = nullptr;
    QGroupBox* parametric_ = nullptr;
    QPushButton* drive_ = nullptr;
    QLabel* prompt_ = nullptr;
    QLabel* wanted_label_ = nullptr;
    QLineEdit* wanted_ = nullptr;
    SpinArrows* wanted_spin_ = nullptr;
    QPushButton* solve_ = nullptr;
    QPushButton* store_ = nullptr;
};

}  // namespace dialogs
