// X11 is kept out of FuzzSupport.h: its macros clash with JUCE's names.
#include <X11/Xlib.h>

namespace fuzzsupport
{
namespace
{
int ignoreXError (Display*, XErrorEvent*) { return 0; }
} // namespace

// A console program gets no X error handler from JUCE: without a window manager the first
// BadAtom of a message box would end it.
void prepareXDisplay()
{
    XInitThreads();
    XSetErrorHandler (ignoreXError);
}
} // namespace fuzzsupport
