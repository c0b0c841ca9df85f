/*
 * Shares one read-only copy of a shape among handles; an unfilled handle gives a static null shape
 * instead.
 */
#include "exchange/translator/translated_body.h"

#include <TopoDS_Shape.hxx>

ShapeHandle::ShapeHandle(const TopoDS_Shape& shape) : shape_(std::make_shared<const TopoDS_Shape>(shape)) {}

bool ShapeHandle::is_null() const { return !shape_ || shape_->IsNull(); }

const TopoDS_Shape& ShapeHandle::get() const
{
    static const TopoDS_Shape null_shape;
    return shape_ ? *shape_ : null_shape;
}
