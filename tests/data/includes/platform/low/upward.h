// A lower part that reaches a part it does not link.
#pragma once

#include "rotavist/core/base/value.h"
#include "rotavist/platform/high/fine.h"
