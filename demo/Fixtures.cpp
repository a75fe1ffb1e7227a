/*
 * Hooks a member function with bound arguments into a registry, so that an emit ends in the free
 * function that prints.
 */
#include "Fixtures.h"

#include <gui/Event.h>
#include <gui/MemberFunctions.h>

#include <iostream>

std::string func(int a, int b)
{
    std::cout << a << " " << b << "\n";
    return "oui";
}

stupid::stupid(mox::GUI::Emittable<int>& emitter)
{
    using Functor = mox::GUI::MemberFunction1<stupid, std::string, int, int>;
    emitter.Connect("stupid", mox::GUI::Event<>::MakeCallback(Functor(this, &stupid::func), 1, 2));
}

std::string stupid::func(int a, int b)
{
    // The leading :: picks the free function; without it this would call itself without end.
    return ::func(a, b);
}
