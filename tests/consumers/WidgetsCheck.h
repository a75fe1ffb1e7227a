#ifndef MOX_GUI_TESTS_CONSUMERS_WIDGETSCHECK_H
#define MOX_GUI_TESTS_CONSUMERS_WIDGETSCHECK_H

#include <gui/Font.h>

#include <iostream>

// Uses the widgets library as its users do: finds a font through fontconfig
// and reads its metrics. Says on standard error what is wrong.
inline bool FindsAFont()
{
    const mox::GUI::Font font = mox::GUI::Font::Find("sans-serif", 16);
    if (!(font.LineHeight() > 0)) {
        std::cerr << "consumer: the font found has a line height of " << font.LineHeight() << '\n';
        return false;
    }
    return true;
}

#endif
