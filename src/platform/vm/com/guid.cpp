/*
 * Writes an id as registry text or as report text, both with fixed-width, zero-padded hex fields.
 */
#include "platform/vm/com/guid.h"

#include <cstdio>

std::string vm_guid_to_string(const vm_guid& g)
{
    // The text takes 38 characters plus the terminating null.
    char text[40];
    std::snprintf(text, sizeof text, "{%08lX-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  static_cast<unsigned long>(g.data1), g.data2, g.data3, g.data4[0], g.data4[1], g.data4[2], g.data4[3],
                  g.data4[4], g.data4[5], g.data4[6], g.data4[7]);
    return text;
}

std::string vm_guid_report_text(const vm_guid& g)
{
    char text[160];
    // The cast matches the l in the format, since uint32_t need not be unsigned long. The result
    // is 81 characters long, well within the buffer.
    std::snprintf(text, sizeof text,
                  "GUID = 0x%08lx, 0x%04x, 0x%04x, 0x%02x, 0x%02x, 0x%02x, 0x%02x, 0x%02x, 0x%02x, 0x%02x, 0x%02x",
                  static_cast<unsigned long>(g.data1), g.data2, g.data3, g.data4[0], g.data4[1], g.data4[2], g.data4[3],
                  g.data4[4], g.data4[5], g.data4[6], g.data4[7]);
    return text;
}
