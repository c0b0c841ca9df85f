#pragma once
// The erase and properties tools act on a part, or on a loose body when the
// pick belongs to no part; both light what they would act on.

class BODY;
class smpart;

// Lights (or darkens) the part, else the body; nothing when neither is given.
void highlight_part_or_body(smpart* part, BODY* body, bool on);
