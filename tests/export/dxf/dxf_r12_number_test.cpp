// Coordinates leave the DXF writer exactly as "%.16f" prints them, digit
// for digit, for values where rounding is hardest.

#include "export/dxf/dxf_r12_writer.h"
#include "options/option_values.h"
#include "platform/services/c_locale.h"

#include "dxf_entity_records.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace export_dxf;

TEST(DxfR12Numbers, CoordinatesAreWrittenAsPrintfWritesThem)
{
    ExportDxfSettings s;
    s.set_defaults(options::units_millimeters);
    DxfR12Writer writer(s, options::units_millimeters, 2);
    const double values[] = {0.0,
                             -0.0,
                             0.1,
                             -2.5,
                             1.0 / 3.0,
                             123456789.123456789,
                             0.00000000000000005,  // a tie at the 16th decimal as far as binary allows
                             0.12345678901234565,
                             std::nextafter(1.0, 2.0),
                             1e300,
                             -std::numeric_limits<double>::denorm_min(),
                             5e-17};
    for (double v : values) {
        const auto records =
            dxf_test::entity_records(writer.WriteDxfLine(SPAposition(v, 0, 0), SPAposition(v, 1, 0), 7, "CONTINUOUS", "0"));
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].value(" 10"), services::c_format("%.16f", v)) << v;
    }
}

}  // namespace
