// Linked as the updater is, a program loads DLLs only from System32: a DLL planted beside it under
// the name of one it uses late (NETAPI32 and USERENV, for Tcl) is never loaded.
#include <windows.h>
// The network and profile functions need the types of windows.h.
#include <gtest/gtest.h>
#include <lm.h>
#include <userenv.h>

#include <filesystem>
#include <string>

#include "platform/program_directory.hpp"

namespace zarnu {

namespace fs = std::filesystem;

namespace {

fs::path marker_of(const fs::path& dll) { return fs::path(dll.wstring() + L".loaded"); }

// Built into this program's own directory, which no other test uses.
fs::path planted_dll() { return program_directory() / L"planted.dll"; }

// A copy of the planted DLL under name beside the program, not loaded so far.
fs::path plant(const wchar_t* name) {
  const fs::path copy = program_directory() / name;
  fs::remove(copy);  // copy_file of MinGW's library cannot overwrite
  fs::remove(marker_of(copy));
  fs::copy_file(planted_dll(), copy);
  return copy;
}

// Windows would look beside the program first; the program looks in System32 only.
TEST(DllSearch, ADllBesideTheProgramLoadsOnlyByItsPath) {
  const fs::path beside = plant(L"zarnu-beside-only.dll");
  HMODULE by_name = ::LoadLibraryW(L"zarnu-beside-only.dll");
  EXPECT_EQ(by_name, nullptr);
  EXPECT_FALSE(fs::exists(marker_of(beside)));
  if (by_name != nullptr) ::FreeLibrary(by_name);
  HMODULE by_path = ::LoadLibraryW(beside.c_str());
  ASSERT_NE(by_path, nullptr);
  ::FreeLibrary(by_path);
  EXPECT_TRUE(fs::exists(marker_of(beside))) << "the planted DLL leaves its marker when loaded";
  fs::remove(marker_of(beside));
  fs::remove(beside);
}

TEST(DllSearch, DllsPlantedBesideTheProgramAreNotLoadedAtTheirFirstCall) {
  const fs::path dir = program_directory();
  for (const wchar_t* name : {L"USERENV.dll", L"NETAPI32.dll"}) plant(name);
  wchar_t profiles[MAX_PATH];
  DWORD size = MAX_PATH;
  EXPECT_TRUE(::GetProfilesDirectoryW(profiles, &size)) << "the system's USERENV answers";
  ::NetApiBufferFree(nullptr);
  for (const wchar_t* name : {L"USERENV.dll", L"NETAPI32.dll"}) {
    EXPECT_FALSE(fs::exists(marker_of(dir / name))) << fs::path(name).string() << " was loaded";
    fs::remove(marker_of(dir / name));
    fs::remove(dir / name);
  }
}

}  // namespace

}  // namespace zarnu
