#pragma once

// Makes sure the feature classes are registered for restore: they register
// themselves from static objects, and asking for their identifiers keeps a
// static link from leaving their files out. Call it where the model's own
// classes are registered.
void register_feature_classes();
