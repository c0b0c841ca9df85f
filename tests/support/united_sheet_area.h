#pragma once
// The area of a part's flat pattern as the exports read it: the part's 2D
// bodies united into one sheet, measured, and the sheet let go. A part
// that gives no sheet fails the test and measures 0.

#include <gtest/gtest.h>

#include "model/part/smpart.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/topology/body.h"

namespace flat_pattern_measure {

inline double united_sheet_area(smpart* part)
{
    BODY* sheet = part->unite_Bodies(false, 0.0);
    double area = 0.0;
    double accuracy = 0.0;
    EXPECT_NE(sheet, nullptr);
    if (sheet != nullptr) {
        EXPECT_TRUE(api_ent_area(sheet, 1e-9, area, accuracy).ok());
        api_delent(sheet);
    }
    return area;
}

}  // namespace flat_pattern_measure
