// Poppler looks up the standard 14 fonts through fontconfig, which parses its configuration once
// per process and keeps part of it until exit; OpenSSL 3 keeps a thread's state until that thread
// ends, so a worker thread still winding down when a test program exits leaves it behind.
// LeakSanitizer reports both as leaks of the system libraries, not of ours. Every test program
// carries these suppressions, since any test that opens a project may start such a worker.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libcrypto.so\n";
}
