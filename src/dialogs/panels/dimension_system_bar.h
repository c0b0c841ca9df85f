#pragma once
// The Dimension System panel: drives a model dimension through a dimension
// system. The user inserts a system (the dimension system tool places it on
// a blank's corners), chooses the axis it measures, selects the feature
// parameter it drives ("Select >>" hands the clicks to the dimension system
// tool), types the wanted value and solves once or stores the system in the
// part as a constraint, which the part then keeps at every regeneration.

#include <array>
#include <string>

#include "dialogs/panels/variables_bar.h"
#include "tools/dimension_system_tool_seams.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace dimensions {
class dimension_system3d;
}

namespace dialogs {

class CDimensionSystemBar : public CVariablesBar {
public:
    explicit CDimensionSystemBar(QWidget* parent = nullptr);

    void SetDimensionSystem(dimensions::dimension_system3d* system);
    dimensions::dimension_system3d* GetDimensionSystem() const { return system_; }
    bool IsSelecting() const { return select_ != 0; }
    void SetSelecting(bool on);

    bool UpdateData(bool save) override;
    void release_entity() override { SetDimensionSystem(nullptr); }
    ENTITY* shown_entity() const override;
    void reload_from_model() override
    {
        if (system_ != nullptr)
            UpdateData(false);
    }

    // The handlers, as the widgets call them.
    void OnAxis();
    // The Size field as the user types in it: a number of at least 1e-8
    // goes to the system at once.
    void OnSize();
    // One step of the Size arrows (delta -1 up, +1 down): the sketch snap,
    // kept between 0.0001 and 999999.
    void OnSizeSpin(int delta);
    void OnInsertNewSystem();
    void OnSelect();
    void OnSolve();
    void OnStore();

    int axis_index() const { return axis_; }
    double wanted_value() const { return wanted_; }
    double measured_value() const { return measured_; }
    double size() const { return size_; }

private:
    void AfterExchange();

    dimensions::dimension_system3d* system_ = nullptr;
    int axis_ = 0;
    double measured_ = 0.0;
    double wanted_ = 50.0;
    int select_ = 0;
    double size_ = 0.0;
    bool stored_ = false;
    QComboBox* axis_list_ = nullptr;
    QLineEdit* measured_edit_ = nullptr;
    QLineEdit* wanted_edit_ = nullptr;
    QPushButton* select_button_ = nullptr;
    QLabel* driven_feature_ = nullptr;
    QLabel* driven_parameter_ = nullptr;
    QPushButton* store_button_ = nullptr;
    QLineEdit* size_edit_ = nullptr;
    // System, Measure widgets, X-Axis widgets, Y-Axis widgets, Dimensions.
    std::array<QCheckBox*, 5> display_checks_{};
};

// The dimension system tool's panel seam over one panel.
class DimensionSystemPanelOfBar : public DimensionSystemPanel {
public:
    explicit DimensionSystemPanelOfBar(CDimensionSystemBar& bar) : bar_(bar) {}
    bool is_selecting() override { return bar_.IsSelecting(); }
    void set_selecting(bool on) override { bar_.SetSelecting(on); }
    dimensions::dimension_system3d* system() override { return bar_.GetDimensionSystem(); }
    void set_system(dimensions::dimension_system3d* system) override { bar_.SetDimensionSystem(system); }

private:
    CDimensionSystemBar& bar_;
};

}  // namespace dialogs
