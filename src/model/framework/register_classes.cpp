/*
 * Touches the type information of the three framework classes; the results are discarded because
 * only the references matter.
 */
#include "model/framework/register_classes.h"

#include "model/framework/attrib_qvl.h"
#include "model/framework/entity_qvl.h"
#include "model/framework/kvp.h"

void register_model_framework_classes()
{
    (void)kvp::type_info();
    (void)entity_qvl::type_info();
    (void)attrib_qvl::type_info();
}
