/// Counts the calls since the module was loaded.
extern "C" int NextCount() {
    static int count = 0;
    return ++count;
}
