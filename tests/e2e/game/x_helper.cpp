// x_helper.cpp -- the window manager's part in the end-to-end tests (there is none under Xvfb).
//
//   x_helper close WINDOW          ask WINDOW to close, as a window manager's
//                                  close box or Alt+F4 does (WM_DELETE_WINDOW)
//   x_helper above WINDOW OTHER    exit 0 when WINDOW is stacked above OTHER
//   x_helper maximize WINDOW       maximise WINDOW to the screen, keeping its
//                                  normal geometry to return to
//   x_helper restore WINDOW        back to the geometry kept by maximize
//   x_helper maximized WINDOW      exit 0 when WINDOW's state says maximised
//   x_helper grab WINDOW X Y W H FILE [LOG]
//                                  what the screen shows in the rectangle of
//                                  WINDOW at X,Y (below 0: from its right or
//                                  bottom edge), W x H (0: up to that edge),
//                                  as a PNG; taken in one request, so that a
//                                  look on a busy machine is not late (import
//                                  takes several times as long to start).
//                                  With LOG (see below), prints the frames in
//                                  it once the picture is taken.
//
// The game's keys, timed by its frame log (PEBBLON_FRAME_LOG: a line per
// frame played). The game reads the keys once a frame; a key that goes down
// after one frame's read is seen by the next, so a key held until two frames
// have ended since it went down has been read. One process does the whole
// step: on a busy machine each program the test script starts is late by
// more than a missile's life (20 frames).
//
//   x_helper press KEY FRAMES LOG [SECONDS]
//                                  KEY down until FRAMES frames are in LOG
//                                  since; exit 1, the key let go, when no
//                                  frame came for SECONDS (10)
//   x_helper shoot KEY LOG WINDOW X Y W H FILE
//                                  KEY down for two frames, up, and four
//                                  frames later a grab as above; prints the
//                                  frames played from the press to the end of
//                                  the grab (a missile lives 20 frames)
//
// KEY: a keycode, or one of the key names the tests use (Control_L, Left,
// Right, Up, Down, space, Return, F4).
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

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

// --- PNG, uncompressed (stored deflate blocks): no image library needed ---

uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1U) != 0 ? 0xEDB88320U ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  crc = ~crc;
  for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFFU] ^ (crc >> 8);
  return ~crc;
}

void PutBe32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void PutChunk(std::vector<uint8_t>& out, const char (&type)[5], const std::vector<uint8_t>& data) {
  PutBe32(out, static_cast<uint32_t>(data.size()));
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  PutBe32(out, Crc32(out.data() + start, out.size() - start));
}

// `rows`: for each row a filter byte (0) and then RGB triplets.
std::vector<uint8_t> Png(uint32_t width, uint32_t height, const std::vector<uint8_t>& rows) {
  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  PutBe32(header, width);
  PutBe32(header, height);
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter, no interlace
  PutChunk(out, "IHDR", header);
  std::vector<uint8_t> zlib = {0x78, 0x01};
  uint32_t a = 1, b = 0;  // Adler-32
  size_t at = 0;
  do {
    const size_t size = std::min<size_t>(rows.size() - at, 65535);
    zlib.push_back(at + size == rows.size() ? 1 : 0);  // final block?, stored
    zlib.push_back(static_cast<uint8_t>(size));
    zlib.push_back(static_cast<uint8_t>(size >> 8));
    zlib.push_back(static_cast<uint8_t>(~size));
    zlib.push_back(static_cast<uint8_t>(~size >> 8));
    for (size_t i = at; i < at + size; ++i) {
      a = (a + rows[i]) % 65521;
      b = (b + a) % 65521;
    }
    zlib.insert(zlib.end(), rows.begin() + static_cast<std::ptrdiff_t>(at),
                rows.begin() + static_cast<std::ptrdiff_t>(at + size));
    at += size;
  } while (at < rows.size());
  PutBe32(zlib, (b << 16) | a);
  PutChunk(out, "IDAT", zlib);
  PutChunk(out, "IEND", {});
  return out;
}

int Shift(uint32_t mask) {
  int shift = 0;
  while (mask != 0 && (mask & 1U) == 0) {
    mask >>= 1;
    ++shift;
  }
  return shift;
}

