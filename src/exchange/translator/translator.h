#pragma once

#include "exchange/translator/command_line.h"
#include "exchange/translator/exit_codes.h"

class TranslatorLog;

// Runs one conversion as the request asks: STEP or IGES to SAT (import) or
// SAT to STEP or IGES (export). The output file appears only when it is
// complete; every failure leaves a line in the log naming the reason.
ExitCode run_translator(const TranslatorRequest& request, TranslatorLog& log);
