// The X client of the key benchmark: presses keys with XTest in two programs, each on an X server
// of its own, and times each key from its press to the last repaint before quiet, watching the
// X DAMAGE extension's reports (no polling, no screenshots). The two sides alternate trial by
// trial, each trial in the other order. Prints every trial (with --verbose: its time and when
// the repaints came, in bursts less than 1 ms apart with their report counts), then for each key
// one line: the medians of the time and the ratio ours/bare with the goal met or not; then the
// medians of the program's time on a processor from the press to quiet (all its threads, from
// the kernel's account) and their ratio, the work done whatever the load; then the medians of
// its time waiting for a processor (the load's share of the time).
//
//   qv_keys_client --ours DISPLAY:WINDOW:LOG --bare DISPLAY:WINDOW:LOG [--trials T]
//                  [--quiet-ms Q] [--warmup W] [--label TEXT] [--verbose]
//
// WINDOW is the frame's X window (the id the programs print when ready), LOG the file their
// standard output goes to: after every key the last "sheets N" line there must give the number
// of sheets the key leaves (a key that went astray would time something else). Watched: that window
// and every override-redirect window on the screen (the menus that open), existing or made
// later. A repaint is a DAMAGE report on one of them; quiet is Q ms (default 150) without one
// after the last (a timed key's first repaint may take up to 5 s to come).
//
// The keys, in this order on each side (so the sheet count comes back to where it was):
//   Alt+F   opens the File menu; timed from the F press; Escape twice afterwards, not timed.
//   New     File > New > "Untitled for Sheet 1": Alt+F and N first (each let come to quiet,
//           not timed), then Enter, timed. Neither program binds a key of its own to New.
//   Ctrl+W  closes the active sheet; timed from the W press.
// Before the timed trials, W rounds (default 2) of each on each side, not counted.
// Exit status: 0 when every trial saw a repaint and left the sheets it should, 1 otherwise, 64 on
// bad arguments.

#include <dirent.h>
#include <poll.h>
#include <time.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

double nowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// X11 keysyms (X11/keysymdef.h).
constexpr xcb_keysym_t kAltL = 0xffe9;
constexpr xcb_keysym_t kControlL = 0xffe3;
constexpr xcb_keysym_t kReturn = 0xff0d;
constexpr xcb_keysym_t kEscape = 0xff1b;

constexpr double kSettleLimitMs = 20000;       // a side that never comes to quiet fails the run
constexpr double kFirstRepaintLimitMs = 5000;  // a timed key's first repaint, however loaded

class Side {
 public:
  Side(std::string name, const std::string& display, xcb_window_t frame, std::string log)
      : name_(std::move(name)), log_(std::move(log)), frame_(frame) {
    conn_ = xcb_connect(display.c_str(), nullptr);
    if (xcb_connection_has_error(conn_)) {
      std::fprintf(stderr, "%s: cannot connect to %s\n", name_.c_str(), display.c_str());
      std::exit(1);
    }
    const xcb_setup_t* setup = xcb_get_setup(conn_);
    root_ = xcb_setup_roots_iterator(setup).data->root;
    height_ = xcb_setup_roots_iterator(setup).data->height_in_pixels;
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(conn_, &xcb_damage_id);
    const xcb_query_extension_reply_t* xtest = xcb_get_extension_data(conn_, &xcb_test_id);
    if (!damage || !damage->present || !xtest || !xtest->present) {
      std::fprintf(stderr, "%s: the X server lacks DAMAGE or XTEST\n", name_.c_str());
      std::exit(1);
    }
    damageEvent_ = damage->first_event + XCB_DAMAGE_NOTIFY;
    free(xcb_damage_query_version_reply(conn_, xcb_damage_query_version(conn_, 1, 1), nullptr));
    readKeyboardMap(setup);
    // Windows made from now on (the menus' popups) are reported, and watched as they come.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(conn_, root_, XCB_CW_EVENT_MASK, &mask);
    watch(frame_);
    watchPopupsThere();
    // The pointer out of the way, on the status line's left end: nothing there follows it.
    xcb_test_fake_input(conn_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root_, 2,
                        static_cast<int16_t>(height_ - 3), 0);
    xcb_flush(conn_);
  }
  ~Side() { xcb_disconnect(conn_); }
  Side(const Side&) = delete;
  Side& operator=(const Side&) = delete;

