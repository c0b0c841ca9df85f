#pragma once

// The newer dimension system: it drives a feature's value from a reference
// dimension instead of a frame of its own. The dimension's plane gives the
// axes, its start point the origin and its end point the measured point;
// the measured value is the end point's Y coordinate for a vertical
// dimension and its X coordinate otherwise. Solving is the dimension
// system's.
//
// Record after feature's: reference dimension, driven entity, driven
// parameter, wanted value.

#include "dimensions/systems/driven_system_solve.h"
#include "dimensions/systems/system_ids.h"
#include "model/design/feature.h"
#include "model/design/pass_solver.h"
#include "model/framework/model_links.h"
#include "model/framework/model_record.h"
#include "platform/kernel/math/spa_transf.h"

namespace dimensions {

class reference_dimension;

class dimension_system3d_ver2 : public feature, public pass_solver {
    KERNEL_ENTITY_DECL(dimension_system3d_ver2, feature)
public:
    dimension_system3d_ver2() = default;
    explicit dimension_system3d_ver2(std::string name);

    reference_dimension* get_ReferenceDimension() const { return reference_dimension_; }
    void set_ReferenceDimension(reference_dimension* dimension) { set_field(reference_dimension_, dimension); }
    ENTITY* get_DrivenEntity() const { return driven_entity_; }
    ParameterId get_DrivenParameter() const { return driven_parameter_; }
    void set_DrivenEntity(ENTITY* driven, ParameterId parameter);
    double get_WantedValue() const { return wanted_value_; }
    void set_WantedValue(double value) { set_field(wanted_value_, value); }
    // 32 for a vertical reference dimension, 31 otherwise (also without one).
    ParameterId get_MeasuredParameter() const;

    feature* get_DrivenFeature() const;
    bool is_stored_in_part() const { return get_SMPart() != nullptr; }
    bool is_solving() const { return solve_.solving(); }
    const SPAtransf& get_FrameTransform() const { return frame_; }
    SPAposition get_StartPosition() const { return start_; }
    SPAposition get_EndPosition() const { return end_; }

    // The frame from the reference dimension, brought up to date first.
    void update_Axes();
    SPAvector get_LocalMeasurePoint();
    regen_status begin_Solve(bool solving);
    // As the dimension system's: the system follows in the part the driven
    // feature and what the reference dimension's points and plane come from.
    bool insert_into_Part();
    bool solve_constraint();
    bool store_Constraint();
    bool remove_Constraint();
    // The part's regeneration begins the solve of a stored system.
    void begin_PassSolve() override { (void)begin_Solve(true); }

    regen_status regenerate_end() override;
    // Undoing the creation unhooks the system from its reference dimension;
    // redoing hooks it in again and hides the driven entity's display objects.
    void detach() override;
    void attach(ENTITY* follow, int flag) override;
    void update_display() override { update_Axes(); }
    bool set_Invalid(bool on) override;
    qvl_cursor get_Cursor() override { return qvl_cursor::coordinate_system; }
    bool get_DisplayText(IVMDisplayObject*, std::string&, int) override { return false; }
    // The system has nothing of its own to show, select or drag: its
    // reference dimension is what the user sees and edits.
    bool on_context_menu_command(IVMDisplayObject* object, int command) override;
    bool on_display_object_select(IVMInputPosition*, IVMDisplayObject*) override { return true; }
    bool edit(int flag) override;
    bool on_widget_press(IVMInputPosition*, IVMDisplayObject*) override { return true; }
    bool on_widget_drag(IVMInputPosition*, IVMDisplayObject*) override { return true; }
    bool on_widget_release(IVMInputPosition*, IVMDisplayObject*) override { return false; }
    // The measured parameter takes the wanted value; true, so undo replays it.
    bool set_DoubleParameter(ParameterId id, double value, double& taken, int flag) override;
    bool set_IntegerParameter(ParameterId, int, int&, int) override { return false; }
    bool set_SnapPointParameter(ParameterId, ATTRIB*, int) override { return false; }
    ATTRIB* get_SnapPointParameter(ParameterId) const override { return nullptr; }
    double get_DoubleParameter(ParameterId id) const override;
    bool depends_on(const ENTITY_LIST& list) const override;
    bool references(const ENTITY_LIST& list, int flag) const override;
    void collect_if_references(ENTITY_LIST& list, int flag) override;
    // Leaving a part's features clears the part pointer: the system is free.
    bool move_between_owners(ENTITY* old_owner, ENTITY* new_owner, ENTITY* follow) override;

private:
    reference_dimension* reference_dimension_ = nullptr;
    ENTITY* driven_entity_ = nullptr;
    int driven_parameter_ = 0;
    double wanted_value_ = 50.0;

    // Computed; not saved.
    SPAposition start_{0.0, 0.0, 0.0};
    SPAposition end_{0.0, 0.0, 0.0};
    SPAunit_vector x_axis_{1.0, 0.0, 0.0};
    SPAunit_vector y_axis_{0.0, 1.0, 0.0};
    SPAunit_vector normal_{0.0, 0.0, 1.0};
    SPAtransf frame_;
    driven_system_solve solve_;

    static auto own_links();
    static auto own_fields();
};

bool is_dimension_system3d_ver2(const ENTITY* e);

}  // namespace dimensions
