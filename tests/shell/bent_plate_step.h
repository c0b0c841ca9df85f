#pragma once
// The bent plate of the unfold fixtures as a user's imported part arrives: a
// STEP file written by the translator the test was built with. The plate's
// description (its skin probes among it) is handed back; its body, written,
// is gone.

#include <gtest/gtest.h>

#include <filesystem>

#include "exchange/export/sat_export.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/ops/body_ops.h"
#include "sheet_metal_parts.h"

namespace shell_test {

inline ::testing::AssertionResult write_bent_plate_step(const std::filesystem::path& step,
                                                        const std::filesystem::path& translator, SheetPart& plate)
{
    plate = make_sheet_part(bent_plate_shape());
    if (plate.body == nullptr)
        return ::testing::AssertionFailure() << "the bent plate could not be made";
    ENTITY_LIST list;
    list.add(plate.body);
    exchange::TranslatorExport how;
    how.program = translator;
    const outcome written = exchange::api_qvl_export_with_translator(list, step, how);
    api_delent(plate.body);
    plate.body = nullptr;
    if (!written.ok())
        return ::testing::AssertionFailure() << "the STEP file was not written: " << written.message();
    return ::testing::AssertionSuccess();
}

}  // namespace shell_test
