#pragma once

// Makes sure the framework's classes are registered for restore. They
// register themselves from static objects; calling this from the program's
// start-up keeps the linker from leaving their files out of the program.
void register_model_framework_classes();
