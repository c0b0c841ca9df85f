#pragma once
// The Sketch Plane panel of the construction line tool: the kinds of
// construction line, "Flip Side" and "Return to object". Its caller only
// ever hands it no plane and no feature, so it shows a choice of line kind
// that nothing reads (the tool takes its kind from its own commands), and
// its Grid group stays hidden: the panel has no grid of its own to offer.

#include "dialogs/panels/variables_bar.h"

class ENTITY;
class QButtonGroup;
class QGroupBox;
class QPushButton;
class sketch_plane;

namespace dialogs {

class CSketchPlaneBar : public CVariablesBar {
public:
    // The radio selected from construction, "Point to Point".
    static constexpr int default_line_kind_index = 3;

    explicit CSketchPlaneBar(QWidget* parent = nullptr);

    void SetSketchPlane(sketch_plane* plane);
    void SetReturnFeature(ENTITY* feature) { return_feature_ = feature; }
    sketch_plane* sketch_plane_shown() const { return plane_; }

    bool UpdateData(bool save) override;
    void release_entity() override;
    ENTITY* shown_entity() const override;

    // The buttons' handlers, as the widgets call them.
    void OnReturnToObject();
    void OnFlipSide();

    int line_kind_index() const { return line_kind_index_; }

private:
    sketch_plane* plane_ = nullptr;
    ENTITY* return_feature_ = nullptr;
    int line_kind_index_ = default_line_kind_index;
    QButtonGroup* kinds_ = nullptr;
    QGroupBox* grid_group_ = nullptr;
};

}  // namespace dialogs
