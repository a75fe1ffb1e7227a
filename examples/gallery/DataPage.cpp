/*
 * Fills one tab with a list and a table side by side and logs the current text of whichever is
 * clicked. The list gets its strings once, at construction, while the table is given a model that
 * works out its answers from a constant array. The constructor builds both widgets on the page it
 * has just added, arranges them in a row, hands that row to the tabs and connects the clicks last.
 */
#include <gallery/DataPage.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

namespace gallery {

namespace {

constexpr float Margin = 10;
// Wide enough for the longest name, "Phosphorus".
constexpr float NameWidth = 110;

struct Element {
    const char* Symbol;
    const char* Name;
};

constexpr std::array<Element, 20> FirstElements{{
    {"H", "Hydrogen"}, {"He", "Helium"},    {"Li", "Lithium"},   {"Be", "Beryllium"}, {"B", "Boron"},
    {"C", "Carbon"},   {"N", "Nitrogen"},   {"O", "Oxygen"},     {"F", "Fluorine"},   {"Ne", "Neon"},
    {"Na", "Sodium"},  {"Mg", "Magnesium"}, {"Al", "Aluminium"}, {"Si", "Silicon"},   {"P", "Phosphorus"},
    {"S", "Sulfur"},   {"Cl", "Chlorine"},  {"Ar", "Argon"},     {"K", "Potassium"},  {"Ca", "Calcium"},
}};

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

std::size_t Elements::RowCount() const
{
    return FirstElements.size();
}

std::size_t Elements::ColumnCount() const
{
    return 3;
}

// Columns 0 and 1 read the array through at(), which throws std::out_of_range for a row of 20 or
// more. Any other column gives the row counted from one, so row 0 yields "1" for Hydrogen.
std::string Elements::CellText(std::size_t row, std::size_t column) const
{
    switch (column) {
    case 0:
        return FirstElements.at(row).Name;
    case 1:
        return FirstElements.at(row).Symbol;
    default:
        return std::to_string(row + 1);
    }
}

std::string Elements::HeaderText(std::size_t column) const
{
    static const char* const Titles[] = {"Name", "Symbol", "Number"};
    return column < 3 ? Titles[column] : "";
}

mox::GUI::Alignment Elements::ColumnAlignment(std::size_t column) const
{
    return column == 2 ? mox::GUI::Alignment::End : mox::GUI::Alignment::Start;
}

DataPage::DataPage(mox::GUI::TabWidget& tabs, std::ostream& log)
    : Page(tabs.AddPage("Data")),
      Items(Page, ItemTexts()),
      Rows(Page, Table),
      Log(log)
{
    Whole.SetMargins(Margin, Margin, Margin, Margin);
    Whole.SetSpacing(Margin);
    Whole.Add(Items, 1);
    Whole.Add(Rows, 2);
    Rows.SetColumnWidth(0, NameWidth);
    // This page was the last one added, so its index is one less than the count: 1 when there are
    // two pages.
    tabs.SetPageLayout(tabs.Count() - 1, Whole);
    Items.Connect(mox::GUI::ListView::Clicked, [this] { Log << "Clicked " << Items.CurrentText() << "\n"; });
    Rows.Connect(mox::GUI::TableView::Clicked, [this] { Log << "Clicked " << Rows.CurrentText() << "\n"; });
}

}  // namespace gallery
