#pragma once
// What the tests may do that needs privileges, and why not where they may not. Run as root (as
// in CI) every test runs. Run by an ordinary user, the test programs enter a user namespace and
// a mount namespace of their own at start, mapped to root there, so that they mount a tmpfs, a
// bind mount or a read-only one, and make a PID namespace with its own /proc, as root would.
// What needs real root (a loop device, another user's identity), or a kernel that refuses such
// namespaces, leaves a test not run here: the helper that cannot make its surroundings notes
// why, and the shared main reports the test as not run, with that reason, rather than failed.
#include <QString>

// At the start of a test program, before any thread: the namespaces entered unless root. Where
// the kernel refuses them, mountingUnavailable() says so.
void enterOwnNamespacesUnlessRoot();

// Why this process cannot mount here, empty where it can. A reason is noted for the test.
QString mountingUnavailable();
// Why `what` cannot be done here, empty as real root (root of the machine's own user
// namespace). A reason is noted for the test.
QString realRootUnavailable(const QString& what);

// Why a test cannot run here for want of `what`, which this machine lacks (a device a container
// does not give, a tool not installed); noted for the test as the reasons above.
QString missingHere(const QString& what);

// The reason noted during the current test, before anything in it failed; empty where none was.
QString notRunReason();
// Forgets the note, as a new test starts.
void forgetNotRunReason();
