#pragma once

#include "model/framework/entity_qvl.h"
#include "model/framework/model_links.h"

#include <optional>
#include <vector>

struct sketch_vertex_dimension_placement;

class sketch_feature;

// How one vertex of a sketch profile is dimensioned: from the sketch's
// measure origin or from another vertex, in one of four measure modes. It
// keeps the vertex's last measured offsets and moves the vertex when a value
// is typed. Offsets and angles are measured in the flat's reference frame;
// positions handed in and out are sketch coordinates unless a name says
// otherwise.
//
// Record after entity_qvl's: sketch, vertex index, reference vertex,
// relative (0/1), measure mode, selected (0/1), distance X, distance Y.
class sketch_vertex_dimensions : public entity_qvl {
    KERNEL_ENTITY_DECL(sketch_vertex_dimensions, entity_qvl)
public:
    enum MeasureMode { mode_x_y = 0, mode_x_angle = 1, mode_y_angle = 2, mode_length_angle = 3 };
    // The value last set through a parameter; a later drag keeps it.
    enum Locked { locked_none = 0, locked_distance_x = 1, locked_distance_y = 2, locked_angle = 3, locked_length = 4 };

    static constexpr ParameterId distance_x_parameter = 71;
    static constexpr ParameterId distance_y_parameter = 72;
    static constexpr ParameterId angle_parameter = 77;
    static constexpr ParameterId length_parameter = 119;
    static constexpr ParameterId measure_mode_parameter = 120;
    static constexpr ParameterId reference_vertex_parameter = 121;
    static constexpr ParameterId relative_parameter = 122;

    sketch_vertex_dimensions() = default;
    sketch_vertex_dimensions(sketch_feature* sketch, int vertex);

    sketch_feature* get_Sketch() const { return sketch_; }
    int get_VertexIndex() const { return vertex_; }
    void set_VertexIndex(int vertex) { set_field(vertex_, vertex); }
    int get_ReferenceVertex() const { return reference_vertex_; }
    void set_ReferenceVertex(int vertex) { set_field(reference_vertex_, vertex); }
    bool get_Relative() const { return relative_; }
    void set_RelativeFlag(bool on) { set_field(relative_, on); }
    int get_MeasureMode() const { return mode_; }
    void set_MeasureMode(int mode) { set_field(mode_, mode); }
    bool get_Selected() const { return selected_; }
    void set_Selected(bool on) { set_field(selected_, on); }
    int get_LockedParameter() const { return locked_; }
    void set_LockedParameter(int locked) { set_field(locked_, locked); }
    double get_StoredDistanceX() const { return distance_x_; }
    double get_StoredDistanceY() const { return distance_y_; }
    // The distances as stored, set back as they were (a sketch's outline
    // put back by undo or redo, sketch_outline.h).
    void set_StoredDistances(double x, double y)
    {
        set_field(distance_x_, x);
        set_field(distance_y_, y);
    }

    // Sketch coordinates; false without a sketch.
    bool get_ReferencePoint(SPAposition& point) const;
    bool get_VertexPoint(SPAposition& point) const;
    // The same in the flat's reference frame.
    bool get_ReferencePointInFrame(SPAposition& point) const;
    bool get_VertexPointInFrame(SPAposition& point) const;

    // Measured now; false when the mode has no such value.
    bool get_DistanceX(double& x) const;
    bool get_DistanceY(double& y) const;
    // Radians in [0, 2pi).
    bool get_Angle(double& radians) const;
    bool get_Length(double& length) const;
    bool uses_Angle() const { return mode_ != mode_x_y; }

    // Each moves the vertex; false (vertex kept) when the value does not fit
    // the mode or would put the vertex at infinity.
    bool apply_DistanceX(double x);
    bool apply_DistanceY(double y);
    bool apply_Angle(double degrees);
    bool apply_Length(double length);

