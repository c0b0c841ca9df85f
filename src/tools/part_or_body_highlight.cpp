/*
 * Puts the part, or failing that the body, into a one-entry list and has the shell switch its
 * highlight; an empty list never reaches the shell.
 */
#include "tools/part_or_body_highlight.h"

#include "model/neighbours/shell_neighbour.h"
#include "model/part/smpart.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/topology/body.h"

void highlight_part_or_body(smpart* part, BODY* body, bool on)
{
    ENTITY_LIST shown;
    if (part != nullptr)
        shown.add(part);
    else if (body != nullptr)
        shown.add(body);
    if (shown.count() > 0)
        shell_neighbour().highlight_entities(shown, on);
}
