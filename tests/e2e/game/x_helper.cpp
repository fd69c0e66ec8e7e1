// x_helper.cpp -- the window manager's part in the end-to-end tests (there is none under Xvfb).
//
//   x_helper close WINDOW          ask WINDOW to close, as a window manager's
//                                  close box or Alt+F4 does (WM_DELETE_WINDOW)
//   x_helper above WINDOW OTHER    exit 0 when WINDOW is stacked above OTHER
//   x_helper maximize WINDOW       maximise WINDOW to the screen, keeping its
//                                  normal geometry to return to
//   x_helper restore WINDOW        back to the geometry kept by maximize
//   x_helper maximized WINDOW      exit 0 when WINDOW's state says maximised
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
  xcb_intern_atom_reply_t* reply =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
  xcb_atom_t atom = XCB_ATOM_NONE;
  if (reply != nullptr) atom = reply->atom;
  std::free(reply);
  return atom;
}

int Close(xcb_connection_t* c, xcb_window_t window) {
  xcb_client_message_event_t event{};
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = window;
  event.type = Atom(c, "WM_PROTOCOLS");
  event.data.data32[0] = Atom(c, "WM_DELETE_WINDOW");
  event.data.data32[1] = XCB_CURRENT_TIME;
  xcb_send_event(c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
  // A window manager keeps talking to its clients; a lone client message to a
  // client of a bare X server sometimes stays unread until its next event.
  // A property change on the window is such an event.
  const char nudge[] = "1";
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, Atom(c, "_PEBBLON_TEST_NUDGE"),
                      XCB_ATOM_STRING, 8, 1, nudge);
  xcb_flush(c);
  return 0;
}

// The child of the root window that holds `window` (its frame, if any).
xcb_window_t TopLevel(xcb_connection_t* c, xcb_window_t window) {
  for (;;) {
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr);
    if (tree == nullptr) return XCB_WINDOW_NONE;
    const bool top = tree->parent == tree->root;
    const xcb_window_t parent = tree->parent;
    std::free(tree);
    if (top) return window;
    window = parent;
  }
}

int Above(xcb_connection_t* c, xcb_window_t window, xcb_window_t other) {
  const xcb_window_t a = TopLevel(c, window);
  const xcb_window_t b = TopLevel(c, other);
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, screen->root), nullptr);
  if (tree == nullptr) return 2;
  // Children come bottom to top.
  const xcb_window_t* children = xcb_query_tree_children(tree);
  int indexA = -1;
  int indexB = -1;
  for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
    if (children[i] == a) indexA = i;
    if (children[i] == b) indexB = i;
  }
  std::free(tree);
  if (indexA < 0 || indexB < 0) return 2;
  return indexA > indexB ? 0 : 1;
}

constexpr uint32_t StateMaximized = 2;  // both maximised atoms

// The maximised atoms in WINDOW's _NET_WM_STATE (0, 1 or 2).
uint32_t MaximizedAtoms(xcb_connection_t* c, xcb_window_t window) {
  const xcb_atom_t vert = Atom(c, "_NET_WM_STATE_MAXIMIZED_VERT");
  const xcb_atom_t horz = Atom(c, "_NET_WM_STATE_MAXIMIZED_HORZ");
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      c, xcb_get_property(c, 0, window, Atom(c, "_NET_WM_STATE"), XCB_ATOM_ATOM, 0, 64), nullptr);
  uint32_t found = 0;
  if (reply != nullptr && reply->format == 32) {
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
    const int count = xcb_get_property_value_length(reply) / 4;
    for (int i = 0; i < count; ++i)
      if (atoms[i] == vert || atoms[i] == horz) ++found;
  }
  std::free(reply);
  return found;
}

void Configure(xcb_connection_t* c, xcb_window_t window, const uint32_t (&xywh)[4]) {
  xcb_configure_window(c, window,
                       XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                           XCB_CONFIG_WINDOW_HEIGHT,
                       xywh);
}

// As a window manager does: the state first, then the new geometry; the
// normal geometry is kept on the window for `restore`.
int Maximize(xcb_connection_t* c, xcb_window_t window) {
  xcb_get_geometry_reply_t* geometry =
      xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
  if (geometry == nullptr) return 2;
  const uint32_t normal[4] = {static_cast<uint32_t>(geometry->x), static_cast<uint32_t>(geometry->y),
                              geometry->width, geometry->height};
  std::free(geometry);
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, Atom(c, "_PEBBLON_TEST_NORMAL"),
                      XCB_ATOM_CARDINAL, 32, 4, normal);
  const xcb_atom_t states[2] = {Atom(c, "_NET_WM_STATE_MAXIMIZED_VERT"),
                                Atom(c, "_NET_WM_STATE_MAXIMIZED_HORZ")};
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, Atom(c, "_NET_WM_STATE"), XCB_ATOM_ATOM,
                      32, 2, states);
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  const uint32_t full[4] = {0, 0, screen->width_in_pixels, screen->height_in_pixels};
  Configure(c, window, full);
  xcb_flush(c);
  return 0;
}

int Restore(xcb_connection_t* c, xcb_window_t window) {
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      c, xcb_get_property(c, 0, window, Atom(c, "_PEBBLON_TEST_NORMAL"), XCB_ATOM_CARDINAL, 0, 4),
      nullptr);
  if (reply == nullptr || reply->format != 32 || xcb_get_property_value_length(reply) != 16) {
    std::free(reply);
    return 2;
  }
  uint32_t normal[4];
  std::memcpy(normal, xcb_get_property_value(reply), sizeof normal);
  std::free(reply);
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, Atom(c, "_NET_WM_STATE"), XCB_ATOM_ATOM,
                      32, 0, nullptr);
  Configure(c, window, normal);
  xcb_flush(c);
  return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 3) {
    std::fprintf(stderr,
                 "usage: x_helper close WINDOW | above WINDOW OTHER | maximize WINDOW |"
                 " restore WINDOW | maximized WINDOW\n");
    return 2;
  }
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    std::fprintf(stderr, "x_helper: cannot open the display\n");
    return 2;
  }
  const std::string command = argv[1];
  const auto window = static_cast<xcb_window_t>(std::strtoul(argv[2], nullptr, 0));
  int rc = 2;
  if (command == "close") rc = Close(c, window);
  if (command == "maximize") rc = Maximize(c, window);
  if (command == "restore") rc = Restore(c, window);
  if (command == "maximized") rc = MaximizedAtoms(c, window) == StateMaximized ? 0 : 1;
  if (command == "above" && argc > 3)
    rc = Above(c, window, static_cast<xcb_window_t>(std::strtoul(argv[3], nullptr, 0)));
  // A round trip before leaving: requests still queued in the server when the
  // connection closes may be dropped.
  std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
  xcb_disconnect(c);
  return rc;
}
