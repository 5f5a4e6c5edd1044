// Fontconfig keeps its caches for the life of the process and frees them to nobody; text in the pictures that the
// content tool draws reaches it through the SVG renderer.
extern "C" const char* __lsan_default_suppressions();  // NOLINT: the leak checker looks this name up

extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
