// Poppler looks up the standard 14 fonts through fontconfig, which parses its configuration once
// per process and keeps part of it until exit; LeakSanitizer reports that as a leak of the system
// library, not of ours. Listed among the sources of each test program whose tests render text.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
