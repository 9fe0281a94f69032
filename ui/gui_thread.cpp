#include "ui/gui_thread.hpp"

#include <tk.h>

#include <condition_variable>
#include <exception>
#include <mutex>

namespace zarnu {

namespace {

// Lives on the waiting thread's stack until the GUI thread reports it done.
struct Pending {
  const std::function<void()>* request;
  std::exception_ptr failure;
  bool done = false;
  std::mutex mutex;
  std::condition_variable finished;
};

struct RequestEvent {
  Tcl_Event header;  // must come first: Tcl sees only this part
  Pending* pending;
  bool needs_window;
};

// Once the main window has gone the program is ending (main calls end_program): the waiter is
// left blocked rather than sent on with failures from a window that is half torn down.
bool window_gone(const RequestEvent* event) {
  return event->needs_window && Tk_GetNumMainWindows() == 0;
}

int run_request(Tcl_Event* event, int /*flags*/) {
  const auto* request_event = reinterpret_cast<RequestEvent*>(event);
  Pending* pending = request_event->pending;
  if (window_gone(request_event)) return 1;
  try {
    (*pending->request)();
  } catch (...) {
    pending->failure = std::current_exception();
  }
  if (window_gone(request_event)) return 1;
  // Notify under the lock: once the waiter sees done it may destroy pending.
  std::lock_guard lock(pending->mutex);
  pending->done = true;
  pending->finished.notify_one();
  return 1;  // handled: Tcl frees the event
}

}  // namespace

GuiThread::GuiThread()
    : gui_thread_(Tcl_GetCurrentThread()), has_window_(Tk_GetNumMainWindows() > 0) {}

bool GuiThread::is_current() const { return Tcl_GetCurrentThread() == gui_thread_; }

void GuiThread::run(const std::function<void()>& request) {
  if (is_current()) {
    request();
    return;
  }
  Pending pending;
  pending.request = &request;
  auto* event = reinterpret_cast<RequestEvent*>(Tcl_Alloc(sizeof(RequestEvent)));
  event->header.proc = run_request;
  event->header.nextPtr = nullptr;
  event->pending = &pending;
  event->needs_window = has_window_;
  Tcl_ThreadQueueEvent(gui_thread_, &event->header, TCL_QUEUE_TAIL);
  Tcl_ThreadAlert(gui_thread_);
  std::unique_lock lock(pending.mutex);
  pending.finished.wait(lock, [&] { return pending.done; });
  if (pending.failure) std::rethrow_exception(pending.failure);
}

}  // namespace zarnu
