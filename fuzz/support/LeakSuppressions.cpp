// Fontconfig keeps its configuration and Mesa a few blocks of every context
// until the process ends; neither is ours to free, and libFuzzer would stop
// on them at the first input that draws text.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\nleak:libOSMesa.so\n";
}