  const std::string& name() const { return name_; }

  // The frame window's size, "WxH".
  std::string frameSize() const {
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(conn_, xcb_get_geometry(conn_, frame_), nullptr);
    if (!geometry)
      return "none";
    const std::string size =
        std::to_string(geometry->width) + "x" + std::to_string(geometry->height);
    free(geometry);
    return size;
  }

  // The number of sheets the program last reported, -1 before any report.
  long sheets() const {
    std::ifstream in(log_);
    std::string word;
    long count = -1, value = 0;
    while (in >> word)
      if (word == "sheets" && in >> value)
        count = value;
    return count;
  }

  // The last timed key's time on a processor in the program (all its threads) and time waiting
  // for one (the machine's load), in ms.
  double cpuMs() const { return cpuMs_; }
  double queuedMs() const { return queuedMs_; }

  // Waits for quiet; false when the side never came to quiet.
  bool settle(double quietMs) {
    double last = nowMs();
    const double start = last;
    while (true) {
      const double left = last + quietMs - nowMs();
      if (left <= 0)
        return true;
      if (nowMs() - start > kSettleLimitMs)
        return false;
      if (waitForRepaint(left))
        last = nowMs();
    }
  }

  // Presses the keys (all pressed in order, then released in reverse) and, from the press of the
  // last one, waits for quiet. Returns the milliseconds from that press to the last repaint, or
  // a negative value when nothing was repainted.
  // `firstMs` is how long the first repaint may take to come.
  double timedKeys(const std::vector<xcb_keysym_t>& keys, double quietMs,
                   double firstMs = kFirstRepaintLimitMs) {
    settle(quietMs);
    std::vector<xcb_keycode_t> codes;
    for (xcb_keysym_t key : keys)
      codes.push_back(keycode(key));
    for (std::size_t i = 0; i + 1 < codes.size(); ++i)
      fake(XCB_KEY_PRESS, codes[i]);
    xcb_flush(conn_);
    const Scheduled start = scheduled();
    const double pressed = nowMs();
    fake(XCB_KEY_PRESS, codes.back());
    for (std::size_t i = codes.size(); i-- > 0;)
      fake(XCB_KEY_RELEASE, codes[i]);
    xcb_flush(conn_);
    double last = -1;
    repaints_.clear();
    while (true) {
      const double left = (last < 0 ? pressed + firstMs : last + quietMs) - nowMs();
      if (left <= 0)
        break;
      if (nowMs() - pressed > kSettleLimitMs)
        break;
      if (waitForRepaint(left)) {
        last = nowMs();
        repaints_.push_back(last - pressed);
      }
    }
    const Scheduled end = scheduled();
    cpuMs_ = (end.runNs - start.runNs) / 1e6;
    queuedMs_ = (end.waitNs - start.waitNs) / 1e6;
    return last < 0 ? -1 : last - pressed;
  }

  // The repaints of the last timed key, as bursts (reports less than 1 ms apart): "start(count)".
  std::string bursts() const {
    std::string text;
    char piece[48];
    for (std::size_t i = 0; i < repaints_.size();) {
      std::size_t j = i + 1;
      while (j < repaints_.size() && repaints_[j] - repaints_[j - 1] < 1)
        ++j;
      std::snprintf(piece, sizeof piece, "%s%.2f(%zu)", text.empty() ? "" : " ", repaints_[i],
                    j - i);
      text += piece;
      i = j;
    }
    return text;
  }

  // Keys that lead up to or follow a timed one: pressed the same way, then let come to quiet.
  void untimedKeys(const std::vector<xcb_keysym_t>& keys, double quietMs) {
    timedKeys(keys, quietMs, 2 * quietMs);
  }

 private:
  struct Scheduled {
    double runNs = 0;
    double waitNs = 0;
  };

