#include <gallery/MorePage.h>

#include <iomanip>
#include <ostream>

namespace gallery {

namespace {

constexpr float Margin = 10;
constexpr float Spacing = 10;

}  // namespace

MorePage::MorePage(mox::GUI::TabWidget& tabs, std::ostream& log)
    : Page(tabs.AddPage("More")),
      CountLabel(Page, "Count"),
      Count(Page),
      ScaleLabel(Page, "Scale"),
      Scale(Page),
      Log(log)
{
    Count.SetRange(0, 100);
    Count.SetValue(50);
    Scale.SetRange(0.25, 4);
    Scale.SetStep(0.25);
    Scale.SetSuffix(" \u00d7");
    Scale.SetValue(1);
    BuildLayout();
    tabs.SetPageLayout(tabs.Count() - 1, Whole);
    Connect();
}

void MorePage::BuildLayout()
{
    Numbers.SetSpacing(Spacing);
    Numbers.Add(CountLabel, 0, 0);
    Numbers.Add(Count, 0, 1);
    Numbers.Add(ScaleLabel, 1, 0);
    Numbers.Add(Scale, 1, 1);
    NumbersRow.Add(Numbers);
    NumbersRow.AddStretch();

    Whole.SetMargins(Margin, Margin, Margin, Margin);
    Whole.SetSpacing(Spacing);
    Whole.Add(NumbersRow);
    Whole.AddStretch();
}

void MorePage::Connect()
{
    Count.Connect(mox::GUI::SpinBox::ValueChanged, [this] { Log << "ValueChanged Count " << Count.Value() << "\n"; });
    Scale.Connect(mox::GUI::DoubleSpinBox::ValueChanged, [this] {
        Log << "ValueChanged Scale " << std::fixed << std::setprecision(Scale.Decimals()) << Scale.Value() << "\n";
    });
}

}  // namespace gallery
