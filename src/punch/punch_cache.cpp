/*
 * Holds one kernel body with its tool and thickness, lends it out only as copies, and deletes it
 * on replacement or destruction.
 */
#include "punch/punch_cache.h"

#include "platform/kernel/math/tolerances.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/topology/body.h"

namespace punch {

punch_cache::punch_cache(punch_tool* tool, BODY* body, double thickness)
    : tool_(tool), body_(body), thickness_(thickness)
{}

punch_cache::~punch_cache()
{
    if (body_ != nullptr)
        api_delent(body_);
}

bool punch_cache::is_Thickness(double thickness) const { return is_equal(thickness_, thickness); }

BODY* punch_cache::copy_Body() const
{
    if (body_ == nullptr)
        return nullptr;
    BODY* copy = nullptr;
    if (!api_copy_body(body_, copy).ok())
        return nullptr;
    return copy;
}

void punch_cache::adopt_Body(BODY* body)
{
    // A null body is ignored, so a failed build leaves the body already held in place.
    if (body == nullptr)
        return;
    if (body_ != nullptr)
        api_delent(body_);
    body_ = body;
}

}  // namespace punch
