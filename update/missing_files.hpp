// What the start button checks before it begins an update: both files are there.
#pragma once

#include <optional>
#include <string>

namespace zarnu {

// The error box's text for the first of the two files that names no existing file, or none
// where both do. extraction_failure, why start-up could not write the files, follows after an
// empty line: a file that merely seems to be missing would leave the user guessing.
std::optional<std::string> missing_file_text(const std::optional<std::string>& firmware_file,
                                             const std::optional<std::string>& bossac_path,
                                             const std::optional<std::string>& extraction_failure);

}  // namespace zarnu
