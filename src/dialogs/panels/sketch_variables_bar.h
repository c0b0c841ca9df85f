#pragma once
// The Sketch Variables panel (the main frame's panel 6): the points of one
// sketch in a table, how the selected vertex is dimensioned (absolute or
// relative; X and Y, X and angle, Y and angle, or length and angle) with
// its two values, and the sketch tool's Ortho, Snap, Vertex and Origin
// switches. Values typed while no sketch is drawn become one undo step at
// Apply: the corner's two values taken together as one position, judged
// whole with the outline (sketch/sketch_outline_gate.h); a refused pair, a
// text that is no number or a value too large changes nothing and is
// answered in the message line with a beep. Values typed and not applied
// are put back when the panel lets go of the corner. Apply stays enabled; one that can set nothing (no vertex chosen)
// or changes nothing (no value typed) says so in the panel's message line
// ("message"). A value the part cannot be regenerated with (a sketch
// measured from the vertex cannot follow it) is taken back with its undo
// step, and the regeneration's reasons are shown.

#include <QString>

#include <string>
#include <vector>

#include "dialogs/panels/variables_bar.h"

class QAbstractButton;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableWidget;
class sketch_feature;
class sketch_vertex_dimensions;
class vm_qvl_sketch_tool;

namespace dialogs {

class CVariablesEdit;

class CSketchVariablesBar : public CVariablesBar {
public:
    explicit CSketchVariablesBar(QWidget* parent = nullptr);
    ~CSketchVariablesBar() override;

    bool OnInitBar() override;
    bool UpdateData(bool save) override;
    void release_entity() override;
    ENTITY* shown_entity() const override;
    // The table lists the sketch's points as they stand; a selected vertex
    // the sketch no longer has is let go.
    void reload_from_model() override;

    void SetSketch(sketch_feature* sketch);
    sketch_feature* GetSketch() const { return sketch_; }
    void SetVertexDimensions(sketch_vertex_dimensions* dimensions, int vertex);
    sketch_vertex_dimensions* GetVertexDimensions() const { return dimensions_; }
    void RefreshGrid();
    void FillGrid();
    void ClearGrid();
    bool IsOrtho() const;
    void SetOrtho(bool on);
    bool IsSnap() const;
    // Also stores the Designer option at once.
    void SetSnap(bool on);
    bool IsVertexPick() const;
    void SetVertexPick(bool on);
    void EnableVertexPick(bool on);
    bool IsOriginPick() const;
    void SetOriginPick(bool on);
    void EnableOriginPick(bool on);
    // F7: the current vertex measures from the other kind of reference
    // (absolute and relative swap), one undo step unless a sketch is drawn.
    void FlipVertexDimensions();

    // The controls' handlers, as the widgets call them.
    void OnRelative(bool relative);
    void OnMode(int mode);
    void OnValueChanged(int which);
    void OnApply();
    void OnClose();
    void OnGridSelection(int row);
    // "Vertex" and "Origin": outside the sketch tool a check starts its
    // pick on the shown sketch and selected vertex.
    void OnVertexPick(bool on);
    void OnOriginPick(bool on);

    // The table's rows: kind 0 vertex, 2 arc centre, 3 arc radius, and the
    // vertex or segment index.
    struct RowKind {
        int kind = 0;
        int index = 0;
    };
    const std::vector<RowKind>& row_map() const { return rows_; }
    // The message line: what the last Apply could not do.
    std::string message() const;

private:
    // The sketch plane's axes moved to the sketch's origin point, and the
    // view redrawn (the last step of FillGrid).
    void show_axes_at_origin();

    struct Snapshot {
        double value1 = 0.0, value2 = 0.0;
        int mode = 0;
        bool relative = false;
    };
    void take_snapshot();
    void record_changes();
    // A built outline's corner takes the two typed values together, as one
    // step of the sketch's outline gate (sketch/sketch_outline_gate.h):
    // shown at once as they are typed (preview_typed_values), judged and
    // recorded at Apply (apply_typed_values), or put back as they were
    // when the panel lets go of the corner unapplied (cancel_typing).
    bool outline_built() const;
    void preview_typed_values();
    void apply_typed_values();
    void cancel_typing();
    // "Setting corner 3 to X -20, Y 80": the values as typed.
    std::string typed_words() const;
    // Puts the corner back as it was, shows why in the message line and
    // beeps.
    void refuse_typed(const std::string& why);
    // The fields loaded from the corner again, the message line kept.
    void reload_after_apply();
    void enable_group(bool on);
    void set_captions();
    void load_values();
    vm_qvl_sketch_tool* sketch_tool() const;
    void start_pick(bool reference_vertex);
    bool sketch_tool_active() const;

    sketch_feature* sketch_ = nullptr;
    sketch_vertex_dimensions* dimensions_ = nullptr;
    int vertex_ = -1;
    int mode_ = -1;
    int relative_ = -1;
    double value1_ = 0.0, value2_ = 0.0;
    int id1_ = 0, id2_ = 0;
    Snapshot snapshot_;
    bool values_changed_ = true;
    bool mode_changing_ = false;
    bool loading_ = false;
    // Values typed for the corner since the last Apply are shown on the
    // outline (the sketch holds the outline from before them).
    bool typing_ = false;
    std::vector<RowKind> rows_;

    QRadioButton* absolute_ = nullptr;
    QRadioButton* relative_button_ = nullptr;
    QCheckBox* vertex_pick_ = nullptr;
    QRadioButton* modes_[4] = {nullptr, nullptr, nullptr, nullptr};
    QLabel* caption1_ = nullptr;
    QLabel* caption2_ = nullptr;
    CVariablesEdit* edit1_ = nullptr;
    CVariablesEdit* edit2_ = nullptr;
    QCheckBox* origin_pick_ = nullptr;
    QCheckBox* ortho_ = nullptr;
    QCheckBox* snap_ = nullptr;
    QTableWidget* grid_ = nullptr;
    QPushButton* apply_ = nullptr;
    QPushButton* close_ = nullptr;
    QLabel* message_ = nullptr;
    // The value fields' texts as last loaded from the vertex: an Apply with
    // both unchanged has nothing typed to apply.
    QString loaded1_, loaded2_;
};

}  // namespace dialogs