// args: WINDOW X Y W H FILE
int Grab(xcb_connection_t* c, xcb_window_t window, char* const args[]) {
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
  xcb_translate_coordinates_reply_t* origin = xcb_translate_coordinates_reply(
      c, xcb_translate_coordinates(c, window, screen->root, 0, 0), nullptr);
  if (geometry == nullptr || origin == nullptr) {
    std::free(geometry);
    std::free(origin);
    std::fprintf(stderr, "x_helper: no window %s\n", args[0]);
    return 2;
  }
  const long winW = geometry->width, winH = geometry->height;
  const long originX = origin->dst_x, originY = origin->dst_y;
  std::free(geometry);
  std::free(origin);
  long x = std::strtol(args[1], nullptr, 0), y = std::strtol(args[2], nullptr, 0);
  long w = std::strtol(args[3], nullptr, 0), h = std::strtol(args[4], nullptr, 0);
  if (x < 0) x += winW;
  if (y < 0) y += winH;
  if (w == 0) w = winW - x;
  if (h == 0) h = winH - y;
  x += originX;
  y += originY;
  if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > screen->width_in_pixels ||
      y + h > screen->height_in_pixels) {
    std::fprintf(stderr, "x_helper: %ldx%ld+%ld+%ld is not on the screen\n", w, h, x, y);
    return 2;
  }
  const xcb_visualtype_t* visual = nullptr;
  for (xcb_depth_iterator_t d = xcb_screen_allowed_depths_iterator(screen); d.rem != 0 && visual == nullptr;
       xcb_depth_next(&d)) {
    for (xcb_visualtype_iterator_t v = xcb_depth_visuals_iterator(d.data); v.rem != 0; xcb_visualtype_next(&v))
      if (v.data->visual_id == screen->root_visual) visual = v.data;
  }
  xcb_get_image_reply_t* image = xcb_get_image_reply(
      c,
      xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, static_cast<int16_t>(x),
                    static_cast<int16_t>(y), static_cast<uint16_t>(w), static_cast<uint16_t>(h), ~0U),
      nullptr);
  const size_t pixels = static_cast<size_t>(w) * static_cast<size_t>(h);
  if (image == nullptr || visual == nullptr ||
      static_cast<size_t>(xcb_get_image_data_length(image)) != pixels * 4) {
    // Xvfb's 24-bit screen keeps 32 bits a pixel; nothing else is needed here.
    std::free(image);
    std::fprintf(stderr, "x_helper: cannot read the screen as 32-bit pixels\n");
    return 2;
  }
  const bool msbFirst = xcb_get_setup(c)->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST;
  const uint8_t* data = xcb_get_image_data(image);
  const int rs = Shift(visual->red_mask), gs = Shift(visual->green_mask), bs = Shift(visual->blue_mask);
  std::vector<uint8_t> rows;
  rows.reserve(pixels * 3 + static_cast<size_t>(h));
  for (size_t i = 0; i < pixels; ++i) {
    if (i % static_cast<size_t>(w) == 0) rows.push_back(0);
    const uint8_t* p = data + i * 4;
    const uint32_t pixel = msbFirst ? (uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3])
                                    : (uint32_t{p[3]} << 24 | uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0]);
    rows.push_back(static_cast<uint8_t>((pixel & visual->red_mask) >> rs));
    rows.push_back(static_cast<uint8_t>((pixel & visual->green_mask) >> gs));
    rows.push_back(static_cast<uint8_t>((pixel & visual->blue_mask) >> bs));
  }
  std::free(image);
  const std::vector<uint8_t> png = Png(static_cast<uint32_t>(w), static_cast<uint32_t>(h), rows);
  std::FILE* file = std::fopen(args[5], "wb");
  if (file == nullptr) {
    std::fprintf(stderr, "x_helper: cannot write %s\n", args[5]);
    return 2;
  }
  const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
  if (std::fclose(file) != 0 || !written) {
    std::fprintf(stderr, "x_helper: cannot write %s\n", args[5]);
    return 2;
  }
  return 0;
}

// --- keys, timed by the game's frames ---

// Lines starting "frame " in the log, read as they are appended.
class TFrameCounter {
 public:
  explicit TFrameCounter(const char* path) : File(std::fopen(path, "r")) {}
  ~TFrameCounter() {
    if (File != nullptr) std::fclose(File);
  }
  TFrameCounter(const TFrameCounter&) = delete;
  TFrameCounter& operator=(const TFrameCounter&) = delete;
  bool Open() const { return File != nullptr; }

  long Count() {
    char line[256];
    for (;;) {
      const long at = std::ftell(File);
      if (std::fgets(line, sizeof line, File) == nullptr) break;
      if (std::strchr(line, '\n') == nullptr) {  // still being written
        std::fseek(File, at, SEEK_SET);
        break;
      }
      if (std::strncmp(line, "frame ", 6) == 0) ++Frames;
    }
    std::clearerr(File);
    return Frames;
  }

  // Until `count` frames are in the log; false after `seconds` without a new one.
  bool WaitFor(long count, double seconds) {
    using Clock = std::chrono::steady_clock;
    const auto patience = std::chrono::duration<double>(seconds);
    long seen = Count();
    auto since = Clock::now();
    while (seen < count) {
      std::this_thread::sleep_for(std::chrono::milliseconds(4));
      const long now = Count();
      if (now != seen) {
        seen = now;
        since = Clock::now();
      } else if (Clock::now() - since > patience) {
        return false;
      }
    }
    return true;
  }

 private:
  std::FILE* File;
  long Frames = 0;
};

