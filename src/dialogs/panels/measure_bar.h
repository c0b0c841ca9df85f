#pragma once
// The Measure Tool panel of the Measure tool: "New measurement", the
// distance between the tool's origin and measure point, and what the edge
// last under the cursor is. The tool sets it up when it starts and clears
// it when it ends; hiding the panel while the tool runs ends the tool.

#include <string>

#include "dialogs/panels/variables_bar.h"
#include "tools/measure_tool_seams.h"

class ENTITY;
class IQVLMeasureTool;
class QGroupBox;
class QLabel;
class QPushButton;

namespace dialogs {

class CMeasureBar : public CVariablesBar {
public:
    explicit CMeasureBar(QWidget* parent = nullptr);

    void SetMeasureTool(IQVLMeasureTool* tool) { tool_ = tool; }
    IQVLMeasureTool* GetMeasureTool() const { return tool_; }
    void SetEntity(ENTITY* entity);
    ENTITY* GetEntity() const { return entity_; }
    void Refresh() { UpdateData(false); }
    // Disables "New measurement" and both readouts when set.
    void DisableControls(bool disable);
    bool IsNewMeasurement();
    // Only 1 checks the box.
    void SetNewMeasurement(int state);
    void SetNewMeasurementCheck(bool checked);
    void SetCloseToolOnHide(bool close) { close_on_hide_ = close; }
    bool GetCloseToolOnHide() const { return close_on_hide_; }

    std::string distance_text() const { return distance_text_; }
    std::string entity_text() const { return entity_text_; }
    // The entity text on one line, the tool's prompt.
    std::string short_entity_text() const { return short_entity_text_; }

    bool UpdateData(bool save) override;
    void release_entity() override { SetEntity(nullptr); }
    ENTITY* shown_entity() const override;

    // The handlers, as the widgets call them.
    void OnNewMeasurement();
    // The panel was hidden: a running Measure tool is switched off.
    void OnHidden();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    IQVLMeasureTool* tool_ = nullptr;
    ENTITY* entity_ = nullptr;
    int new_measurement_ = 0;
    bool close_on_hide_ = false;
    std::string distance_text_, entity_text_, short_entity_text_;
    QPushButton* new_button_ = nullptr;
    QGroupBox* distance_group_ = nullptr;
    QGroupBox* entity_group_ = nullptr;
    QLabel* distance_label_ = nullptr;
    QLabel* entity_label_ = nullptr;
};

// The Measure tool's panel seam over one panel.
class MeasurePanelOfBar : public MeasurePanel {
public:
    explicit MeasurePanelOfBar(CMeasureBar& bar) : bar_(bar) {}
    void begin_measuring(IQVLMeasureTool* tool, bool select_origin) override;
    void set_entity(ENTITY* entity) override { bar_.SetEntity(entity); }
    void refresh() override { bar_.Refresh(); }
    void set_new_measurement_check(bool checked) override { bar_.SetNewMeasurementCheck(checked); }
    void end_measuring() override;

private:
    CMeasureBar& bar_;
};

}  // namespace dialogs
