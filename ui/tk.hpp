// A thin binding to an embedded Tcl/Tk interpreter.
//
// Every command is called word by word through Tcl_EvalObjv: text from outside (port names, tool
// output, file names) is never parsed as a script. Texts cross the binding as standard UTF-8 and
// are converted to and from Tcl's internal form here, so pictographs outside the BMP survive.
#pragma once

#include <tcl.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zarnu::tk {

struct Error : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The words of a command invoked from Tcl, already converted to UTF-8 (the first is its name).
using CommandWords = std::vector<std::string>;
using CommandFn = std::function<void(const CommandWords&)>;

struct CommandContext;

class Interp {
 public:
  // Does not take ownership; the interpreter must outlive this object.
  explicit Interp(Tcl_Interp* interp);
  ~Interp();
  Interp(const Interp&) = delete;
  Interp& operator=(const Interp&) = delete;

  Tcl_Interp* raw() const { return interp_; }

  // Calls one command, one word per element, and returns its result. Throws tk::Error with
  // Tcl's message when the command fails. Words that are not valid UTF-8 are repaired first.
  std::string call(std::initializer_list<std::string_view> words);
  std::string call(const std::vector<std::string>& words);

  // The same, with one more word handed over as the bytes of standard UTF-8, not in Tcl's internal
  // form: for the one path of Tk that passes a string's bytes on as UTF-8 untouched (UTF8_STRING
  // of the X11 selection), where the internal form's surrogates would reach other programs.
  std::string call_with_utf8_bytes(std::initializer_list<std::string_view> words,
                                   std::string_view last);

  void set_var(const char* name, std::string_view value);
  void set_var(const char* name, double value);
  std::string get_var(const char* name);

  // Registers a command of the program's own; whatever fn throws becomes a Tcl error.
  void create_command(const char* name, CommandFn fn);

 private:
  std::string call_objv(int count, Tcl_Obj* const* objv);

  Tcl_Interp* interp_;
  Tcl_Encoding utf8_;
  std::vector<std::unique_ptr<CommandContext>> commands_;
};

// Conversions between standard UTF-8 and Tcl's internal string form.
Tcl_Obj* new_string(Tcl_Encoding utf8, std::string_view text);
std::string from_tcl(Tcl_Encoding utf8, Tcl_Obj* obj);

}  // namespace zarnu::tk
