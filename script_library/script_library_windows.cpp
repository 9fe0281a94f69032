#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "script_library/memory_filesystem.hpp"
#include "script_library/script_library.hpp"

namespace zarnu {

namespace {

// How the build stores the library (cmake/windows.cmake): resources of the type TCLLIB; "INDEX"
// lists the files' paths, one a line, and the file on line n is the resource numbered n.
constexpr const wchar_t* kType = L"TCLLIB";

std::optional<std::string_view> resource(const wchar_t* name) {
  HRSRC found = FindResourceW(nullptr, name, kType);
  HGLOBAL loaded = found != nullptr ? LoadResource(nullptr, found) : nullptr;
  const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
  if (bytes == nullptr) return std::nullopt;
  return std::string_view(static_cast<const char*>(bytes), SizeofResource(nullptr, found));
}

std::optional<std::vector<MemoryFile>> library_files() {
  std::optional<std::string_view> index = resource(L"INDEX");
  if (!index) return std::nullopt;
  std::vector<MemoryFile> files;
  for (WORD number = 1; !index->empty(); ++number) {
    const std::size_t end = std::min(index->find('\n'), index->size());
    const std::optional<std::string_view> bytes = resource(MAKEINTRESOURCEW(number));
    if (!bytes) return std::nullopt;
    files.push_back({std::string(index->substr(0, end)), *bytes});
    index->remove_prefix(std::min(end + 1, index->size()));
  }
  return files;
}

// The system encoding follows the ANSI code page, as Tcl's own start would set it had it found
// its encoding files.
void use_system_encoding(const std::string& encoding_dir) {
  Tcl_Obj* dirs = Tcl_NewListObj(0, nullptr);
  Tcl_ListObjAppendElement(nullptr, dirs, Tcl_NewStringObj(encoding_dir.c_str(), -1));
  Tcl_SetEncodingSearchPath(dirs);
  Tcl_DString name;
  Tcl_SetSystemEncoding(nullptr, Tcl_GetEncodingNameFromEnvironment(&name));
  Tcl_DStringFree(&name);
}

// Tcl_Init runs this instead of its search for init.tcl: the library inside the program, and
// packages and modules from there only, never from folders near the program or named outside.
constexpr const char* kInit = R"tcl(
proc tclInit {} {
  rename tclInit {}
  uplevel #0 [list source [file join $::tcl_library init.tcl]]
  set ::auto_path [list $::tcl_library [file dirname $::tcl_library]]
  uplevel #0 [list source [file join $::tcl_library tm.tcl]]
  ::tcl::tm::path remove {*}[::tcl::tm::path list]
  ::tcl::tm::roots [list [file dirname $::tcl_library]]
}
)tcl";

}  // namespace

bool prepare_script_library(Tcl_Interp* interp) {
  const std::optional<std::vector<MemoryFile>> files = library_files();
  if (!files) {
    Tcl_SetObjResult(interp,
                     Tcl_NewStringObj("Die Tcl-Bibliothek im Programm ist unvollständig.", -1));
    return false;
  }
  // Below the program file itself, where nothing on disk can be.
  const std::string root = std::string(Tcl_GetNameOfExecutable()) + "/lib";
  if (!mount_in_memory(interp, root, *files)) return false;
  const std::string tcl_library = root + "/tcl8.6";
  const std::string tk_library = root + "/tk8.6";
  Tcl_SetVar2(interp, "tcl_library", nullptr, tcl_library.c_str(), TCL_GLOBAL_ONLY);
  Tcl_SetVar2(interp, "tk_library", nullptr, tk_library.c_str(), TCL_GLOBAL_ONLY);
  use_system_encoding(tcl_library + "/encoding");
  return Tcl_Eval(interp, kInit) == TCL_OK;
}

}  // namespace zarnu