xcb_keycode_t Keycode(xcb_connection_t* c, const char* key) {
  struct TName {
    const char* Name;
    uint32_t Keysym;
  };
  static constexpr TName Names[] = {{"Control_L", 0xffe3}, {"Left", 0xff51}, {"Up", 0xff52},
                                    {"Right", 0xff53},     {"Down", 0xff54}, {"space", 0x20},
                                    {"Return", 0xff0d},    {"F4", 0xffc1}};
  uint32_t keysym = 0;
  for (const TName& name : Names)
    if (std::strcmp(name.Name, key) == 0) keysym = name.Keysym;
  if (keysym == 0) {
    char* end = nullptr;
    const unsigned long code = std::strtoul(key, &end, 0);
    return *key != '\0' && *end == '\0' && code >= 8 && code <= 255 ? static_cast<xcb_keycode_t>(code) : 0;
  }
  const xcb_setup_t* setup = xcb_get_setup(c);
  const auto count = static_cast<uint8_t>(setup->max_keycode - setup->min_keycode + 1);
  xcb_get_keyboard_mapping_reply_t* map = xcb_get_keyboard_mapping_reply(
      c, xcb_get_keyboard_mapping(c, setup->min_keycode, count), nullptr);
  if (map == nullptr) return 0;
  const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map);
  const int length = xcb_get_keyboard_mapping_keysyms_length(map);
  xcb_keycode_t found = 0;
  for (int i = 0; i < length && found == 0; ++i)
    if (syms[i] == keysym && map->keysyms_per_keycode != 0)
      found = static_cast<xcb_keycode_t>(setup->min_keycode + i / map->keysyms_per_keycode);
  std::free(map);
  return found;
}

// Sends a key event as xdotool does (XTEST) and waits until the server has
// passed it on.
void FakeKey(xcb_connection_t* c, xcb_keycode_t key, bool down) {
  xcb_test_fake_input(c, down ? XCB_KEY_PRESS : XCB_KEY_RELEASE, key, XCB_CURRENT_TIME, XCB_NONE, 0,
                      0, 0);
  std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

// Down until `frames` frames have been played since; false (let go) when none came for `seconds`.
bool PressFor(xcb_connection_t* c, xcb_keycode_t key, TFrameCounter& log, long frames, double seconds,
              long& down) {
  FakeKey(c, key, true);
  down = log.Count();
  const bool played = log.WaitFor(down + frames, seconds);
  FakeKey(c, key, false);
  return played;
}

int Press(xcb_connection_t* c, char* const args[], int count) {
  const xcb_keycode_t key = Keycode(c, args[0]);
  TFrameCounter log(args[2]);
  const long frames = std::strtol(args[1], nullptr, 0);
  if (key == 0 || !log.Open() || frames < 1) {
    std::fprintf(stderr, "x_helper: press %s %s %s: no such key, frame count or log\n", args[0],
                 args[1], args[2]);
    return 2;
  }
  long down = 0;
  return PressFor(c, key, log, frames, count > 3 ? std::strtod(args[3], nullptr) : 10.0, down) ? 0 : 1;
}

// args: KEY LOG WINDOW X Y W H FILE
int Shoot(xcb_connection_t* c, char* const args[]) {
  const xcb_keycode_t key = Keycode(c, args[0]);
  TFrameCounter log(args[1]);
  if (key == 0 || !log.Open()) {
    std::fprintf(stderr, "x_helper: shoot %s %s: no such key or log\n", args[0], args[1]);
    return 2;
  }
  long down = 0;
  // The missile leaves in the first or second frame, 10 pixels a frame, and
  // is clear of the ship's square two frames later.
  if (!PressFor(c, key, log, 2, 10.0, down) || !log.WaitFor(down + 6, 10.0)) return 1;
  const int rc = Grab(c, static_cast<xcb_window_t>(std::strtoul(args[2], nullptr, 0)), args + 2);
  if (rc != 0) return rc;
  std::printf("%ld\n", log.Count() - down);
  return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 3) {
    std::fprintf(stderr,
                 "usage: x_helper close WINDOW | above WINDOW OTHER | maximize WINDOW |"
                 " restore WINDOW | maximized WINDOW | grab WINDOW X Y W H FILE [LOG] |"
                 " press KEY FRAMES LOG [SECONDS] | shoot KEY LOG WINDOW X Y W H FILE\n");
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
  if (command == "grab" && argc > 7) {
    rc = Grab(c, window, argv + 2);
    if (rc == 0 && argc > 8) {
      TFrameCounter log(argv[8]);
      std::printf("%ld\n", log.Open() ? log.Count() : 0L);
    }
  }
  if (command == "press" && argc > 4) rc = Press(c, argv + 2, argc - 2);
  if (command == "shoot" && argc > 9) rc = Shoot(c, argv + 2);
  if (command == "above" && argc > 3)
    rc = Above(c, window, static_cast<xcb_window_t>(std::strtoul(argv[3], nullptr, 0)));
  // A round trip before leaving: requests still queued in the server when the
  // connection closes may be dropped.
  std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
  xcb_disconnect(c);
  return rc;
}
