// Compiled apart from the other sources (no unity batch), as it defines the system's own statx.
#include "support/older_kernel.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <atomic>

namespace {
std::atomic<bool> older{false};
// The mount's id that the kernel never gives again (Linux 6.8 on); glibc 2.36 does not name it.
constexpr unsigned kUniqueMountId = 0x4000U;
}  // namespace

OlderKernel::OlderKernel() { older = true; }

OlderKernel::~OlderKernel() { older = false; }

extern "C" int statx(int folder, const char* path, int flags, unsigned mask,
                     struct statx* status) noexcept {
    using Statx = int (*)(int, const char*, int, unsigned, struct statx*);
    static const Statx real = reinterpret_cast<Statx>(::dlsym(RTLD_NEXT, "statx"));
    if (older && (mask & kUniqueMountId) != 0) mask = (mask & ~kUniqueMountId) | STATX_MNT_ID;
    return real(folder, path, flags, mask, status);
}
