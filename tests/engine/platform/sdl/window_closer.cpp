/*
 * Finds another process's top-level X11 window and sends it the message by which a window manager
 * asks for a close. CloseWindowOf opens its own display connection, looks every 20 ms until the
 * window shows, the time is up or the process ends, and closes the connection again. It does not
 * wait for the process to obey; that is left to the caller.
 */
#include "tests/engine/platform/sdl/window_closer.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

namespace engine::test {
namespace {

// The top-level window that process `pid` shows on `display`, or 0.
Window WindowOf(Display* display, pid_t pid) {
  // With True the atom is only looked up, not created; if it does not exist yet, no window can
  // carry it.
  const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", True);
  if (pidAtom == None) return 0;
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return 0;
  Window found = 0;
  for (unsigned i = 0; i < count && !found; ++i) {
    Atom type = None;
    int format = 0;
    unsigned long items = 0, left = 0;
    unsigned char* data = nullptr;
    // Xlib hands 32-bit items back as longs, even where a long has 64 bits, hence the cast.
    if (XGetWindowProperty(display, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                           &items, &left, &data) == Success &&
        data && items == 1 && static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid)
      found = children[i];
    if (data) XFree(data);
  }
  if (children) XFree(children);
  return found;
}

// What a window manager sends when the player clicks the window's close button.
void AskToClose(Display* display, Window window) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = window;
  e.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &e);
  XFlush(display);
}

// True once `pid` has ended (left for its parent to collect).
bool Ended(int pid) {
  siginfo_t info{};
  // WNOWAIT leaves the exit status for the parent's own wait. While the child runs, si_pid stays
  // 0; an error, such as a pid that is no child, counts as ended.
  return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 ||
         info.si_pid == pid;
}

}  // namespace

bool CloseWindowOf(int pid, double seconds, std::string& error) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    error = "the display cannot be opened";
    return false;
  }
  Window window = 0;
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!window && std::chrono::steady_clock::now() < end && !Ended(pid)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    window = WindowOf(display, pid);
  }
  if (window) {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // a few frames first
    AskToClose(display, window);
  } else {
    error = "no window of process " + std::to_string(pid) + " appeared";
  }
  XCloseDisplay(display);
  return window != 0;
}

}  // namespace engine::test
