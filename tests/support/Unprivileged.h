#pragma once

namespace lrf::test {

// Root reads and enters everything, so what an account may not open can only be tried without
// root. Run as root, this runs the current test again in a child process as the account "nobody"
// (its own home under /tmp) and records the child's failure in this test: the caller then returns.
// Run as any other account it does nothing and returns false: the test goes on here.
bool reranUnprivileged();

}  // namespace lrf::test
