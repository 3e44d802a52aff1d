// A module for the loader's tests, written beside the test programs.
extern "C" __attribute__((visibility("default"))) int SorviLoaderTestAnswer()
{
    return 42;
}
