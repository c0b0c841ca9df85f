#include "platform/kernel/attribs/standard_attribs.h"

#include "platform/kernel/attribs/attrib_gen_values.h"
#include "platform/kernel/attribs/attrib_st.h"

void ensure_standard_attribs_registered()
{
    // Asking each leaf class for its type pulls its object file, with its
    // restore registration, into the program.
    (void)ATTRIB_RGB::type_info();
    (void)ATTRIB_COL::type_info();
    (void)ATTRIB_GEN_STRING::type_info();
    (void)ATTRIB_GEN_INTEGER::type_info();
    (void)ATTRIB_GEN_REAL::type_info();
}
