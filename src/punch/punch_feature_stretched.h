#pragma once

#include "punch/punch_feature_base.h"

// The punch kinds given by a length (Size X) and a width (Size Y), turned by
// a rotation in degrees and hung at one of nine insertion points (code =
// 3·row + column, row 0 the side of larger y, column 0 the side of smaller
// x; 4 the centre). It turns its values into the four corners of the shape
// (the extent) and the true centre, and moves the outline's four vertices
// onto the corners at every regeneration; each kind builds its own outline
// from the same corners in the same order.
//
// Record after punch_feature_ver2's: Size X, Size Y, rotation, insertion
// point (a code outside 0..8 reads as the centre).
class punch_feature_stretched : public punch_feature_ver2 {
    KERNEL_ENTITY_DECL(punch_feature_stretched, punch_feature_ver2)
public:
    punch_feature_stretched() = default;
    // Starts with the Designer's last stretched size, rotation and
    // insertion point.
    punch_feature_stretched(smpart* part, std::string name);

    double get_SizeX() const { return size_x_; }
    double get_SizeY() const { return size_y_; }
    double get_RotationDegrees() const { return rotation_; }
    int get_InsertionPoint() const { return insertion_; }

    regen_status regenerate_placement() override;
    // 21 and 22 at least 0.0001, 23 held to 0..360 with 360 as 0; NaN
    // changes nothing. Each accepted value is written to the Designer.
    bool set_DoubleParameter(ParameterId id, double value, double& taken, int flag) override;
    // 24: any integer wrapped into 0..8.
    bool set_IntegerParameter(ParameterId id, int value, int& taken, int flag) override;
    double get_DoubleParameter(ParameterId id) const override;
    int get_IntegerParameter(ParameterId id) const override;
    int get_Extent(SPAposition* positions) const override;
    SPAposition get_Center() const override;
    SPAposition get_PlacedCenter() const override;
    void get_Size(double& x, double& y) const override;
    // Along axes turned by the angle, with absolute values.
    void get_SizeAtAngle(double degrees, double& x, double& y) const override;
    void load_Defaults() override;
    void save_Defaults() const override;
    // The option's length, but no more than 0.8 × min(X/2, Y/2).
    double get_WidgetLength() const override;
    std::string get_ParameterText(int id) const override;
    void copy_Parameters_from(const punch_feature_stretched& other);

protected:
    // The frame a formed stretched kind sets its dimensions up in, for one
    // view type: the eight extent points, the axes, the centre, and the
    // shape's own length and width directions (extent point 0 to 1 and 0
    // to 3). The flat-pattern frame is in sketch coordinates, the model
    // frame in model coordinates.
    struct DimensionFrame {
        int view_type = 2;
        std::array<SPAposition, 8> extent{};
        SPAvector x, y, z;
        SPAposition centre;
        SPAvector dir_x, dir_y;
    };
    std::array<DimensionFrame, 2> dimension_Frames() const;
    // Size X between two extent points set off along -dirY (+dirY when
    // size_x_above), size Y between two set off along -dirX, and the
    // rotation as the angle at the centre from the plane's x axis to dirX,
    // its legs the widget length long, in both view types.
    void place_SizeDimensions(double offset, int size_x_start, int size_x_end, int size_y_start, int size_y_end,
                              bool size_x_above);
    // A kind's own start values, without writing the Designer's.
    void set_StretchedValues(double size_x, double size_y, double rotation, int insertion)
    {
        keep_value(size_x_, size_x);
        keep_value(size_y_, size_y);
        keep_value(rotation_, rotation);
        keep_value(insertion_, insertion);
    }
    // The four extent corners in sketch coordinates.
    std::array<SPAposition, 4> corners() const;
    // The outline vertex positions in the outline's listing order.
    virtual std::array<SPAposition, 4> listed_corners() const { return corners(); }

private:
    double size_x_ = 5.0;
    double size_y_ = 5.0;
    double rotation_ = 0.0;
    int insertion_ = 4;

    void check_Restored(int version);
    static auto own_fields();
};

bool is_punch_feature_stretched(const ENTITY* e);
