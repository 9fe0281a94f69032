#include "ui/tk.hpp"

#include "text/text.hpp"

namespace zarnu::tk {
namespace {

// Holds a reference on each word for the duration of a call.
class ObjWords {
 public:
  ObjWords() = default;
  ObjWords(const ObjWords&) = delete;
  ObjWords& operator=(const ObjWords&) = delete;
  ~ObjWords() {
    for (Tcl_Obj* obj : objs_) Tcl_DecrRefCount(obj);
  }
  void add(Tcl_Obj* obj) {
    Tcl_IncrRefCount(obj);
    objs_.push_back(obj);
  }
  int size() const { return static_cast<int>(objs_.size()); }
  Tcl_Obj* const* data() const { return objs_.data(); }

 private:
  std::vector<Tcl_Obj*> objs_;
};

}  // namespace

Tcl_Obj* new_string(Tcl_Encoding utf8, std::string_view text) {
  std::string repaired;
  if (!text::is_valid_utf8(text)) {
    repaired = text::to_valid_utf8(text);
    text = repaired;
  }
  Tcl_DString ds;
  Tcl_ExternalToUtfDString(utf8, text.data(), static_cast<int>(text.size()), &ds);
  Tcl_Obj* obj = Tcl_NewStringObj(Tcl_DStringValue(&ds), Tcl_DStringLength(&ds));
  Tcl_DStringFree(&ds);
  return obj;
}

std::string from_tcl(Tcl_Encoding utf8, Tcl_Obj* obj) {
  int length = 0;
  const char* internal = Tcl_GetStringFromObj(obj, &length);
  Tcl_DString ds;
  Tcl_UtfToExternalDString(utf8, internal, length, &ds);
  std::string out(Tcl_DStringValue(&ds), static_cast<std::size_t>(Tcl_DStringLength(&ds)));
  Tcl_DStringFree(&ds);
  return out;
}

Interp::Interp(Tcl_Interp* interp) : interp_(interp), utf8_(Tcl_GetEncoding(interp, "utf-8")) {
  if (utf8_ == nullptr) throw Error("Tcl has no utf-8 encoding");
}

std::string Interp::call(std::initializer_list<std::string_view> words) {
  ObjWords objs;
  for (std::string_view word : words) objs.add(new_string(utf8_, word));
  return call_objv(objs.size(), objs.data());
}

std::string Interp::call(const std::vector<std::string>& words) {
  ObjWords objs;
  for (const std::string& word : words) objs.add(new_string(utf8_, word));
  return call_objv(objs.size(), objs.data());
}

std::string Interp::call_with_utf8_bytes(std::initializer_list<std::string_view> words,
                                         std::string_view last) {
  ObjWords objs;
  for (std::string_view word : words) objs.add(new_string(utf8_, word));
  const std::string repaired = text::to_valid_utf8(last);
  objs.add(Tcl_NewStringObj(repaired.data(), static_cast<int>(repaired.size())));
  return call_objv(objs.size(), objs.data());
}

std::string Interp::call_objv(int count, Tcl_Obj* const* objv) {
  const int code = Tcl_EvalObjv(interp_, count, objv, TCL_EVAL_GLOBAL);
  std::string result = from_tcl(utf8_, Tcl_GetObjResult(interp_));
  if (code != TCL_OK) throw Error(result);
  return result;
}

void Interp::set_var(const char* name, std::string_view value) {
  ObjWords objs;
  objs.add(new_string(utf8_, value));
  if (Tcl_SetVar2Ex(interp_, name, nullptr, objs.data()[0], TCL_GLOBAL_ONLY | TCL_LEAVE_ERR_MSG) ==
      nullptr) {
    throw Error(Tcl_GetStringResult(interp_));
  }
}

void Interp::set_var(const char* name, double value) {
  if (Tcl_SetVar2Ex(interp_, name, nullptr, Tcl_NewDoubleObj(value),
                    TCL_GLOBAL_ONLY | TCL_LEAVE_ERR_MSG) == nullptr) {
    throw Error(Tcl_GetStringResult(interp_));
  }
}

std::string Interp::get_var(const char* name) {
  Tcl_Obj* value = Tcl_GetVar2Ex(interp_, name, nullptr, TCL_GLOBAL_ONLY | TCL_LEAVE_ERR_MSG);
  if (value == nullptr) throw Error(Tcl_GetStringResult(interp_));
  return from_tcl(utf8_, value);
}

struct CommandContext {
  CommandFn fn;
  Tcl_Encoding utf8;
};

namespace {

// Tcl calls this from C frames that no exception may cross: each one becomes a Tcl error.
int run_command(ClientData data, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
  auto* context = static_cast<CommandContext*>(data);
  try {
    CommandWords words;
    words.reserve(static_cast<std::size_t>(objc));
    for (int i = 0; i < objc; ++i) words.push_back(from_tcl(context->utf8, objv[i]));
    context->fn(words);
    return TCL_OK;
  } catch (const std::exception& e) {
    Tcl_SetObjResult(interp, new_string(context->utf8, e.what()));
  } catch (...) {
    Tcl_SetObjResult(interp, Tcl_ObjPrintf("%s: unbekannter Fehler", Tcl_GetString(objv[0])));
  }
  return TCL_ERROR;
}

}  // namespace

Interp::~Interp() { Tcl_FreeEncoding(utf8_); }

void Interp::create_command(const char* name, CommandFn fn) {
  // The context lives as long as this binding; Tcl only borrows it.
  commands_.push_back(std::make_unique<CommandContext>(CommandContext{std::move(fn), utf8_}));
  Tcl_CreateObjCommand(interp_, name, run_command, commands_.back().get(), nullptr);
}

}  // namespace zarnu::tk
