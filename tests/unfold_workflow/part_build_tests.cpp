// The part built from an unfold result.

#include <gtest/gtest.h>
