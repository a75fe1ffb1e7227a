#ifndef MOX_GUI_DEMO_FIXTURES_H
#define MOX_GUI_DEMO_FIXTURES_H

#include <gui/Emittable.h>

#include <string>

// Writes "a b" and a newline to standard output and returns "oui".
std::string func(int a, int b);

// Connects, on the registry it is given, a callback under "stupid" that
// calls its own func with 1 and 2. The registry must not emit "stupid" once
// the object is gone.
class stupid {
public:
    explicit stupid(mox::GUI::Emittable<int>& emitter);

private:
    std::string func(int a, int b);
};

#endif
