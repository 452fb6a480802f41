// library_process.h: the library under test runs in a worker process, never in the tool's
// own. On Linux the worker is a fork of the tool made before anything of the library is
// loaded; on Windows it is this same program started again in its hidden worker mode
// (`vk38if __worker CHANNEL`). It loads the library and calls its routines on frames that the
// tool sends over a channel (a socket pair on Linux, a named pipe on Windows), and sends the
// frames back after the calls. The tool takes every verdict, so a library that crashes, hangs
// or ends the process, while loading or in a call, is reported by the tool that outlives it.
//
// Each batch of calls must come back within the deadline; a batch that does not, or whose
// worker ends without a word, is run again one call at a time in a new worker, so that the
// call is named. A fault in a call (access violation, stack overflow, ...) is caught in the
// worker, which says which call and which fault before it ends. On Linux the worker is killed
// with the tool (PR_SET_PDEATHSIG); on Windows it runs in a job object that kills it when the
// tool's handle closes.
#ifndef VK38IF_CLI_LIBRARY_PROCESS_H
#define VK38IF_CLI_LIBRARY_PROCESS_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "channel.h"
#include "host_frame.h"

namespace vk38if::cli {

// The deadline of a call (and of the load) unless --timeout says otherwise.
inline constexpr double kDefaultTimeoutSeconds = 10;

// What loading the library in the child gave.
struct LoadResult {
  enum class Ending {
    kNone,     // the child is running: the library loaded, or the loader refused it
    kCrashed,  // a fault in its start-up code
    kExited,   // it called exit()
    kEnded,    // the process ended otherwise (_exit, ExitProcess, a signal)
    kTimedOut  // the load did not finish within the deadline
  };
  Ending ending = Ending::kNone;
  std::string ending_text;  // "signal 11", "exit status 0", ...
  bool loaded = false;
  std::string error;        // the loader's reason when it did not load
  std::string module_file;
  std::string version;      // "" with version_why set when there is none
  std::string version_why;
  bool resolves[host::kRoutineCount] = {};  // in host::kRoutines order
  int ordinals = -1;  // Windows: 1 when ordinals 1 to 4 are the four names in order, else 0
};

// One call: the routine and its frame, replaced by the frame after the call (where the call
// did not return, a frame after may be partly read: the caller uses only those before it).
struct ChildCall {
  host::Routine routine;
  host::Frame frame;
};

// How a batch of calls went.
struct CallOutcome {
  enum class Kind { kReturned, kCrashed, kTimedOut, kEnded };
  Kind kind = Kind::kReturned;
  std::size_t index = 0;  // the call that did not return (not kReturned)
  std::string what;       // "access violation", "exit status 0", ...
};

class LibraryProcess {
 public:
  // Starts the child and loads the library at path (a full path) in it.
  LibraryProcess(std::string path, double timeout_seconds);
  ~LibraryProcess();
  LibraryProcess(const LibraryProcess &) = delete;
  LibraryProcess &operator=(const LibraryProcess &) = delete;

  const LoadResult &load() const { return load_; }
  double timeout_seconds() const { return timeout_seconds_; }

  // Makes the calls in order, under the x87 control word given (-1: the child's own), and
  // replaces each frame by the frame after its call. Where a call does not return, the calls
  // before it hold their frames after, and the child is started again for the next batch.
  CallOutcome call(std::vector<ChildCall> &calls, int control_word);

 private:
  struct Child;
  bool start();
  void stop();
  CallOutcome run_batch(std::vector<ChildCall> &calls, std::size_t first, std::size_t count,
                        int control_word);

  std::string path_;
  double timeout_seconds_;
  LoadResult load_;
  Child *child_ = nullptr;
  channel::Writer request_{channel::kCalls};  // kept, with their room, from batch to batch
  std::string reply_;
};

// The worker: `vk38if __worker CHANNEL` on Windows, called in the fork on Linux, CHANNEL
// being the handle or descriptor of its end. Returns the exit status.
int run_worker(const std::vector<std::string> &args);
inline constexpr char kWorkerCommand[] = "__worker";

}  // namespace vk38if::cli

#endif  // VK38IF_CLI_LIBRARY_PROCESS_H
