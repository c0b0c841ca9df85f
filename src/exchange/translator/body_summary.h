#pragma once

#include "exchange/translator/translated_body.h"

#include <string>

// One log line about a body: its kind, face count, name and colour.
std::string describe_body(const TranslatedBody& body);
