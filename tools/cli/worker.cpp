// worker.cpp: the worker process (library_process.h), the tool's fork on Linux and
// `vk38if __worker CHANNEL` on Windows. It loads the library named by the tool, and makes the
// calls it is sent, each armed in the crash guard by its index, until
// the channel ends. It prints nothing: the tool reports.
#include <charconv>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "channel.h"
#include "crash_guard.h"
#include "library.h"
#include "library_loader.h"
#include "library_process.h"
#if defined(_WIN32)
#include <windows.h>

#include "x87.h"
#endif

namespace vk38if::cli {

namespace {

// State kept between messages: load fills library and routines, and calls uses both, so a load
// message has to come before the first calls message. When either returns false, run_worker ends
// the process.
struct Worker {
  channel::Handle channel;
  std::unique_ptr<host::Library> library;
  host::Routines routines{};

  bool send(channel::Writer &w) {
    const std::string &m = w.message();
    return channel::write_all(channel, m.data(), m.size());
  }

  // A library that does not load is still an answer: the reply carries 0 and the error text, and
  // the result is true once it is sent. False means an unreadable message or a failed write. The
  // reader must take the fields in exactly this order.
  bool load(channel::Reader &in) {
    const std::string path = in.text();
    if (!in.ok()) return false;
    {
      // The scope ends with the constructor, in which the system runs the library's own
      // initialisation code.
      const LoadGuardScope guard;
      library = std::make_unique<host::Library>(path);
    }
    channel::Writer w(channel::kLoaded);
    w.integer(library->loaded() ? 1 : 0);
    w.text(library->error());
    const std::string module_file = library->module_file();
    w.text(module_file);
    std::string why = "not loaded";
    const std::string version = library->loaded() ? library_version(module_file, &why) : "";
    w.text(version);
    w.text(why);
    if (library->loaded()) routines = library->routines();
    for (host::Routine r : host::kRoutines) {
      w.integer(library->symbol(host::export_name(r)) != nullptr ? 1 : 0);
    }
    // -1 when not checked, 1 when each ordinal gives the same address as its name, 0 when one
    // differs. Ordinals count from 1 and kRoutines from 0: ordinal 2 is compared with
    // kRoutines[1], VK38IF_PUGENTHM.
    int ordinals = -1;
#if defined(_WIN32)
    if (library->loaded()) {
      ordinals = 1;
      for (unsigned n = 1; n <= host::kRoutineCount; ++n) {
        if (library->ordinal(n) != library->symbol(host::export_name(host::kRoutines[n - 1]))) {
          ordinals = 0;
        }
      }
    }
#endif
    w.integer(ordinals);
    return send(w);
  }

  // Decodes the whole batch before the first call, so a malformed message runs nothing. Each call
  // writes its results into its own frame, and the frames go back in the order received, without
  // an index.
  bool calls(channel::Reader &in) {
    const std::int64_t control_word = in.integer();
    const std::int64_t n = in.integer();
    if (!in.ok() || n < 0 || !library || !library->loaded()) return false;
    std::vector<ChildCall> batch;
    batch.reserve(static_cast<std::size_t>(n));
    for (std::int64_t k = 0; k < n; ++k) {
      const std::int64_t routine = in.integer();
      host::Frame f = in.frame();
      // Checked before routine indexes kRoutines: 0 to 3 pass.
      if (!in.ok() || routine < 0 || routine >= static_cast<std::int64_t>(host::kRoutineCount)) {
        return false;
      }
      batch.push_back({host::kRoutines[routine], std::move(f)});
    }
    {
#if defined(_WIN32)
      const unsigned own = host::x87_control_word();
      // One control word holds for the whole batch; a negative one keeps the process's own.
      host::X87ControlWordScope scope(
          static_cast<std::uint16_t>(control_word >= 0 ? control_word : own));
#else
      (void)control_word;
#endif
      for (std::size_t k = 0; k < batch.size(); ++k) {
        const CrashGuardScope guard(static_cast<std::int64_t>(k));
        host::call(routines, batch[k].routine, batch[k].frame);
      }
    }
    channel::Writer w(channel::kResults);
    for (const ChildCall &c : batch) w.frame(c.frame);
    return send(w);
  }
};

}  // namespace

// Exit codes: 2 for a bad argument, 1 for a message that failed, 0 when the channel ends.
int run_worker(const std::vector<std::string> &args) {
  if (args.size() != 1) return 2;
  std::uint64_t value = 0;
  const std::string &text = args[0];
  // Parsing must reach the end of the text: "12x" stops at the x and is refused.
  if (std::from_chars(text.data(), text.data() + text.size(), value).ptr !=
      text.data() + text.size()) {
    return 2;
  }
#if defined(_WIN32)
  // Faults are reported by the crash guard; no error box may wait for a click.
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
  Worker w{reinterpret_cast<channel::Handle>(static_cast<std::uintptr_t>(value)), nullptr, {}};
#else
  Worker w{static_cast<channel::Handle>(value), nullptr, {}};
#endif
  // Installed before the first message is read, hence before any of the library's code runs.
  install_crash_guard(w.channel);
  std::string message;
  while (channel::read_message(w.channel, &message)) {
    channel::Reader in(message);
    const char tag = in.tag();
    // An unknown tag makes ok false without calling either method.
    const bool ok = tag == channel::kLoad ? w.load(in) : tag == channel::kCalls && w.calls(in);
    if (!ok) return 1;
  }
  return 0;
}

}  // namespace vk38if::cli