  // The kernel's account of the program's threads (/proc/PID/task/*/schedstat: ns on a
  // processor, ns waiting for one).
  Scheduled scheduled() {
    if (pid_ <= 0) {
      std::ifstream in(log_);
      std::string word;
      while (in >> word)
        if (word == "ready" && in >> word >> pid_)
          break;
    }
    Scheduled total;
    const std::string tasks = "/proc/" + std::to_string(pid_) + "/task";
    DIR* dir = pid_ > 0 ? opendir(tasks.c_str()) : nullptr;
    if (!dir)
      return total;
    while (dirent* entry = readdir(dir)) {
      if (entry->d_name[0] == '.')
        continue;
      std::ifstream stat(tasks + "/" + entry->d_name + "/schedstat");
      double run = 0, wait = 0;
      if (stat >> run >> wait) {
        total.runNs += run;
        total.waitNs += wait;
      }
    }
    closedir(dir);
    return total;
  }

  void fake(uint8_t type, xcb_keycode_t code) {
    xcb_test_fake_input(conn_, type, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  }

  void readKeyboardMap(const xcb_setup_t* setup) {
    minKeycode_ = setup->min_keycode;
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* reply = xcb_get_keyboard_mapping_reply(
        conn_, xcb_get_keyboard_mapping(conn_, setup->min_keycode, static_cast<uint8_t>(count)),
        nullptr);
    if (!reply) {
      std::fprintf(stderr, "%s: no keyboard mapping\n", name_.c_str());
      std::exit(1);
    }
    perCode_ = reply->keysyms_per_keycode;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
    map_.assign(syms, syms + xcb_get_keyboard_mapping_keysyms_length(reply));
    free(reply);
  }

  xcb_keycode_t keycode(xcb_keysym_t sym) const {
    // The first code whose unshifted symbol it is (letters: the lower-case keysym).
    for (std::size_t i = 0; perCode_ > 0 && i < map_.size(); i += perCode_)
      if (map_[i] == sym)
        return static_cast<xcb_keycode_t>(minKeycode_ + i / perCode_);
    std::fprintf(stderr, "%s: no key for keysym 0x%x\n", name_.c_str(), sym);
    std::exit(1);
  }

  void watch(xcb_window_t window) {
    if (!watched_.insert(window).second)
      return;
    const xcb_damage_damage_t damage = xcb_generate_id(conn_);
    xcb_damage_create(conn_, damage, window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
  }

  void watchPopupsThere() {
    xcb_query_tree_reply_t* tree =
        xcb_query_tree_reply(conn_, xcb_query_tree(conn_, root_), nullptr);
    if (!tree)
      return;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    const int count = xcb_query_tree_children_length(tree);
    for (int i = 0; i < count; ++i) {
      xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
          conn_, xcb_get_window_attributes(conn_, children[i]), nullptr);
      if (attributes && attributes->override_redirect)
        watch(children[i]);
      free(attributes);
    }
    free(tree);
  }

  // Waits up to `ms` for the next event; true when it was a repaint of a watched window.
  bool waitForRepaint(double ms) {
    xcb_generic_event_t* event = xcb_poll_for_event(conn_);
    if (!event) {
      pollfd fd{xcb_get_file_descriptor(conn_), POLLIN, 0};
      if (poll(&fd, 1, std::max(1, static_cast<int>(ms + 0.999))) <= 0)
        return false;
      event = xcb_poll_for_event(conn_);
      if (!event) {
        if (xcb_connection_has_error(conn_)) {
          std::fprintf(stderr, "%s: the X connection broke\n", name_.c_str());
          std::exit(1);
        }
        return false;
      }
    }
    const uint8_t type = event->response_type & 0x7f;
    bool repaint = false;
    if (type == damageEvent_) {
      repaint = watched_.count(reinterpret_cast<xcb_damage_notify_event_t*>(event)->drawable) > 0;
    } else if (type == XCB_CREATE_NOTIFY) {
      auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event);
      if (created->override_redirect)
        watch(created->window);
      xcb_flush(conn_);
    } else if (type == 0) {
      // An error: a window that went before its damage object was made. Nothing to watch there.
    }
    free(event);
    return repaint;
  }

