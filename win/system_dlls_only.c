// Windows looks for a DLL that is not one of its known system DLLs in the program's folder first,
// where anyone who can write there (a Downloads folder) can plant one. From before main on, this
// process loads DLLs only from System32. Linked into the updater and into the bossac.exe it
// carries.
#include <windows.h>

__attribute__((constructor(101))) static void load_dlls_only_from_system32(void) {
  SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
}
