#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/command_line.hpp"
#include "platform/system_platform.hpp"
#include "platform/tool_run_policy.hpp"
#include "platform/unique_handle.hpp"
#include "platform/win32_text.hpp"

namespace zarnu {

namespace {

using SteadyClock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr DWORD kChunkSize = 64 * 1024;
// The exit code of a tool that we stopped.
constexpr UINT kStoppedExitCode = 1;

struct OutputPipe {
  UniqueHandle read_end;   // ours, for overlapped reads
  UniqueHandle write_end;  // the tool's standard output and error, inheritable
};

// Anonymous pipes cannot be read with a timeout, so the pipe is a named one of a single instance
// that only we connect to; its default security lets no other user write into it.
OutputPipe make_output_pipe() {
  static std::atomic<unsigned> counter{0};
  const std::wstring name = L"\\\\.\\pipe\\zarnu-updater-" +
                            std::to_wstring(::GetCurrentProcessId()) + L"-" +
                            std::to_wstring(counter++) + L"-" + std::to_wstring(::GetTickCount64());
  OutputPipe pipe;
  pipe.read_end.reset(::CreateNamedPipeW(
      name.c_str(), PIPE_ACCESS_INBOUND | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
      PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, kChunkSize,
      kChunkSize, 0, nullptr));
  if (!pipe.read_end.valid()) throw_last_error("Pipe lässt sich nicht anlegen");
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  pipe.write_end.reset(::CreateFileW(name.c_str(), GENERIC_WRITE, 0, &inheritable, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!pipe.write_end.valid()) throw_last_error("Pipe lässt sich nicht anlegen");
  return pipe;
}

// Holds the tool and everything it starts; stopping the job stops them all. Closing the job kills
// nothing, on purpose: a flash goes on when the window is closed and the program ends.
UniqueHandle make_job() {
  UniqueHandle job(::CreateJobObjectW(nullptr, nullptr));
  if (!job.valid()) throw_last_error("Prozessgruppe lässt sich nicht anlegen");
  return job;
}

// The attribute list that lets the tool inherit the pipe's write end and the handles it is given,
// and no other handle, whatever other threads have left inheritable.
class InheritOnly {
 public:
  explicit InheritOnly(std::vector<HANDLE> handles) : handles_(std::move(handles)) {
    SIZE_T size = 0;
    ::InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    storage_.resize(size / sizeof(std::uint64_t) + 1);
    list_ = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage_.data());
    if (!::InitializeProcThreadAttributeList(list_, 1, 0, &size)) {
      throw_last_error("Prozessattribute lassen sich nicht anlegen");
    }
    if (!::UpdateProcThreadAttribute(list_, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handles_.data(),
                                     handles_.size() * sizeof(HANDLE), nullptr, nullptr)) {
      ::DeleteProcThreadAttributeList(list_);
      throw_last_error("Prozessattribute lassen sich nicht anlegen");
    }
  }
  ~InheritOnly() { ::DeleteProcThreadAttributeList(list_); }
  InheritOnly(const InheritOnly&) = delete;
  InheritOnly& operator=(const InheritOnly&) = delete;
  LPPROC_THREAD_ATTRIBUTE_LIST get() const { return list_; }

 private:
  std::vector<HANDLE> handles_;         // the list points into it
  std::vector<std::uint64_t> storage_;  // the list, aligned as the system expects
  LPPROC_THREAD_ATTRIBUTE_LIST list_ = nullptr;
};

// The pipe's write end and the handles of inherited, made inheritable; only the listed ones are.
std::vector<HANDLE> handles_to_inherit(HANDLE output, const std::vector<InheritedFile>& inherited) {
  std::vector<HANDLE> handles{output};
  for (const InheritedFile& file : inherited) {
    const HANDLE handle = ::LongToHandle(file.fd);
    if (!::SetHandleInformation(handle, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT)) {
      throw_last_error("Datei für das Programm lässt sich nicht bereitstellen");
    }
    handles.push_back(handle);
  }
  return handles;
}

// Started suspended and put into the job before it runs, so nothing it starts escapes the job.
UniqueHandle start_in_job(const std::vector<std::string>& argv, HANDLE output,
                          const std::vector<InheritedFile>& inherited, HANDLE job) {
  std::wstring application = to_utf16(argv[0]);
  std::wstring command_line = to_utf16(windows_command_line(argv));
  const InheritOnly inherit(handles_to_inherit(output, inherited));
  STARTUPINFOEXW startup{};
  startup.StartupInfo.cb = sizeof(startup);
  startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
  startup.StartupInfo.hStdOutput = output;
  startup.StartupInfo.hStdError = output;
  startup.lpAttributeList = inherit.get();
  PROCESS_INFORMATION started{};
  if (!::CreateProcessW(application.c_str(), command_line.data(), nullptr, nullptr, TRUE,
                        CREATE_NO_WINDOW | CREATE_SUSPENDED | EXTENDED_STARTUPINFO_PRESENT, nullptr,
                        nullptr, &startup.StartupInfo, &started)) {
    throw_last_error(argv[0] + " lässt sich nicht starten");
  }
  UniqueHandle process(started.hProcess);
  const UniqueHandle thread(started.hThread);
  if (!::AssignProcessToJobObject(job, process.get())) {
    const DWORD error = ::GetLastError();
    ::TerminateProcess(process.get(), kStoppedExitCode);
    ::SetLastError(error);
    throw_last_error(argv[0] + " lässt sich nicht starten");
  }
  ::ResumeThread(thread.get());
  return process;
}

// One overlapped read at a time from the pipe; a read still pending when it goes is cancelled and
// waited for, since the system writes into its buffer until then.
class PipeReader {
 public:
  explicit PipeReader(HANDLE pipe)
      : pipe_(pipe), event_(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    if (!event_.valid()) throw_last_error("Ausgabe des Programms lässt sich nicht lesen");
    buffer_.resize(kChunkSize);
  }
  ~PipeReader() {
    if (!pending_) return;
    ::CancelIoEx(pipe_, &overlapped_);
    DWORD ignored = 0;
    ::GetOverlappedResult(pipe_, &overlapped_, &ignored, TRUE);
  }
  PipeReader(const PipeReader&) = delete;
  PipeReader& operator=(const PipeReader&) = delete;

