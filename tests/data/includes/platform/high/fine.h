// A part that includes only what it links: allowed.
#pragma once

#include "rotavist/core/base/value.h"
#include "rotavist/platform/low/upward.h"
