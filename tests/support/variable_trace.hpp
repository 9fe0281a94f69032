// Every value written to a global Tcl variable, in order.
#pragma once

#include <tcl.h>

#include <string>
#include <vector>

#include "ui/tk.hpp"

namespace zarnu::test_support {

// Records a variable's history through a Tcl write trace: from construction to destruction each
// write calls record(), which appends the new value to values. The interpreter must outlive this
// object.
class VariableTrace {
 public:
  VariableTrace(tk::Interp& interp, std::string name) : interp_(interp), name_(std::move(name)) {
    Tcl_TraceVar2(interp_.raw(), name_.c_str(), nullptr, TCL_GLOBAL_ONLY | TCL_TRACE_WRITES, record,
                  this);
  }
  ~VariableTrace() {
    // Tcl finds the trace to remove by the same name, flags, function and pointer it was set with.
    Tcl_UntraceVar2(interp_.raw(), name_.c_str(), nullptr, TCL_GLOBAL_ONLY | TCL_TRACE_WRITES,
                    record, this);
  }
  // Tcl holds this object's address, so it must stay where it is.
  VariableTrace(const VariableTrace&) = delete;
  VariableTrace& operator=(const VariableTrace&) = delete;

  std::vector<std::string> values;
  std::vector<double> numbers() const {
    std::vector<double> out;
    // stod throws on a value that does not start with a number.
    for (const std::string& value : values) out.push_back(std::stod(value));
    return out;
  }

 private:
  static char* record(ClientData data, Tcl_Interp*, const char*, const char*, int) {
    auto* self = static_cast<VariableTrace*>(data);
    self->values.push_back(self->interp_.get_var(self->name_.c_str()));
    // Null means success; any other result would make the write fail in Tcl.
    return nullptr;
  }

  tk::Interp& interp_;
  std::string name_;
};

}  // namespace zarnu::test_support
