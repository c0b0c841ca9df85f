#pragma once
// The definition dialog of a punch or die: one frame for the twelve tool
// kinds, showing a drawing of its kind with the symbols of its fields, each
// kind given as data (its values, defaults, spin decimals and checks,
// press_brake_tools/tool_definition_kinds.h). OK reads every field, runs the
// kind's checks in order (a refusal names the value and why, under the
// values as they are typed and in OK's message, the system's "Please define
// realistic values" first), lets the file-name check approve the name
// and has the profile builder write the tool file with its picture; the
// swan-neck punch also keeps its holder segments in the folder's tool store.

#include "dialogs/shell/field_check.h"
#include "press_brake_tools/holder_segment_store.h"
#include "press_brake_tools/tool_outlines.h"

#include <QDialog>

#include <optional>
#include <string>
#include <utility>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace dialogs {

class FieldCheckLine;
class ToolKindDrawingWidget;

class CDialogToolDefinition : public QDialog {
public:
    explicit CDialogToolDefinition(press_brake_tools::ToolKind kind, QWidget* parent = nullptr);

    // Set by the opener before the run: the tool file to edit (may be empty),
    // its folder (ending in a separator) and the values stored with the tool.
    std::string m_strToolPath;
    std::string m_strFolder;
    press_brake_tools::ToolValues m_values;

    std::string m_strFileName;
    std::string m_strOpenedName;
    double m_dblStep = 0.01;

    // The file OK wrote; otherwise the path it was opened with, or the one a
    // refused OK composed.
    const std::string& GetToolFilePath() const { return m_strToolPath; }
    const std::string& GetToolFileName() const { return m_strOpenedName; }

    int exec() override;
    void accept() override;

    // The segment table's rows (swan-neck punches only).
    std::vector<press_brake_tools::SegmentRow> segment_rows() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnInitDialog();
    void OnSpin(std::size_t index, bool up);
    void OnValueChange(std::size_t index);
    // The value fields with the labels the refusals name them by.
    std::vector<std::pair<QLineEdit*, std::string>> number_fields() const;
    // Why OK would refuse what the fields hold: the first that is no
    // number, else the first of the kind's checks the values fail, in the
    // words shown under the values and in OK's message. With none, the
    // values read go to read_back.
    std::optional<FieldRefusal> ValuesRefusal(press_brake_tools::ToolValues* read_back = nullptr) const;
    QLineEdit* field_named(const std::string& name) const;
    void write_controls();
    bool inches() const;

    // The swan-neck punches' lengths that follow from the values, recomputed
    // and shown while the user types; show_derived shows the kept ones.
    void UpdateDerived();
    void show_derived();

    void build_segment_table(QWidget* parent, class QVBoxLayout* column);
    void fill_segment_table(const std::vector<press_brake_tools::SegmentRow>& rows);
    void OnSegmentSelChanged();
    void OnAddSegment();
    void OnRemoveSegment();

    press_brake_tools::ToolKind kind_;
    ToolKindDrawingWidget* drawing_ = nullptr;
    std::vector<QLineEdit*> value_edits_;
    QLineEdit* weight_ = nullptr;
    QLineEdit* max_load_ = nullptr;
    QLineEdit* file_name_ = nullptr;
    QLabel* load_unit_ = nullptr;
    FieldCheckLine* field_check_ = nullptr;
    std::vector<QLabel*> derived_;
    QTableWidget* segments_ = nullptr;
    QLineEdit* segment_length_ = nullptr;
    int selected_segment_ = 0;
    bool initialised_ = false;
};

}  // namespace dialogs
