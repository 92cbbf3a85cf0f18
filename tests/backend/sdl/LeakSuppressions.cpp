// Leak checking in sanitizer runs: the desktop bus library keeps a process-wide
// read buffer that SDL never shuts down. Only that library is exempt.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