    // Where the vertex stands with both values of the measure mode (X and
    // Y, X and angle, Y and angle, length and angle; angles in degrees)
    // taken together, in sketch coordinates; none where no point has both
    // (an angle at a pole of its tangent, a distance too small to divide
    // by, a value that is no number).
    std::optional<SPAposition> position_for_Values(double first, double second) const;
    // Sets the vertex through the sketch's position parameter.
    bool move_VertexInReferenceFrame(const SPAposition& position);
    // The stored distances measured again.
    void update_Values();
    bool set_Relative(bool on);
    void copy_Mode(const sketch_vertex_dimensions& other);
    // Exchanges everything that tells how the vertex is dimensioned with
    // other: relative flag, reference vertex, measure mode, the measured
    // distances and the value a typed one locked. The entities keep their
    // vertex indices; used when two vertices exchange places, so that each
    // vertex's dimensions go with it.
    void exchange_Dimensioning(sketch_vertex_dimensions& other);
    // Reference point plus the stored distances, in sketch coordinates.
    std::optional<SPAposition> get_DimensionedPosition() const;
    // Where the vertex goes on the circle (sketch coordinates) keeping its
    // locked value where the circle allows; false without a lock or when
    // no such point can be had (the position is then left as it was).
    bool constrain_DragPosition(const SPAposition& centre, double radius, SPAposition& position) const;

    // The two dimensions by measure mode, each for the flat-pattern view
    // (sketch coordinates) and the model view; empty without a sketch or a
    // reference point.
    std::vector<sketch_vertex_dimension_placement> get_DimensionPlacements() const;
    void update_display() override;
    bool set_ShowDisplayObjects(bool on) override;
    bool get_DisplayText(IVMDisplayObject* object, std::string& text, int flag) override;
    // The text of the dimension showing the parameter; false when the
    // current mode cannot give its value (the text is then kept).
    bool get_ParameterText(int parameter, std::string& text) const;
    bool on_widget_press(IVMInputPosition* position, IVMDisplayObject* object) override;
    bool on_widget_release(IVMInputPosition* position, IVMDisplayObject* object) override;
    bool on_widget_drag(IVMInputPosition* position, IVMDisplayObject* object) override;

    regen_status regenerate_placement() override;
    void erase() override;
    void detach() override;
    void attach(ENTITY* follow, int flag) override;
    bool set_DoubleParameter(ParameterId id, double value, double& taken, int flag) override;
    bool set_IntegerParameter(ParameterId id, int value, int& taken, int flag) override;
    bool set_BooleanParameter(ParameterId id, bool value, bool& taken, int flag) override;
    double get_DoubleParameter(ParameterId id) const override;
    int get_IntegerParameter(ParameterId id) const override;
    bool get_BooleanParameter(ParameterId id) const override;

    // Whether the dimensions of vertex start lead, through their chain of
    // relative references, to vertex target (start itself included).
    bool refers_to(int start, int target) const;

private:
    // Not saved.
    bool display_made_ = false;
    int locked_ = locked_none;
    double requested_x_ = 0.0;
    double requested_y_ = 0.0;
    double requested_angle_ = 0.0;
    double requested_length_ = 0.0;
    // Saved.
    sketch_feature* sketch_ = nullptr;
    int vertex_ = 0;
    int reference_vertex_ = -1;
    bool relative_ = false;
    int mode_ = mode_x_y;
    bool selected_ = false;
    double distance_x_ = 0.0;
    double distance_y_ = 0.0;

    static auto own_links()
    {
        return link_table<sketch_vertex_dimensions>(model_link(&sketch_vertex_dimensions::sketch_, nullptr));
    }
    static auto own_fields()
    {
        using D = sketch_vertex_dimensions;
        return model_record<D>(record_link(&D::sketch_), record_int(&D::vertex_), record_int(&D::reference_vertex_),
                               record_flag(&D::relative_), record_int(&D::mode_), record_flag(&D::selected_),
                               record_real(&D::distance_x_), record_real(&D::distance_y_));
    }
};

bool is_sketch_vertex_dimensions(const ENTITY* e);
