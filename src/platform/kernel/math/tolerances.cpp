#include "platform/kernel/math/tolerances.h"

const double SPAresabs = 1e-6;
const double SPAresnor = 1e-10;
