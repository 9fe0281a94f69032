// Step pictures: PNG files beside the executable, resampled to 100 x 100 for the instruction
// panel.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace tk {
class Interp;
}

// True when Tk can read PNG data and pixman can resample it.
bool image_facility_usable(tk::Interp& root);
