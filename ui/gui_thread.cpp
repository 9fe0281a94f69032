#include "ui/gui_thread.hpp"

#include <condition_variable>
#include <exception>
#include <mutex>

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
};

int run_request(Tcl_Event* event, int /*flags*/) {
  Pending* pending = reinterpret_cast<RequestEvent*>(event)->pending;
  try {
    (*pending->request)();
  } catch (...) {
    pending->failure = std::current_exception();
  }
  // Notify under the lock: once the waiter sees done it may destroy pending.
  std::lock_guard lock(pending->mutex);
  pending->done = true;
  pending->finished.notify_one();
  return 1;  // handled: Tcl frees the event
}

}  // namespace

GuiThread::GuiThread() : gui_thread_(Tcl_GetCurrentThread()) {}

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
  Tcl_ThreadQueueEvent(gui_thread_, &event->header, TCL_QUEUE_TAIL);
  Tcl_ThreadAlert(gui_thread_);
  std::unique_lock lock(pending.mutex);
  pending.finished.wait(lock, [&] { return pending.done; });
  if (pending.failure) std::rethrow_exception(pending.failure);
}
