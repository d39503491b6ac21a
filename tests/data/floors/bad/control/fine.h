// A control header on the floors below it: allowed.
#pragma once

#include "rotavist/core/base/value.h"
#include "rotavist/core/services/procedure.h"