  std::string name_;
  std::string log_;
  xcb_connection_t* conn_ = nullptr;
  xcb_window_t root_ = 0;
  xcb_window_t frame_ = 0;
  uint16_t height_ = 0;
  uint8_t damageEvent_ = 0;
  xcb_keycode_t minKeycode_ = 0;
  std::size_t perCode_ = 0;
  std::vector<xcb_keysym_t> map_;
  std::set<xcb_window_t> watched_;
  std::vector<double> repaints_;  // ms after the timed press
  long pid_ = 0;
  double cpuMs_ = 0;
  double queuedMs_ = 0;
};

struct Key {
  const char* name;
  int sheetsAdded;                                // what the key does to the number of sheets
  std::vector<std::vector<xcb_keysym_t>> before;  // untimed, each let come to quiet
  std::vector<xcb_keysym_t> timed;
  std::vector<std::vector<xcb_keysym_t>> after;  // untimed
};

const std::vector<Key>& keys() {
  static const std::vector<Key> all = {
      {"Alt+F", 0, {}, {kAltL, 'f'}, {{kEscape}, {kEscape}}},
      {"New", 1, {{kAltL, 'f'}, {'n'}}, {kReturn}, {}},
      {"Ctrl+W", -1, {}, {kControlL, 'w'}, {}},
  };
  return all;
}

struct Timing {
  double ms = -1;       // press to last repaint; negative when nothing was repainted
  double cpuMs = 0;     // the program's time on a processor from the press to quiet
  double queuedMs = 0;  // its time waiting for one
};

// One key; ends the run when the key did not leave the sheets it should.
Timing trial(Side& side, const Key& key, double quietMs) {
  const long before = side.sheets();
  for (const auto& keys : key.before)
    side.untimedKeys(keys, quietMs);
  Timing timing;
  timing.ms = side.timedKeys(key.timed, quietMs);
  timing.cpuMs = side.cpuMs();
  timing.queuedMs = side.queuedMs();
  for (const auto& keys : key.after)
    side.untimedKeys(keys, quietMs);
  const long after = side.sheets();
  if (before < 0 || after != before + key.sheetsAdded) {
    std::fprintf(stderr, "%s: %s left %ld sheets where there were %ld: the keys went astray\n",
                 side.name().c_str(), key.name, after, before);
    std::exit(1);
  }
  return timing;
}

double median(std::vector<double> v) {
  if (v.empty())
    return 0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Target {
  std::string display;
  xcb_window_t window = 0;
  std::string log;
};

// DISPLAY:WINDOW:LOG, the display itself holding a colon (":12").
bool parseTarget(const char* text, Target& target) {
  const std::string s(text);
  const auto window = s.find(':', 1);
  const auto log = window == std::string::npos ? window : s.find(':', window + 1);
  if (log == std::string::npos)
    return false;
  target.display = s.substr(0, window);
  char* end = nullptr;
  target.window = static_cast<xcb_window_t>(std::strtoul(s.c_str() + window + 1, &end, 0));
  target.log = s.substr(log + 1);
  return end == s.c_str() + log && target.window != 0 && !target.log.empty();
}

int usage() {
  std::fprintf(stderr,
               "usage: qv_keys_client --ours DISPLAY:WINDOW:LOG --bare DISPLAY:WINDOW:LOG "
               "[--trials T] "
               "[--warmup W] [--quiet-ms Q] [--label TEXT] [--verbose]\n");
  return 64;
}

}  // namespace

