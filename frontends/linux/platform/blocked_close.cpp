// blocked_close.cpp -- WM_DELETE_WINDOW for a window blocked by a modal dialog.
#include "blocked_close.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMetaObject>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace pebblon {

namespace {

// Waits for the server's reply. The 0 argument has the server create a missing atom, so a result
// of 0 means the request failed.
uint32_t InternAtom(xcb_connection_t* connection, const char* name) {
  const xcb_intern_atom_cookie_t cookie =
      xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
  const uint32_t atom = reply != nullptr ? reply->atom : 0;
  std::free(reply);
  return atom;
}

}  // namespace

TBlockedCloseFilter::TBlockedCloseFilter(QWidget& window, std::function<void()> close)
    : Window(window), Close(std::move(close)) {
  const auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr || x11->connection() == nullptr) return;
  ProtocolsAtom = InternAtom(x11->connection(), "WM_PROTOCOLS");
  DeleteWindowAtom = InternAtom(x11->connection(), "WM_DELETE_WINDOW");
  // With either atom at 0 the filter stays out, so no message is ever compared with a failed
  // lookup.
  if (ProtocolsAtom != 0 && DeleteWindowAtom != 0)
    QCoreApplication::instance()->installNativeEventFilter(this);
}

TBlockedCloseFilter::~TBlockedCloseFilter() {
  // The application may already be gone here; removing a filter that was never installed does
  // nothing.
  if (QCoreApplication::instance() != nullptr)
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool TBlockedCloseFilter::nativeEventFilter(const QByteArray& eventType, void* message,
                                            qintptr*) {
  if (eventType != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  // The top bit marks events sent by another client, as a window manager's are; it is masked off
  // before comparing types.
  if ((event->response_type & 0x7F) != XCB_CLIENT_MESSAGE) return false;
  const auto* client = static_cast<const xcb_client_message_event_t*>(message);
  // WM_PROTOCOLS messages also carry other requests, such as focus and ping; the first data word
  // tells which.
  if (client->format != 32 || client->type != ProtocolsAtom ||
      client->data.data32[0] != DeleteWindowAtom)
    return false;
  // The handle is null until the widget has a native window.
  const QWindow* handle = Window.windowHandle();
  if (handle == nullptr || client->window != static_cast<xcb_window_t>(handle->winId()))
    return false;
  // Not blocked: Qt delivers it to the window itself.
  if (QGuiApplication::modalWindow() == nullptr || QGuiApplication::modalWindow() == handle)
    return false;
  // Window is the call's context, so a queued Close is dropped if Window is destroyed first.
  // Returning true keeps the event from Qt.
  QMetaObject::invokeMethod(&Window, Close, Qt::QueuedConnection);
  return true;
}

}  // namespace pebblon
