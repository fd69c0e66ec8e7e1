// map_wait.cpp -- when a program's lasting window was first seen mapped.
//
//   map_wait T0 NAME [HOLD_MS] [LIMIT_MS]
//
// Polls the X server every 5 ms for a viewable top-level window whose
// caption (WM_NAME or _NET_WM_NAME) holds NAME, without regard to case. A
// window counts once it has stayed mapped for HOLD_MS (300): one that a
// program shows and takes down again while it starts is not its lasting
// window. Prints "MS WINDOW": the milliseconds from T0 (seconds since the
// epoch, as bash's $EPOCHREALTIME gives it) to the poll that first saw the
// lasting window, and its id. Exit 1 when none lasted within LIMIT_MS (10000).
//
// One process polls without starting others (xdotool per poll would start
// hundreds while the program under test starts beside it).
#include <xcb/xcb.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

namespace {

double NowSeconds() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

xcb_atom_t Atom(xcb_connection_t* x, const char* name) {
  xcb_intern_atom_reply_t* reply =
      xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
  const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  std::free(reply);
  return atom;
}

std::string Property(xcb_connection_t* x, xcb_window_t window, xcb_atom_t name) {
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      x, xcb_get_property(x, 0, window, name, XCB_GET_PROPERTY_TYPE_ANY, 0, 256), nullptr);
  std::string value;
  if (reply != nullptr)
    value.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                 static_cast<size_t>(xcb_get_property_value_length(reply)));
  std::free(reply);
  return value;
}

// The first viewable, managed top-level window captioned with `name`; 0 for none.
xcb_window_t Find(xcb_connection_t* x, xcb_window_t root, const std::string& name,
                  xcb_atom_t netName) {
  xcb_query_tree_reply_t* tree = xcb_query_tree_reply(x, xcb_query_tree(x, root), nullptr);
  if (tree == nullptr) return 0;
  const xcb_window_t* children = xcb_query_tree_children(tree);
  const int count = xcb_query_tree_children_length(tree);
  std::vector<xcb_get_window_attributes_cookie_t> asked;
  for (int i = 0; i < count; ++i) asked.push_back(xcb_get_window_attributes(x, children[i]));
  xcb_window_t found = 0;
  for (int i = 0; i < count; ++i) {
    xcb_get_window_attributes_reply_t* look = xcb_get_window_attributes_reply(x, asked[i], nullptr);
    const bool shown = look != nullptr && look->map_state == XCB_MAP_STATE_VIEWABLE &&
                       look->override_redirect == 0;
    std::free(look);
    if (!shown || found != 0) continue;
    const std::string caption =
        Lower(Property(x, children[i], XCB_ATOM_WM_NAME) + "\n" + Property(x, children[i], netName));
    if (caption.find(name) != std::string::npos) found = children[i];
  }
  std::free(tree);
  return found;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: map_wait T0 NAME [HOLD_MS] [LIMIT_MS]\n");
    return 2;
  }
  const double t0 = std::strtod(argv[1], nullptr);
  const std::string name = Lower(argv[2]);
  const double hold = (argc > 3 ? std::strtod(argv[3], nullptr) : 300) / 1000;
  const double limit = (argc > 4 ? std::strtod(argv[4], nullptr) : 10000) / 1000;
  xcb_connection_t* x = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(x) != 0) {
    std::fprintf(stderr, "map_wait: cannot open the display\n");
    return 2;
  }
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
  const xcb_atom_t netName = Atom(x, "_NET_WM_NAME");
  xcb_window_t candidate = 0;
  double seen = 0;
  for (;;) {
    const double now = NowSeconds();
    const xcb_window_t window = Find(x, root, name, netName);
    if (window != candidate) {
      candidate = window;
      seen = now;
    }
    if (candidate != 0 && now - seen >= hold) {
      std::printf("%.1f %u\n", (seen - t0) * 1000, candidate);
      return 0;
    }
    if (now - t0 > limit) return 1;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}
