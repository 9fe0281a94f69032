// Files that live in the program's memory, made visible to Tcl as a read-only directory tree.
//
// The Windows program carries Tcl's and Tk's script library this way: Tcl sources, globs and
// opens it like files on disk, but no file outside the program is ever read in its place.
#pragma once

// Before tcl.h: on Windows its Tcl_StatBuf names the C library's stat structure through a macro
// of this header, and stays an incomplete type without it.
#include <sys/stat.h>
#include <tcl.h>

#include <string>
#include <string_view>
#include <vector>

namespace zarnu {

struct MemoryFile {
  std::string path;  // relative to the mount point, with "/" between the parts: "tcl8.6/init.tcl"
  std::string_view bytes;  // must stay valid for the life of the process
};

// Shows files below mount_point, an absolute path that Tcl normalizes: everything below it is
// answered from files alone (a path not among them does not exist), so whatever lies there on
// disk stays unseen. Directories are the paths' leading parts. Holds for the life of the process.
// Returns false, with the reason as the interpreter's result, for a relative mount point.
bool mount_in_memory(Tcl_Interp* interp, const std::string& mount_point,
                     const std::vector<MemoryFile>& files);

}  // namespace zarnu
