/*
 * Steps one scenario through the input until the data is used up or a step returns false, then
 * returns its failure text.
 */
#include "WidgetsCheck.h"

#include "FuzzInput.h"
#include "WidgetScenario.h"

namespace mox::GUI::Testing {

std::string CheckWidgetScenario(const std::uint8_t* data, std::size_t size)
{
    Reader in(data, size);
    std::string failure;
    {
        Scenario scenario;
        while (!in.Done() && scenario.Step(in)) {}
        failure = scenario.Failure();
    }
    return failure;
}

}  // namespace mox::GUI::Testing
