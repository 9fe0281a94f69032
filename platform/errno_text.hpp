// The German text of an errno value, for the reasons the user reads in a box. Every errno that
// reaches a user's text goes through it.
#pragma once

#include <string>

namespace zarnu {

// The text of error_texts.hpp for the failures a user meets; else "Systemfehler" with the
// number and the value's symbolic name, never a sentence in another language.
std::string german_errno_text(int error);

}  // namespace zarnu
