// The lenient UTF-8 repair: its output is valid UTF-8 that Tcl takes strictly and gives back
// unchanged; text that is valid already (by glibc's decoder) passes untouched.
#include <iconv.h>
#include <tcl.h>

#include <string>
#include <vector>

#include "fuzz/check.hpp"
#include "text/text.hpp"
#include "ui/tk.hpp"

namespace zarnu {

namespace {

// Both are set once by initialize and shared by every run.
Tcl_Encoding utf8;
iconv_t decoder;

bool tcl_accepts_strictly(const std::string& text) {
  // Tcl's internal form can be longer than the input: a NUL, for one, takes two bytes there.
  std::vector<char> internal(text.size() * 2 + 16);
  int read = 0, wrote = 0;
  const int code =
      Tcl_ExternalToUtf(nullptr, utf8, text.data(), static_cast<int>(text.size()),
                        TCL_ENCODING_START | TCL_ENCODING_END | TCL_ENCODING_STOPONERROR, nullptr,
                        internal.data(), static_cast<int>(internal.size()), &read, &wrote, nullptr);
  // The read count is compared too, so that a conversion that stopped early does not pass.
  return code == TCL_OK && read == static_cast<int>(text.size());
}

// Valid UTF-8 without NUL, as glibc's own decoder judges it.
bool glibc_accepts(std::string text) {
  // iconv converts a NUL like any other character, so it has to be ruled out by hand.
  if (text.find('\0') != std::string::npos) return false;
  // The descriptor outlives the run; this puts it back in its initial state, whatever the last
  // input left.
  iconv(decoder, nullptr, nullptr, nullptr, nullptr);
  // A UTF-8 byte yields at most one 4-byte code point, so 3 ASCII bytes fill 12 of 16 bytes.
  // Output space cannot run out, and an error therefore speaks about the input.
  std::vector<char> wide(text.size() * 4 + 4);
  char* in = text.data();
  char* out = wide.data();
  std::size_t in_left = text.size(), out_left = wide.size();
  return iconv(decoder, &in, &in_left, &out, &out_left) != static_cast<std::size_t>(-1);
}

int initialize() {
  // Tcl must be initialized before an encoding is asked for.
  Tcl_FindExecutable(nullptr);
  utf8 = Tcl_GetEncoding(nullptr, "utf-8");
  decoder = iconv_open("UTF-32LE", "UTF-8");
  // iconv_open reports failure as -1, not as null.
  check(utf8 != nullptr && decoder != reinterpret_cast<iconv_t>(-1), "converters available");
  return 0;
}

int test_one_input(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string repaired = text::to_valid_utf8(bytes);
  check(text::is_valid_utf8(repaired), "repaired text counts as valid");
  check(tcl_accepts_strictly(repaired), "Tcl takes the repaired text strictly");
  Tcl_Obj* obj = tk::new_string(utf8, repaired);
  // Our own reference keeps the object alive while it is read back; dropping it afterwards lets
  // Tcl free it.
  Tcl_IncrRefCount(obj);
  check(tk::from_tcl(utf8, obj) == repaired, "the text comes back from Tcl unchanged");
  Tcl_DecrRefCount(obj);
  // This holds both ways: valid bytes must stay the same, and invalid ones must change.
  check(glibc_accepts(bytes) == (repaired == bytes), "exactly valid text passes untouched");
  check(text::is_valid_utf8(bytes) == (repaired == bytes), "validity agrees with the repair");
  return 0;
}

}  // namespace

}  // namespace zarnu

extern "C" int LLVMFuzzerInitialize(int*, char***) { return zarnu::initialize(); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return zarnu::test_one_input(data, size);
}
