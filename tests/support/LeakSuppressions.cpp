// Poppler looks up the standard 14 fonts through fontconfig, which parses its configuration once
// per process and keeps part of it until exit; OpenSSL 3 keeps a thread's state until that thread
// ends, so a worker thread still winding down when a test program exits leaves it behind.
// LeakSanitizer reports both as leaks of the system libraries, not of ours. Listed among the
// sources of each test program whose tests render text or encrypt projects on worker threads.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libcrypto.so\n";
}
