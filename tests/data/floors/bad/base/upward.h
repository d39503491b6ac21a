// A base header that reaches up to the control.
#pragma once

#include "rotavist/core/control/rotavist_control.h"
