#pragma once

// Shared body of the STEP and IGES fuzz targets: the input goes to a file
// (the engine's readers take paths), is read and flattened as kvx_trans
// does, with the program's signal handling, and the file is removed.

#include "exchange/translator/engine_guard.h"
#include "exchange/translator/exchange_reader.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

inline int fuzz_exchange_file(const std::uint8_t* data, std::size_t size, FileKind kind, const char* extension)
{
    static const std::string path = "/tmp/kvx_fuzz_" + std::to_string(getpid()) + extension;
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    guard_engine_signals();
    (void)run_with_engine_guard([&] {
        ExchangeLoad load = load_exchange_document(path, kind);
        if (load.document)
            (void)flatten_to_bodies(*load.document);
    });
    std::remove(path.c_str());
    return 0;
}
