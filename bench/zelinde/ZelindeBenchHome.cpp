// The processor reads and writes its user files while it is built and destroyed: keep the
// benchmark's copies in a scratch folder.
#include <juce_core/juce_core.h>

#include <cstdlib>

namespace
{
struct BenchHome
{
    BenchHome()
    {
        auto dir = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("zelinde-bench-home");
        dir.createDirectory();
        setenv ("ZELINDE_HOME", dir.getFullPathName().toRawUTF8(), 1);
    }
} bench_home;
} // namespace
