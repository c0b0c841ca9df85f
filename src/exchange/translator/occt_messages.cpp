/*
 * Takes the stream printers off OpenCASCADE's default messenger, once per process however often it
 * is called.
 */
#include "exchange/translator/occt_messages.h"

#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_PrinterOStream.hxx>

void silence_opencascade_messages()
{
    static const bool done = [] {
        Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_PrinterOStream));
        return true;
    }();
    (void)done;
}
