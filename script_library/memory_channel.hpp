// A Tcl channel that reads bytes held in memory.
#pragma once

#include <tcl.h>

#include <string_view>

namespace zarnu {

// A new readable channel over bytes, which must outlive it; seekable, never writable.
Tcl_Channel open_memory_channel(std::string_view bytes);

}  // namespace zarnu
