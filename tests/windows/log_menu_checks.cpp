// The log's menu under Wine, in the real program's start-up: the right button opens it over the
// log (the script takes its picture then), as do the menu key and Shift+F10; "Alles kopieren" puts
// the log on the clipboard as Unicode text with Windows line ends, and "Protokoll speichern…" opens
// the system's own dialog, which proposes a dated name in the documents folder; accepted as it
// stands (the script takes its picture first), it saves the header and the log there. A helper
// thread plays the user while the GUI thread sits in the menu's or the dialog's own loop. Prints
// one line per check and ends with status 1 when one fails.
#include <tk.h>
#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <thread>

#include "app/app.hpp"
#include "platform/path_text.hpp"
#include "platform/user_documents.hpp"
#include "platform/win32_text.hpp"
#include "tests/support/tk_session.hpp"
#include "tests/windows/check_lines.hpp"
#include "ui/log_menu.hpp"

namespace zarnu {

namespace {

using namespace std::chrono_literals;
using wine_checks::check;

void say(const char* line) {
  std::printf("%s\n", line);
  std::fflush(stdout);
}

// The first visible top-level window of class (or title) found within limit.
HWND wait_for_window(const wchar_t* window_class, const wchar_t* title,
                     std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    const HWND found = ::FindWindowW(window_class, title);
    if (found != nullptr && ::IsWindowVisible(found)) return found;
    std::this_thread::sleep_for(50ms);
  }
  return nullptr;
}

std::wstring clipboard_text() {
  std::wstring text;
  if (!::OpenClipboard(nullptr)) return text;
  if (const HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* chars = static_cast<const wchar_t*>(::GlobalLock(data))) {
      text = chars;
      ::GlobalUnlock(data);
    }
  }
  ::CloseClipboard();
  return text;
}

std::string with_crlf(const std::string& text) {
  std::string out;
  for (const char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

// The menu opened by event, closed again by the helper thread; the first one stays open for the
// script's picture.
void check_menu_opens(KV510FlasherGUI& app, const char* event, bool picture) {
  std::atomic<bool> seen{false};
  std::thread user([&] {
    const HWND menu = wait_for_window(L"#32768", nullptr, 10s);
    seen = menu != nullptr;
    if (menu == nullptr) return;
    if (picture) {
      say("MENU OPEN");
      std::this_thread::sleep_for(3s);
    }
    ::PostMessageW(menu, WM_KEYDOWN, VK_ESCAPE, 0);
  });
  app.root.call({"focus", "-force", app.log_text()});
  app.root.call({"update"});
  app.root.call({"event", "generate", app.log_text(), event, "-x", "60", "-y", "30"});
  user.join();
  check(seen, std::string(event) + " on the log opens its menu");
}

void check_copy(KV510FlasherGUI& app) {
  app.root.call({log_menu_of(app.log_text()), "invoke", "0"});
  const std::string log = app.root.call({app.log_text(), "get", "1.0", "end-1c"});
  const std::wstring copied = clipboard_text();
  check(copied == to_utf16(with_crlf(log)),
        "the clipboard holds the log as Unicode text: " + to_utf8(copied.substr(0, 120)));
}

void check_save(KV510FlasherGUI& app) {
  const std::filesystem::path documents = path_from_utf8(documents_folder().value_or(""));
  std::atomic<bool> seen{false};
  std::thread user([&] {
    const HWND dialog = wait_for_window(nullptr, L"Protokoll speichern", 20s);
    seen = dialog != nullptr;
    if (dialog == nullptr) return;
    say("DIALOG OPEN");
    std::this_thread::sleep_for(3s);  // the script's picture
    ::PostMessageW(dialog, WM_COMMAND, IDOK, 0);
  });
  app.root.call({log_menu_of(app.log_text()), "invoke", "1"});
  user.join();
  check(seen, "the system's dialog opens, titled \"Protokoll speichern\"");
  const std::string log = app.root.call({app.log_text(), "get", "1.0", "end-1c"});
  const std::regex name(R"(zarnu-updater-\d{4}-\d\d-\d\d-\d{6}\.txt)");
  bool found = false;
  for (const auto& entry : std::filesystem::directory_iterator(documents)) {
    const std::string file = to_utf8(entry.path().filename().native());
    if (!std::regex_match(file, name)) continue;
    found = true;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string saved{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::size_t body = saved.find("\r\n\r\n");
    check(saved.starts_with("Programm: zarnu-updater ") && body != std::string::npos &&
              saved.substr(body + 4) == with_crlf(log),
          "saved " + file + " with the header and the log:\n" + saved.substr(0, body));
  }
  check(found, "the proposed name in the documents folder " + to_utf8(documents.native()));
}

void run_checks(KV510FlasherGUI& app, test_support::RecordingDialogs& dialogs) {
  app.log("🔧 ⚡ ✅ Grüße: [exec rm -rf ~] $env(HOME) {unbalanced \\");
  app.log("Write 100% (256/256 pages)");
  // The log in view, as after the start of an update.
  app.scroll_status_into_view();
  app.root.call({"update"});

  check_menu_opens(app, "<Button-3>", true);
  check_menu_opens(app, "<Key-App>", false);
  check_menu_opens(app, "<Shift-Key-F10>", false);
  check_copy(app);
  check_save(app);
  check(dialogs.shown.empty(), "no error box");
}

}  // namespace

}  // namespace zarnu

int main(int /*argc*/, char** argv) {
  return zarnu::wine_checks::run_window_checks(argv, zarnu::run_checks);
}
