#pragma once
// What the Move object dialog asks of the move tool: end it, or move the
// selected object by a rectangular or a polar offset (angle in degrees).
// The move tool (vm_qvl_transform_tool) implements it; a dialog shown with
// no target asks nobody.

class MoveObjectTarget {
public:
    virtual ~MoveObjectTarget() = default;
    virtual void Exit() = 0;
    virtual void ApplyMove(double dx, double dy) = 0;
    virtual void ApplyPolarMove(double length, double angle_degrees) = 0;
};
