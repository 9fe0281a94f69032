// The program's own Tcl commands, on a bare interpreter: no display needed.
#include <gtest/gtest.h>
#include <tcl.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "ui/tk.hpp"

namespace zarnu {

namespace {

struct NotAStandardException {};

TEST(TkBinding, WhateverACommandThrowsIsATclErrorThatScriptsCanCatch) {
  struct Case {
    const char* what;
    std::function<void()> fail;
    std::string message;
  };
  const Case cases[] = {
      {"a standard exception", [] { throw std::runtime_error("Port weg: äöü 🔧"); },
       "Port weg: äöü 🔧"},
      {"an int", [] { throw 42; }, "werfen: unbekannter Fehler"},
      {"a class of its own", [] { throw NotAStandardException{}; }, "werfen: unbekannter Fehler"},
  };
  Tcl_FindExecutable(nullptr);
  for (const Case& c : cases) {
    Tcl_Interp* raw = Tcl_CreateInterp();
    {
      tk::Interp interp(raw);
      interp.create_command("werfen", [&](const tk::CommandWords&) { c.fail(); });
      EXPECT_EQ(interp.call({"catch", "werfen", "message"}), "1") << c.what;
      EXPECT_EQ(interp.get_var("message"), c.message) << c.what;
      try {
        interp.call({"werfen"});
        ADD_FAILURE() << c.what << ": no error";
      } catch (const tk::Error& error) {
        EXPECT_EQ(error.what(), c.message) << c.what;
      }
    }
    Tcl_DeleteInterp(raw);
  }
}

}  // namespace

}  // namespace zarnu
