/*
 * Finds the documents folder, describes the system and saves files through the Win32 API. Paths
 * and texts are UTF-8 for the callers and UTF-16 towards Windows, so they are converted on the way
 * in and out. save_user_file() checks the read-only attribute before replace_file() does the
 * writing.
 */
#include <windows.h>
// After windows.h, which the shell's headers build on.
#include <knownfolders.h>
#include <shlobj.h>

#include <stdexcept>
#include <string>

#include "platform/files.hpp"
#include "platform/path_text.hpp"
#include "platform/user_documents.hpp"
#include "platform/win32_text.hpp"

namespace zarnu {

std::optional<std::string> documents_folder() {
  PWSTR folder = nullptr;
  const HRESULT result = ::SHGetKnownFolderPath(FOLDERID_Documents, 0, nullptr, &folder);
  std::optional<std::string> found;
  // The text must be converted before the shell's buffer is freed below; the buffer is freed on
  // failure too.
  if (SUCCEEDED(result)) found = to_utf8(folder);
  ::CoTaskMemFree(folder);
  return found;
}

std::string_view text_line_end() { return "\r\n"; }

// GetVersionEx reports what the program's manifest claims to know; ntdll tells the truth.
std::string system_name() {
  using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOW*);
  // ntdll is loaded in every Windows process, so the handle needs no LoadLibrary and no release.
  const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
  const auto get_version = reinterpret_cast<RtlGetVersionFn>(
      reinterpret_cast<void*>(::GetProcAddress(ntdll, "RtlGetVersion")));
  OSVERSIONINFOW info{};
  // The caller has to fill in the structure's size before the call.
  info.dwOSVersionInfoSize = sizeof(info);
  if (get_version == nullptr || get_version(&info) != 0) return "Windows";
  // The native variant reports the machine's processor even to a 32-bit program running on 64-bit
  // Windows.
  SYSTEM_INFO system{};
  ::GetNativeSystemInfo(&system);
  const bool x64 = system.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_AMD64;
  return "Windows " + std::to_string(info.dwMajorVersion) + "." +
         std::to_string(info.dwMinorVersion) + " (Build " + std::to_string(info.dwBuildNumber) +
         (x64 ? ", 64 Bit)" : ")");
}

std::tm local_time(std::time_t when) {
  std::tm parts{};
  ::localtime_s(&parts, &when);
  return parts;
}

void save_user_file(std::string_view target, std::string_view content) {
  const std::filesystem::path path = path_from_utf8(target);
  // A target that does not exist yields INVALID_FILE_ATTRIBUTES, whose bits would otherwise read
  // as read-only.
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  // Wine moves a file over a read-only one as over any other: refused here alike everywhere.
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0 &&
      (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    throw std::runtime_error("kann " + std::string(target) +
                             " nicht schreiben: " + win32_error_text(ERROR_ACCESS_DENIED));
  }
  replace_file(
      path, [&](const auto& sink) { sink(content); }, false);
}

}  // namespace zarnu
