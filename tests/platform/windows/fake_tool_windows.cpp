// A child process for the Windows tool runner's tests. Runs its arguments as a list of actions:
//   out HEX / err HEX   write the bytes (hex pairs) to standard output / standard error
//   line N              write N bytes "x" without a line end
//   flood               write "x" until the output is gone
//   drip MS             write "." every MS milliseconds, a hundred times
//   sleep MS            pause
//   pid                 print the process id and a line end
//   args                print every argument after this one in hex, one per line, and stop
//   handle N            write "x" through the handle numbered N; print "ok" or "none"
//   touch PATH          create PATH
//   spawn ACTION...     start a copy of this program with the rest of the arguments, sharing
//                       standard output and error; print its process id (before it runs) and end
//   detach N            start a copy of this program with the next N words, detached: no console,
//                       a process group of its own, no handle of ours, out of the job if the job
//                       lets it; print its process id and a line end and go on after the N words
//   exit N              end with exit code N (unsigned)
// Writes go straight to the handles, so their order and pieces are exactly as listed.
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

namespace {

void write_all(HANDLE handle, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    DWORD written = 0;
    if (!::WriteFile(handle, bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &written,
                     nullptr)) {
      return;  // a reader that is gone is no reason to stop
    }
    done += written;
  }
}

void out(const std::string& bytes) { write_all(::GetStdHandle(STD_OUTPUT_HANDLE), bytes); }

std::string from_hex(const std::wstring& hex) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  }
  return bytes;
}

std::string utf8_hex(const std::wstring& text) {
  std::string bytes(
      static_cast<std::size_t>(::WideCharToMultiByte(
          CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr)),
      '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(),
                        static_cast<int>(bytes.size()), nullptr, nullptr);
  std::string hex;
  char pair[3];
  for (const unsigned char byte : bytes) {
    std::snprintf(pair, sizeof pair, "%02x", byte);
    hex += pair;
  }
  return hex;
}

// The rest of the arguments, quoted simply: the tests that spawn pass no blanks or quotes.
void spawn(int first, int argc, wchar_t** argv) {
  std::wstring line = L"\"" + std::wstring(argv[0]) + L"\"";
  for (int i = first; i < argc; ++i) line += L" " + std::wstring(argv[i]);
  wchar_t module[MAX_PATH];
  ::GetModuleFileNameW(nullptr, module, MAX_PATH);
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = ::GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION started{};
  if (!::CreateProcessW(module, line.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED, nullptr,
                        nullptr, &startup, &started)) {
    ::ExitProcess(70);
  }
  out(std::to_string(started.dwProcessId) + "\n");
  ::ResumeThread(started.hThread);
  ::CloseHandle(started.hThread);
  ::CloseHandle(started.hProcess);
}

// With CREATE_BREAKAWAY_FROM_JOB first, which a job that does not allow it refuses.
void detach(int first, int count, wchar_t** argv) {
  wchar_t module[MAX_PATH];
  ::GetModuleFileNameW(nullptr, module, MAX_PATH);
  std::wstring line = L"\"" + std::wstring(module) + L"\"";
  for (int i = first; i < first + count; ++i) line += L" " + std::wstring(argv[i]);
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION started{};
  const DWORD detached = DETACHED_PROCESS | CREATE_NEW_PROCESS_GROUP;
  if (!::CreateProcessW(module, line.data(), nullptr, nullptr, FALSE,
                        detached | CREATE_BREAKAWAY_FROM_JOB, nullptr, nullptr, &startup,
                        &started) &&
      !::CreateProcessW(module, line.data(), nullptr, nullptr, FALSE, detached, nullptr, nullptr,
                        &startup, &started)) {
    ::ExitProcess(70);
  }
  out(std::to_string(started.dwProcessId) + "\n");
  ::CloseHandle(started.hThread);
  ::CloseHandle(started.hProcess);
}

void drip(int pause_ms) {
  for (int drop = 0; drop < 100; ++drop) {
    out(".");
    std::this_thread::sleep_for(std::chrono::milliseconds(pause_ms));
  }
}

void try_handle(const std::wstring& number) {
  const HANDLE handle = reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(std::stoull(number)));
  DWORD written = 0;
  out(::WriteFile(handle, "x", 1, &written, nullptr) ? "ok" : "none");
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::wstring action = argv[i];
    if (action == L"pid") {
      out(std::to_string(::GetCurrentProcessId()) + "\n");
      continue;
    }
    if (action == L"args") {
      for (int j = i + 1; j < argc; ++j) out(utf8_hex(argv[j]) + "\n");
      return 0;
    }
    if (action == L"flood") {
      const std::string piece(65536, 'x');
      DWORD written = 0;
      while (
          ::WriteFile(::GetStdHandle(STD_OUTPUT_HANDLE), piece.data(), 65536, &written, nullptr)) {
      }
      continue;
    }
    if (action == L"close") {
      // Every copy of the pipe this process holds: Wine's C runtime keeps duplicates of its own.
      const HANDLE output = ::GetStdHandle(STD_OUTPUT_HANDLE);
      _close(1);
      _close(2);
      ::CloseHandle(output);
      continue;
    }
    if (action == L"spawn") {
      spawn(i + 1, argc, argv);
      return 0;
    }
    if (++i == argc) return 64;
    const std::wstring value = argv[i];
    if (action == L"detach") {
      const int count = std::min(std::stoi(value), argc - i - 1);
      detach(i + 1, count, argv);
      i += count;
      continue;
    }
    if (action == L"out") out(from_hex(value));
    if (action == L"err") write_all(::GetStdHandle(STD_ERROR_HANDLE), from_hex(value));
    if (action == L"line") out(std::string(std::stoul(value), 'x'));
    if (action == L"sleep")
      std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(value)));
    if (action == L"handle") try_handle(value);
    if (action == L"drip") drip(std::stoi(value));
    if (action == L"touch") {
      ::CloseHandle(
          ::CreateFileW(value.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    }
    if (action == L"exit") ::ExitProcess(static_cast<UINT>(std::stoul(value)));
  }
  return 0;
}
