// The demo's four step pictures. Their sizes differ from the 100 x 100 they are shown at, so the
// demo exercises the resampling; the second is not square.
#pragma once

#include "demo/step_pictures/canvas.hpp"

namespace zarnu {

Canvas watch_switched_on();  // 1: a lit watch face with a power sign
Canvas cable_plugged_in();   // 2: the watch on its USB cable
Canvas button_held();        // 3: a dark face and a finger's arrow at the side button
Canvas update_mode();        // 4: circling arrows around the watch on its cable

// The program's icon (desktop, window, Windows' .exe): the lit watch on a tile, the new firmware
// going in; size x size pixels.
Canvas program_icon(int size);

}  // namespace zarnu
