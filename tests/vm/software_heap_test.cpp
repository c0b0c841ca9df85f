/*
 * Checks that software renderers are told from hardware by their renderer string, with llvmpipe
 * recognised in either letter case and with version text behind it; a failure prints the string.
 */
#include <gtest/gtest.h>

#include "platform/vm/gl/software_heap.h"

TEST(SoftwareRasteriser, KnownByItsRendererString)
{
    const struct {
        const char* renderer;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa DRI Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"Software Rasterizer", true},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
        {"LLVMPIPE", true},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vm_is_software_rasteriser(c.renderer), c.software) << c.renderer;
}
