#pragma once

// Makes sure the model's classes (root, view configuration, part, design
// entity, feature, groups, history and events) are registered for restore.
// They register themselves from static objects; calling this from the
// program's start-up keeps the linker from leaving their files out.
void register_model_classes();
