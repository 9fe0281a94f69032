// The text of the "Fehlende Bibliothek" box: what is missing and what to do, in this system's
// terms.
#pragma once

#include <string_view>

namespace zarnu {

std::string_view missing_image_library_text();

}  // namespace zarnu
