#pragma once
// The modes of single tools that menu commands set: one Move/Rotate tool
// with a rotate flag, one pattern tool that is rectangular or circular, and
// the Sketch Plane tool's line mode and current plane. A tool implements the
// interface of its kind beside vm_qvl_tool; the commands find it by cast.

class ENTITY;

class MoveRotateToolModes {
public:
    virtual ~MoveRotateToolModes() = default;
    virtual bool rotates() const = 0;
    virtual void set_rotates(bool rotate) = 0;
};

class PatternToolModes {
public:
    virtual ~PatternToolModes() = default;
    virtual bool is_rectangular() const = 0;
    virtual void set_rectangular(bool rectangular) = 0;
};

class SketchPlaneToolModes {
public:
    virtual ~SketchPlaneToolModes() = default;
    // 1 angular, 2 horizontal, 3 vertical, 4 point to point, 5 perpendicular,
    // 6 project edge, 7 offset, 8 delete.
    virtual int line_mode() const = 0;
    virtual void set_line_mode(int mode) = 0;
    virtual ENTITY* current_plane() const = 0;
    virtual void set_current_plane(ENTITY* plane) = 0;
};

// The Reference Dimension tool's dialog as the N key reaches it.
class ReferenceDimensionToolKeys {
public:
    virtual ~ReferenceDimensionToolKeys() = default;
    // Presses the dialog's "New" button as a click would, when it is shown
    // and not pressed already; false when it is not.
    virtual bool press_new_button() = 0;
};
