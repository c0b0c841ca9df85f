/*
 * Turns OpenCASCADE failures and label names into plain strings.
 */
#include "exchange/translator/occt_text.h"

#include <Standard_Failure.hxx>
#include <TCollection_AsciiString.hxx>
#include <TDF_Label.hxx>
#include <TDataStd_Name.hxx>

std::string failure_text(const Standard_Failure& failure)
{
    const char* message = failure.GetMessageString();
    std::string text = failure.DynamicType()->Name();
    // Without a message the type name stands alone, with no trailing colon.
    if (message != nullptr && *message != '\0')
        text += std::string(": ") + message;
    return text;
}

std::string label_name(const TDF_Label& label)
{
    Handle(TDataStd_Name) name;
    if (label.IsNull() || !label.FindAttribute(TDataStd_Name::GetID(), name))
        return {};
    // The one-argument conversion gives UTF-8, and the returned string outlives the temporary.
    return TCollection_AsciiString(name->Get()).ToCString();
}
