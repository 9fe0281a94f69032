// Reads a program's version resource back as Explorer's Properties do and prints it as UTF-8
// lines "Field=value": version_probe <program.exe>.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The first call only measures. With -1 as the length, the size includes the closing zero, which
// the string leaves out: "KV" measures 3 and gives a string of 2.
std::string utf8(const wchar_t* text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string out(size > 0 ? size - 1 : 0, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
  return out;
}

void print(const std::string& field, const std::string& value) {
  std::printf("%s=%s\n", field.c_str(), value.c_str());
}

}  // namespace

int main() {
  int argc = 0;
  // The command line is read as UTF-16, so a path with characters outside the ANSI code page still
  // reaches the file functions intact.
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (argv == nullptr || argc != 2) {
    std::fprintf(stderr, "usage: version_probe <program.exe>\n");
    return 2;
  }
  DWORD ignored = 0;
  // A size of 0 means failure, such as a file without a version resource; the check below then
  // reports GetLastError.
  const DWORD size = GetFileVersionInfoSizeW(argv[1], &ignored);
  std::vector<char> info(size);
  if (size == 0 || !GetFileVersionInfoW(argv[1], 0, size, info.data())) {
    std::fprintf(stderr, "no version resource (error %lu)\n", GetLastError());
    return 1;
  }
  void* value = nullptr;
  UINT length = 0;
  // The root block holds the binary version. Without it the "Fixed" line is left out and the
  // reading goes on.
  if (VerQueryValueW(info.data(), L"\\", &value, &length) && length >= sizeof(VS_FIXEDFILEINFO)) {
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
    // Each DWORD packs two 16-bit parts, the high one first: 0x00010002 in the upper DWORD prints
    // as "1.2".
    print("Fixed", std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." +
                       std::to_string(LOWORD(fixed->dwFileVersionMS)) + "." +
                       std::to_string(HIWORD(fixed->dwFileVersionLS)) + "." +
                       std::to_string(LOWORD(fixed->dwFileVersionLS)));
  }
  // The length is in bytes: 4 is one pair of language and code page. Only the first pair is used.
  if (!VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation", &value, &length) || length < 4) {
    std::fprintf(stderr, "no translation\n");
    return 1;
  }
  const auto* translation = static_cast<const WORD*>(value);
  wchar_t block[32];
  // The pair in hexadecimal names the string table: 0x0407 and 0x04B0 give "040704B0".
  swprintf(block, 32, L"%04X%04X", translation[0], translation[1]);
  print("Translation", utf8(block));
  for (const wchar_t* field :
       {L"CompanyName", L"ProductName", L"FileDescription", L"FileVersion", L"ProductVersion",
        L"Comments", L"InternalName", L"OriginalFilename", L"LegalCopyright"}) {
    const std::wstring path = std::wstring(L"\\StringFileInfo\\") + block + L"\\" + field;
    // A field the table lacks prints no line and does not change the exit status, so a missing
    // field differs from an empty one.
    if (VerQueryValueW(info.data(), path.c_str(), &value, &length)) {
      print(utf8(field), utf8(static_cast<const wchar_t*>(value)));
    }
  }
  return 0;
}
