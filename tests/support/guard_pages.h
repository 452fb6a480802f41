// guard_pages.h: memory whose pages are no-access until opened, and calls whose stray accesses
// fault there and are caught. Linux: mmap/mprotect, SIGSEGV caught with sigsetjmp. Windows:
// VirtualAlloc/VirtualProtect, the access violation caught by a vectored exception handler
// that resumes the thread at a landing function, which jumps back to the call's start.
#ifndef VK38IF_TESTS_GUARD_PAGES_H
#define VK38IF_TESTS_GUARD_PAGES_H

#include <cstddef>
#include <cstdint>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#else
#include <setjmp.h>
#include <signal.h>
#include <sys/mman.h>
#include <ucontext.h>

#include <cstring>
#include <unistd.h>
#endif

namespace vk38if::test {

enum class PageAccess { kNone, kRead, kReadWrite };

// A run of pages, all no-access when made. Each page's access is tracked, so that a test can
// tell whether an element could have been touched without a fault.
class GuardedPages {
 public:
  explicit GuardedPages(std::size_t pages) : access_(pages, PageAccess::kNone) {
#if defined(_WIN32)
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    page_size_ = info.dwPageSize;
    void *p = VirtualAlloc(nullptr, pages * page_size_, MEM_RESERVE | MEM_COMMIT, PAGE_NOACCESS);
    base_ = static_cast<std::byte *>(p);
#else
    page_size_ = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    void *p = mmap(nullptr, pages * page_size_, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    base_ = p == MAP_FAILED ? nullptr : static_cast<std::byte *>(p);
#endif
  }
  GuardedPages(const GuardedPages &) = delete;
  GuardedPages &operator=(const GuardedPages &) = delete;
  ~GuardedPages() {
    if (!base_) return;
#if defined(_WIN32)
    VirtualFree(base_, 0, MEM_RELEASE);
#else
    munmap(base_, access_.size() * page_size_);
#endif
  }

  bool ok() const { return base_ != nullptr && failures_ == 0; }
  std::size_t page_size() const { return page_size_; }
  std::size_t pages() const { return access_.size(); }
  std::byte *page(std::size_t index) const { return base_ + index * page_size_; }

  // Sets the access of page `index`.
  void set(std::size_t index, PageAccess a) {
#if defined(_WIN32)
    const DWORD prot = a == PageAccess::kNone   ? PAGE_NOACCESS
                       : a == PageAccess::kRead ? PAGE_READONLY
                                                : PAGE_READWRITE;
    DWORD old;
    if (!VirtualProtect(page(index), page_size_, prot, &old)) ++failures_;
#else
    const int prot = a == PageAccess::kNone   ? PROT_NONE
                     : a == PageAccess::kRead ? PROT_READ
                                              : PROT_READ | PROT_WRITE;
    if (mprotect(page(index), page_size_, prot) != 0) ++failures_;
#endif
    access_[index] = a;
  }

  // Access of the page that holds `address`; kNone outside these pages.
  PageAccess access_at(const void *address) const {
    const auto a = reinterpret_cast<std::uintptr_t>(address);
    const auto b = reinterpret_cast<std::uintptr_t>(base_);
    if (!base_ || a < b || a >= b + access_.size() * page_size_) return PageAccess::kNone;
    return access_[(a - b) / page_size_];
  }

 private:
  std::byte *base_ = nullptr;
  std::size_t page_size_ = 0;
  std::vector<PageAccess> access_;
  int failures_ = 0;
};

// A memory access that faulted: its address, and whether it was a write (where the system
// says: write_known is false under an emulator that gives no syndrome of the fault).
struct Fault {
  bool happened = false;
  std::uintptr_t address = 0;
  bool write = false;
  bool write_known = true;
};

namespace detail {

inline volatile std::uintptr_t g_fault_address = 0;
inline volatile int g_fault_write = 0;
inline volatile int g_fault_write_known = 1;

#if defined(_WIN32)
// __builtin_setjmp/__builtin_longjmp restore the frame, stack pointer and resume address only:
// no unwinding, which the landing function below could not do, having no caller.
inline void *g_resume[5];

[[noreturn]] inline void land_after_fault() { __builtin_longjmp(g_resume, 1); }

inline LONG CALLBACK on_access_violation(EXCEPTION_POINTERS *e) {
  if (e->ExceptionRecord->ExceptionCode != EXCEPTION_ACCESS_VIOLATION) {
    return EXCEPTION_CONTINUE_SEARCH;
  }
  // ExceptionInformation: [0] 0 read, 1 write, 8 execute; [1] the address.
  g_fault_write = e->ExceptionRecord->ExceptionInformation[0] == 1;
  g_fault_address = static_cast<std::uintptr_t>(e->ExceptionRecord->ExceptionInformation[1]);
  // Resume in land_after_fault on the stack below the faulting frame, aligned as on entry to
  // a function (the return address slot leaves rsp 8 below a 16-byte boundary).
  CONTEXT *c = e->ContextRecord;
  c->Rsp = ((c->Rsp - 256) & ~static_cast<DWORD64>(15)) - 8;
  c->Rip = reinterpret_cast<DWORD64>(&land_after_fault);
  return EXCEPTION_CONTINUE_EXECUTION;
}
#else
inline sigjmp_buf g_resume;

inline void on_fault_signal(int, siginfo_t *info, void *context) {
  g_fault_address = reinterpret_cast<std::uintptr_t>(info->si_addr);
#if defined(__x86_64__)
  // Bit 1 of the page-fault error code is set for a write.
  const auto *uc = static_cast<const ucontext_t *>(context);
  g_fault_write = (uc->uc_mcontext.gregs[REG_ERR] & 2) != 0;
#elif defined(__aarch64__)
  // The kernel's esr_context record among those after the registers: bit 6 (WnR) of the
  // syndrome of a data abort is set for a write.
  const auto *uc = static_cast<const ucontext_t *>(context);
  const unsigned char *record = uc->uc_mcontext.__reserved;
  const unsigned char *end = record + sizeof uc->uc_mcontext.__reserved;
  g_fault_write_known = 0;  // qemu-user 7.2 writes no esr_context
  while (record + 8 <= end) {
    std::uint32_t magic;
    std::uint32_t size;
    std::memcpy(&magic, record, 4);
    std::memcpy(&size, record + 4, 4);
    if (magic == 0 || size < 8) break;
    if (magic == 0x45535201u && size >= 16) {  // ESR_MAGIC
      std::uint64_t esr;
      std::memcpy(&esr, record + 8, 8);
      g_fault_write = (esr & (std::uint64_t{1} << 6)) != 0;
      g_fault_write_known = 1;
      break;
    }
    record += size;
  }
#else
  (void)context;
#endif
  siglongjmp(g_resume, 1);
}
#endif

}  // namespace detail

// Runs call(), which must hold no object with a destructor: a fault abandons its frames.
// Returns the first fault, or a Fault with happened == false. Not reentrant, one thread only.
template <typename Call>
Fault run_guarded(Call &&call) {
  Fault fault;
#if defined(_WIN32)
  void *handler = AddVectoredExceptionHandler(1, detail::on_access_violation);
  if (__builtin_setjmp(detail::g_resume) == 0) {
    call();
  } else {
    fault.happened = true;
  }
  RemoveVectoredExceptionHandler(handler);
#else
  struct sigaction action = {};
  struct sigaction old_segv = {};
  struct sigaction old_bus = {};
  action.sa_sigaction = detail::on_fault_signal;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  sigaction(SIGSEGV, &action, &old_segv);
  sigaction(SIGBUS, &action, &old_bus);
  if (sigsetjmp(detail::g_resume, 1) == 0) {
    call();
  } else {
    fault.happened = true;
  }
  sigaction(SIGSEGV, &old_segv, nullptr);
  sigaction(SIGBUS, &old_bus, nullptr);
#endif
  if (fault.happened) {
    fault.address = detail::g_fault_address;
    fault.write = detail::g_fault_write != 0;
    fault.write_known = detail::g_fault_write_known != 0;
  }
  return fault;
}

}  // namespace vk38if::test

#endif  // VK38IF_TESTS_GUARD_PAGES_H
