#pragma once
// The extended base library: style set, input boxes, text windows, window
// geometry and the data mode.
#include "platform/osnovkax/geometry.h"
#include "platform/osnovkax/input.h"
#include "platform/osnovkax/mode.h"
#include "platform/osnovkax/process.h"
#include "platform/osnovkax/style.h"
#include "platform/osnovkax/textwindow.h"
