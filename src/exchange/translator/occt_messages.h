#pragma once

// OpenCASCADE's readers and writers print progress and warnings on standard
// output; kvx_trans keeps its output to the log and to its own error lines.
void silence_opencascade_messages();