  HANDLE event() const { return event_.get(); }

  // Starts a read unless one is under way; false once the output has ended.
  bool start() {
    if (pending_) return true;
    overlapped_ = OVERLAPPED{};
    overlapped_.hEvent = event_.get();
    if (!::ReadFile(pipe_, buffer_.data(), kChunkSize, nullptr, &overlapped_) &&
        ::GetLastError() != ERROR_IO_PENDING) {
      if (::GetLastError() == ERROR_BROKEN_PIPE) return false;
      throw_last_error("Ausgabe des Programms lässt sich nicht lesen");
    }
    pending_ = true;
    return true;
  }

  // The bytes of the read that event() signalled; none once the output has ended.
  std::optional<std::string_view> finish() {
    DWORD got = 0;
    pending_ = false;
    if (!::GetOverlappedResult(pipe_, &overlapped_, &got, FALSE)) {
      if (::GetLastError() == ERROR_BROKEN_PIPE) return std::nullopt;
      throw_last_error("Ausgabe des Programms lässt sich nicht lesen");
    }
    return std::string_view(buffer_.data(), got);
  }

 private:
  HANDLE pipe_;
  UniqueHandle event_;
  OVERLAPPED overlapped_{};
  std::string buffer_;
  bool pending_ = false;
};

void stop(HANDLE job) { ::TerminateJobObject(job, kStoppedExitCode); }

DWORD wait_milliseconds(SteadyClock::time_point deadline) {
  const auto left = std::chrono::ceil<milliseconds>(deadline - SteadyClock::now());
  return static_cast<DWORD>(std::clamp<long long>(left.count(), 0, INFINITE - 1));
}

// Hands the output on, and tells the deadlines what happened, until they say how the run ends.
ToolRunEnd follow_output(PipeReader& reader, HANDLE process, const ToolLimits& limits,
                         const std::function<void(std::string_view chunk)>& on_output) {
  ToolRunDeadlines deadlines(limits, SteadyClock::now());
  bool reading = true;
  for (;;) {
    if (const std::optional<ToolRunEnd> end = deadlines.end_at(SteadyClock::now())) return *end;
    if (reading && !reader.start()) {
      reading = false;
      deadlines.output_closed();
      continue;
    }
    std::vector<HANDLE> handles;
    if (reading) handles.push_back(reader.event());
    if (!deadlines.tool_has_exited()) handles.push_back(process);
    const DWORD woken = ::WaitForMultipleObjects(static_cast<DWORD>(handles.size()), handles.data(),
                                                 FALSE, wait_milliseconds(deadlines.next_look()));
    if (woken == WAIT_TIMEOUT) continue;
    if (woken >= WAIT_OBJECT_0 + handles.size()) {
      throw_last_error("Auf das Programm lässt sich nicht warten");
    }
    if (handles[woken - WAIT_OBJECT_0] == process) {
      deadlines.tool_exited(SteadyClock::now());
    } else if (const std::optional<std::string_view> chunk = reader.finish()) {
      on_output(chunk->substr(0, deadlines.take_output(chunk->size(), SteadyClock::now())));
    } else {
      reading = false;
      deadlines.output_closed();
    }
  }
}

int exit_code(HANDLE process, const std::string& tool) {
  if (::WaitForSingleObject(process, INFINITE) != WAIT_OBJECT_0) {
    throw_last_error("Auf das Ende von " + tool + " lässt sich nicht warten");
  }
  DWORD code = 0;
  if (!::GetExitCodeProcess(process, &code)) {
    throw_last_error("Der Exit-Code von " + tool + " lässt sich nicht lesen");
  }
  return static_cast<int>(code);
}

}  // namespace

// Windows has no such signal: a write to a pipe without a reader fails with an error.
void ignore_broken_pipes() {}

int SystemToolRunner::run(const std::vector<std::string>& argv,
                          const std::function<void(std::string_view chunk)>& on_output,
                          const ToolLimits& limits) {
  if (argv.empty()) throw std::runtime_error("Kein Programm zum Starten angegeben");
  OutputPipe pipe = make_output_pipe();
  const UniqueHandle job = make_job();
  const UniqueHandle process =
      start_in_job(argv, pipe.write_end.get(), limits.inherited, job.get());
  pipe.write_end.reset();
  ToolRunEnd end = ToolRunEnd::output_ended;
  try {
    PipeReader reader(pipe.read_end.get());
    end = follow_output(reader, process.get(), limits, on_output);
  } catch (...) {
    stop(job.get());
    throw;
  }
  // Whatever holds the pipe still, or is left of the tool, is stopped.
  stop(job.get());
  if (end == ToolRunEnd::too_slow)
    throw ToolTooSlowError(too_slow_text(argv[0], *limits.time_limit));
  if (end == ToolRunEnd::silent) throw ToolSilentError(silence_text(argv[0], limits.silence_limit));
  const int status = exit_code(process.get(), argv[0]);
  return status;
}

}  // namespace zarnu