int main(int argc, char** argv) {
  std::string label;
  Target oursAt, bareAt;
  int trials = 15;
  int warmup = 2;
  double quietMs = 150;
  bool verbose = false;
  for (int i = 1; i < argc; ++i) {
    const bool hasValue = i + 1 < argc;
    if (!std::strcmp(argv[i], "--ours") && hasValue) {
      if (!parseTarget(argv[++i], oursAt))
        return usage();
    } else if (!std::strcmp(argv[i], "--bare") && hasValue) {
      if (!parseTarget(argv[++i], bareAt))
        return usage();
    } else if (!std::strcmp(argv[i], "--trials") && hasValue) {
      trials = std::atoi(argv[++i]);
    } else if (!std::strcmp(argv[i], "--warmup") && hasValue) {
      warmup = std::atoi(argv[++i]);
    } else if (!std::strcmp(argv[i], "--quiet-ms") && hasValue) {
      quietMs = std::atof(argv[++i]);
    } else if (!std::strcmp(argv[i], "--label") && hasValue) {
      label = argv[++i];
    } else if (!std::strcmp(argv[i], "--verbose")) {
      verbose = true;
    } else {
      return usage();
    }
  }
  if (oursAt.window == 0 || bareAt.window == 0 || trials < 1 || warmup < 0 || quietMs < 1)
    return usage();

  Side ours("ours", oursAt.display, oursAt.window, oursAt.log);
  Side bare("bare", bareAt.display, bareAt.window, bareAt.log);
  if (!ours.settle(quietMs) || !bare.settle(quietMs)) {
    std::fprintf(stderr, "a side never came to quiet\n");
    return 1;
  }
  // Both maximized on screens of one size: a frame of another size repaints other areas.
  if (ours.frameSize() != bare.frameSize()) {
    std::fprintf(stderr, "the frames differ in size: ours %s, bare %s\n", ours.frameSize().c_str(),
                 bare.frameSize().c_str());
    return 1;
  }
  const std::vector<Key>& all = keys();
  for (int round = 0; round < warmup; ++round)
    for (Side* side : {&ours, &bare})
      for (const Key& key : all)
        trial(*side, key, quietMs);

  struct Series {
    std::vector<double> ms, cpuMs, queuedMs;
  };
  std::vector<Series> oursRuns(all.size()), bareRuns(all.size());
  bool ok = true;
  for (int t = 1; t <= trials; ++t) {
    for (std::size_t k = 0; k < all.size(); ++k) {
      // Each key in the other order than the one before, so that neither side always goes first.
      const bool oursFirst = (t + static_cast<int>(k)) % 2 == 1;
      for (int turn = 0; turn < 2; ++turn) {
        const bool oursNow = (turn == 0) == oursFirst;
        Side& side = oursNow ? ours : bare;
        const Timing timing = trial(side, all[k], quietMs);
        if (timing.ms < 0) {
          std::fprintf(stderr, "%s: %s repainted nothing (trial %d)\n", side.name().c_str(),
                       all[k].name, t);
          ok = false;
          continue;
        }
        Series& series = (oursNow ? oursRuns : bareRuns)[k];
        series.ms.push_back(timing.ms);
        series.cpuMs.push_back(timing.cpuMs);
        series.queuedMs.push_back(timing.queuedMs);
        if (verbose)
          std::printf("trial %2d %-7s %-4s %8.2f ms (cpu %6.2f, queued %6.2f)   repaints at %s\n",
                      t, all[k].name, side.name().c_str(), timing.ms, timing.cpuMs, timing.queuedMs,
                      side.bursts().c_str());
      }
    }
    std::fflush(stdout);
  }

  constexpr double kGoal = 1.10;
  for (std::size_t k = 0; k < all.size(); ++k) {
    const double o = median(oursRuns[k].ms);
    const double b = median(bareRuns[k].ms);
    const double ratio = b > 0 ? o / b : 0;
    const double oc = median(oursRuns[k].cpuMs);
    const double bc = median(bareRuns[k].cpuMs);
    std::printf("%-7s %-7s %8.2f %8.2f %7.3f %-8s %8.2f %8.2f %7.3f %7.2f %7.2f\n", label.c_str(),
                all[k].name, o, b, ratio, ratio <= kGoal ? "met" : "NOT met", oc, bc,
                bc > 0 ? oc / bc : 0, median(oursRuns[k].queuedMs), median(bareRuns[k].queuedMs));
  }
  std::fflush(stdout);
  return ok ? 0 : 1;
}
