// The instruction panel: the four steps that put the watch into its update mode, each with its
// picture or its number.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace zarnu {

namespace tk {
class Interp;
}

// Builds the labelled frame "instructions" below parent. pictures maps a step number to the Tk
// photo it shows; a step without one shows its number in accent.
void add_instruction_panel(tk::Interp& root, const std::string& parent,
                           const std::map<int, std::optional<std::string>>& pictures,
                           const std::string& accent);

}  // namespace zarnu
