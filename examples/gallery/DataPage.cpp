#include <gallery/DataPage.h>

#include <ostream>
#include <string>
#include <vector>

namespace gallery {

namespace {

constexpr float Margin = 10;

std::vector<std::string> ItemTexts()
{
    std::vector<std::string> items;
    items.reserve(DataRows);
    for (int item = 1; item <= DataRows; ++item) {
        items.push_back("Item " + std::to_string(item));
    }
    return items;
}

}  // namespace

DataPage::DataPage(mox::GUI::TabWidget& tabs, std::ostream& log)
    : Page(tabs.AddPage("Data")),
      Items(Page, ItemTexts()),
      Log(log)
{
    Whole.SetMargins(Margin, Margin, Margin, Margin);
    Whole.Add(Items, 1);
    tabs.SetPageLayout(tabs.Count() - 1, Whole);
    Items.Connect(mox::GUI::ListView::Clicked, [this] { Log << "Clicked " << Items.CurrentText() << "\n"; });
}

}  // namespace gallery
