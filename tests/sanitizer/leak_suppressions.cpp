// Fontconfig keeps its caches for the life of the process and frees them to nobody; text in the pictures that the
// content tool draws reaches it through the SVG renderer. D-Bus keeps the connection that SDL's video opens on a
// display for the life of the process too, which a test with a window on a virtual display meets.
extern "C" const char* __lsan_default_suppressions();  // NOLINT: the leak checker looks this name up

extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\nleak:libdbus-1.so\n"; }
