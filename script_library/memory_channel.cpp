/*
 * Serves a block of bytes to Tcl as a channel, through callbacks that Tcl finds in kMemoryChannel.
 * open_memory_channel() creates a Reader that travels as the channel's ClientData; reading and
 * seeking move its position, and closing deletes it.
 */
#include "script_library/memory_channel.hpp"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <string>

namespace zarnu {

namespace {

// The bytes are borrowed, not owned. position stays between 0 and bytes.size(), which keeps the
// subtraction in read_bytes() from wrapping.
struct Reader {
  std::string_view bytes;
  std::size_t position = 0;
};

int close_reader(ClientData data, Tcl_Interp* /*interp*/) {
  delete static_cast<Reader*>(data);
  return 0;
}

int read_bytes(ClientData data, char* buffer, int wanted, int* /*error*/) {
  auto& reader = *static_cast<Reader*>(data);
  // With 10 bytes and position 8, a request for 4 delivers 2; the next one delivers 0, which Tcl
  // takes as end of file.
  const std::size_t count =
      std::min(static_cast<std::size_t>(wanted), reader.bytes.size() - reader.position);
  std::copy_n(reader.bytes.data() + reader.position, count, buffer);
  reader.position += count;
  return static_cast<int>(count);
}

int refuse_write(ClientData /*data*/, const char* /*buffer*/, int /*count*/, int* error) {
  *error = EACCES;
  return -1;
}

Tcl_WideInt seek_wide(ClientData data, Tcl_WideInt offset, int mode, int* error) {
  auto& reader = *static_cast<Reader*>(data);
  const auto size = static_cast<Tcl_WideInt>(reader.bytes.size());
  const Tcl_WideInt base = mode == SEEK_SET   ? 0
                           : mode == SEEK_CUR ? static_cast<Tcl_WideInt>(reader.position)
                                              : size;
  const Tcl_WideInt target = base + offset;
  // The end itself is a valid target. For 10 bytes, SEEK_END with -3 leads to 7; a refused seek
  // leaves the position unchanged.
  if (target < 0 || target > size) {
    *error = EINVAL;
    return -1;
  }
  reader.position = static_cast<std::size_t>(target);
  return target;
}

int seek(ClientData data, long offset, int mode, int* error) {
  return static_cast<int>(seek_wide(data, offset, mode, error));
}

void watch_nothing(ClientData /*data*/, int /*mask*/) {}

int no_handle(ClientData /*data*/, int /*direction*/, ClientData* /*handle*/) { return TCL_ERROR; }

int any_block_mode(ClientData /*data*/, int /*mode*/) { return 0; }

// Tcl finds the callbacks by their place in the structure, so their order is fixed and unused ones
// need a nullptr.
const Tcl_ChannelType kMemoryChannel = {
    "memory",      TCL_CHANNEL_VERSION_5,
    close_reader,  read_bytes,
    refuse_write,  seek,
    nullptr,       nullptr,
    watch_nothing, no_handle,
    nullptr,       any_block_mode,
    nullptr,       nullptr,
    seek_wide,     nullptr,
    nullptr,
};

}  // namespace

Tcl_Channel open_memory_channel(std::string_view bytes) {
  // Shared by all threads, hence atomic: each channel gets a name of its own.
  static std::atomic<unsigned> counter{0};
  const std::string name = "memory" + std::to_string(counter++);
  return Tcl_CreateChannel(&kMemoryChannel, name.c_str(), new Reader{bytes}, TCL_READABLE);
}

}  // namespace zarnu
