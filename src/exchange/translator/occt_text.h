#pragma once

#include <string>

class Standard_Failure;
class TDF_Label;

// Texts out of OpenCASCADE objects, in UTF-8.
std::string failure_text(const Standard_Failure& failure);
// The name attribute of a label; "" when it has none or the label is null.
std::string label_name(const TDF_Label& label);
