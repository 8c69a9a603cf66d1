#pragma once

/// Root reads and lists whatever the permission bits say, and the tests run as root in CI: what an
/// ordinary user meets (a folder or a file they may not read) is tested as such a user.
namespace OrdinaryUser {

/// When the tests run as root: runs the current test again, alone, in a new process of this test
/// program as the unprivileged user "nobody" (with a home and a temporary folder of its own), fails
/// the current test with that run's output unless it passed, and returns true, so that the caller
/// returns at once. Where "nobody" cannot reach this program, the new process is root without the
/// capabilities that pass over permission bits. Returns false for a process those bits bind (an
/// ordinary user, or that new process), which runs the test's body itself.
bool ranTheTestAsNobody();

} // namespace OrdinaryUser
