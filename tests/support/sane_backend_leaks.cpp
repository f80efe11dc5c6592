// Memory that SANE's test backend loses itself (the buffer of a reader thread
// it stops by cancellation, and what it keeps past its exit) is no leak of
// ours. Tests hold the backend loaded (sane_test_backend.h), so the leak
// checker names it by its module and can pass over it.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libsane-test.so\n";
}
