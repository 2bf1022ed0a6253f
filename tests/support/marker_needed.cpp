// The library the marker library needs: loading the marker also finds this one.
extern "C" __attribute__((visibility("default"))) const char* marker_needed_word()
{
    return "loaded";
}
