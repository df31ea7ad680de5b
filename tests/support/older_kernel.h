#pragma once
// The kernel as one before Linux 6.8 answers `statx`, for the scope of a test: asked for the
// mount's id that is never given again (STATX_MNT_ID_UNIQUE), it gives the older one, which the
// kernel gives again once a mount is gone (STATX_MNT_ID in the answer's mask). Debian 12's and
// Ubuntu 22.04's kernels answer so; CI's may not. The test programs answer the file layer's own
// calls to statx so; every other call passes to the system as it is.
class OlderKernel {
  public:
    OlderKernel();
    ~OlderKernel();
    OlderKernel(const OlderKernel&) = delete;
    OlderKernel& operator=(const OlderKernel&) = delete;
};
