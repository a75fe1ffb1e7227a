// The filtered list: which rows match, what it tells its views of a new
// filter and of the source's changes, the filter worked out in slices from
// the timers while a list over it scrolls, and a randomised run against a
// plain filter of a plain list.
#include "support/WidgetTest.h"

#include <gui/FilterListModel.h>
#include <gui/ListView.h>
#include <gui/StringListModel.h>
#include <gui/TextMatch.h>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace mox::GUI::Testing {
namespace {

// Checks a filtered view of a list by comparing its rows, and the notices it sends, with lists
// written out by hand or worked out plainly. TextsOf copies a model's rows into a vector, so that
// whole lists can be compared at once. Recorder observes the filtered model and keeps its own row
// count from the notices, which has to agree with the model at each insertion and removal. A
// change made to the source reaches the filter, then the recorder or a ListView over it. Where the
// filter works in slices, the tests drive it by firing the application's timers by hand.
std::vector<std::string> TextsOf(const ListModel& model)
{
    std::vector<std::string> texts;
    for (std::size_t row = 0; row < model.RowCount(); ++row) {
        texts.push_back(model.Text(row));
    }
    return texts;
}

// Writes down each notice, checking that the model already answers with
// the rows the notice tells of.
class Recorder : public ListModel::Observer {
public:
    // Rows starts at 0 whatever the model holds. A test that expects insertions or removals has to
    // set it to the model's RowCount() after construction; one whose first notice is a reset need
    // not.
    explicit Recorder(ListModel& model) : Model(model) { model.AddObserver(*this); }
    // The model is held by reference and used here, so it has to outlive the recorder. The tests
    // declare the recorder after the model for that reason.
    ~Recorder() { Model.RemoveObserver(*this); }
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    std::vector<std::string> Notices;
    std::size_t Rows = 0;

    void RowsInserted(std::size_t first, std::size_t count) override
    {
        Rows += count;
        Record("inserted", first, count);
    }
    void RowsRemoved(std::size_t first, std::size_t count) override
    {
        Rows -= count;
        Record("removed", first, count);
    }
    void RowsChanged(std::size_t first, std::size_t count) override { Record("changed", first, count); }
    // The permutation is not kept: a reorder leaves the number of rows alone, and the tests read
    // the new order from the model itself.
    void RowsReordered(const std::vector<std::size_t>&) override { Notices.emplace_back("reordered"); }
    void ModelReset() override
    {
        // Taken from the model instead of counted, so the running count starts afresh from here.
        Rows = Model.RowCount();
        Notices.emplace_back("reset");
    }
    void ModelDestroyed() override { Notices.emplace_back("destroyed"); }

private:
    void Record(const char* what, std::size_t first, std::size_t count)
    {
        // Rows already includes this notice, so the two agree only if the model changed its rows
        // before telling of it, and told of one run at a time.
        EXPECT_EQ(Rows, Model.RowCount()) << what << " " << first << " " << count;
        Notices.push_back(std::string(what) + " " + std::to_string(first) + " " + std::to_string(count));
    }

    ListModel& Model;
};

TEST(TextMatch, PartsMatchRegardlessOfCase)
{
    struct Case {
        const char* Part;
        const char* Text;
        bool Matches;
    };
    // Case is folded beyond ASCII, as the accented and Greek rows show, but accents are kept:
    // "ete" is not found in "été". An empty part is in every text, and an empty text holds no
    // other part.
    const std::vector<Case> cases = {
        {"an", "Banana", true},
        {"AN", "banana", true},
        {"nab", "Banana", false},
        {"", "anything", true},
        {"\u00e9t\u00e9", "\u00c9T\u00c9 2024", true},
        {"ete", "\u00e9t\u00e9", false},
        {"x", "", false},
        {"\u03a3", "\u03c3\u03bf\u03c6\u03af\u03b1", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Implementation::SubstringMatch(c.Part)(c.Text), c.Matches) << c.Part << " in " << c.Text;
    }
    // Every text that holds "bana" also holds "an", so the longer part can only drop rows from the
    // shorter one's result. The reverse does not hold: "Mango" has "an" but not "bana".
    EXPECT_TRUE(Implementation::SubstringMatch("bana").Narrows(Implementation::SubstringMatch("an")));
    EXPECT_FALSE(Implementation::SubstringMatch("an").Narrows(Implementation::SubstringMatch("bana")));
}

class FilterTest : public WidgetTest {
protected:
    // Declared before Filtered, which is built from it and so is also destroyed before it.
    StringListModel Source{"apple", "Banana", "cherry", "banana split", "date", "Mango"};
    FilterListModel Filtered{Source};
};

TEST_F(FilterTest, KeepsTheRowsThatHoldThePart)
{
    EXPECT_EQ(TextsOf(Filtered), Source.Strings()) << "no filter: every row";
    Filtered.SetFilter("an");
    EXPECT_EQ(TextsOf(Filtered), (std::vector<std::string>{"Banana", "banana split", "Mango"}));
    // Filtered rows 0, 1 and 2 are source rows 1, 3 and 5. The two lookups go opposite ways, and
    // "apple", source row 0, has no filtered row.
    EXPECT_EQ(Filtered.SourceRow(1), 3u);
    EXPECT_EQ(Filtered.RowOfSource(5), std::optional<std::size_t>(2));
    EXPECT_EQ(Filtered.RowOfSource(0), std::nullopt);
    Filtered.SetFilter("");
    EXPECT_EQ(Filtered.RowCount(), 6u);
}

TEST_F(FilterTest, ANewFilterTellsWhatWentAndCame)
{
    Recorder recorder(Filtered);
    recorder.Rows = Filtered.RowCount();
    Filtered.SetFilter("an");
    // Each position counts in the list as the notices before it left it. "apple" goes from 0, then
    // "cherry" is at 1 behind "Banana", then "date" is at 2 behind "banana split".
    EXPECT_EQ(recorder.Notices, (std::vector<std::string>{"removed 0 1", "removed 1 1", "removed 2 1"}));
    recorder.Notices.clear();
    Filtered.SetFilter("a");
    // "apple" comes in at 0, which moves "Banana" and "banana split" to 1 and 2, so "date" comes
    // in at 3, before "Mango".
    EXPECT_EQ(recorder.Notices, (std::vector<std::string>{"inserted 0 1", "inserted 3 1"}));
}

TEST_F(FilterTest, ManyRunsComeAsAReset)
{
    std::vector<std::string> rows;
    rows.reserve(1000);
    for (int row = 0; row < 1000; ++row) {
        // Alternating texts put each of the 500 rows that go in a run of its own, the worst case
        // for telling run by run.
        rows.emplace_back(row % 2 == 0 ? "even" : "odd");
    }
    Source.SetStrings(rows);
    Recorder recorder(Filtered);
    Filtered.SetFilter("even");
    EXPECT_EQ(recorder.Notices, std::vector<std::string>{"reset"});
    EXPECT_EQ(Filtered.RowCount(), 500u);
}

TEST_F(FilterTest, FollowsTheSourcesChanges)
{
    Filtered.SetFilter("an");
    Recorder recorder(Filtered);
    recorder.Rows = Filtered.RowCount();
    struct Case {
        const char* What;
        std::function<void()> Change;
        std::vector<std::string> Rows;
        std::vector<std::string> Notices;
    };
    // The cases build on each other: each changes the source the one before it left, so their
    // order matters. After the two insertions, for example, "Banana" is source row 3 but filtered
    // row 1, hence Remove(3) and "removed 1 1".
    const std::vector<Case> cases = {
        {"a matching row inserted",
         [&] { Source.Insert(1, "anchor"); },
         {"anchor", "Banana", "banana split", "Mango"},
         {"inserted 0 1"}},
        {"another row inserted", [&] { Source.Insert(0, "fig"); }, {"anchor", "Banana", "banana split", "Mango"}, {}},
        {"a matching row removed", [&] { Source.Remove(3); }, {"anchor", "banana split", "Mango"}, {"removed 1 1"}},
        {"a row changed out of the filter",
         [&] { Source.SetText(2, "cherry"); },
         {"banana split", "Mango"},
         {"removed 0 1"}},
        {"a row changed into it",
         [&] { Source.SetText(0, "fandango"); },
         {"fandango", "banana split", "Mango"},
         {"inserted 0 1"}},
        {"a row changed within it",
         [&] { Source.SetText(0, "Fandango"); },
         {"Fandango", "banana split", "Mango"},
         {"changed 0 1"}},
        {"sorted", [&] { Source.Sort(); }, {"Fandango", "Mango", "banana split"}, {"reordered"}},
        {"reset",
         [&] {
             Source.SetStrings({"pan", "pot"});
         },
         {"pan"},
         {"reset"}},
    };
    for (const Case& c : cases) {
        recorder.Notices.clear();
        c.Change();
        EXPECT_EQ(TextsOf(Filtered), c.Rows) << c.What;
        EXPECT_EQ(recorder.Notices, c.Notices) << c.What;
    }
}

TEST_F(FilterTest, ASelectionOverTheFilterStaysOnTheRowsThatStillMatch)
{
    ListView list(App, {0, 0, 200, 200}, 0, Filtered);
    list.SetSelectionMode(SelectionMode::Multiple);
    list.SelectRange(0, 6);
    Watch(list, ListView::SelectionChanged);
    Filtered.SetFilter("an");
    EXPECT_EQ(list.Selection().Count(), 3u);
    EXPECT_EQ(list.RowCount(), 3u);
    EXPECT_FALSE(TakeSignals().empty());
    Filtered.SetFilter("ban");
    EXPECT_EQ(list.Selection().Count(), 2u) << "Banana and banana split";
}

// A view's callback that changes the source, or the filter, while a new
// filter is told: the rows end as the filter of the source as it stands.
TEST_F(FilterTest, ACallbackChangesTheSourceOrTheFilterWhileOneIsTold)
{
    ListView list(App, {0, 0, 200, 200}, 0, Filtered);
    list.SetSelectionMode(SelectionMode::Multiple);
    list.SelectAll();
    int calls = 0;
    // The counter makes each change happen once, on the first and second signals; later signals
    // change nothing, so the callback cannot go on feeding itself.
    list.Connect(ListView::SelectionChanged, [&] {
        if (++calls == 1) {
            Source.Insert(0, "banana bread");
        } else if (calls == 2) {
            Filtered.SetFilter("ban");
        }
    });
    Filtered.SetFilter("an");
    // "banana bread" came from the first callback, and "Mango", which matches "an", is gone
    // because the filter set inside the callback wins over the outer one.
    EXPECT_EQ(TextsOf(Filtered), (std::vector<std::string>{"banana bread", "Banana", "banana split"}));
    EXPECT_EQ(list.RowCount(), 3u);
    for (std::size_t row = 0; row < list.RowCount(); ++row) {
        EXPECT_EQ(list.Text(row), TextsOf(Filtered)[row]);
    }
}

TEST(FilterLifetime, TheSourceGoesFirst)
{
    auto source = std::make_unique<StringListModel>(std::vector<std::string>{"one", "two"});
    FilterListModel filtered(*source);
    filtered.SetFilter("o");
    source.reset();
    EXPECT_EQ(filtered.Source(), nullptr);
    EXPECT_EQ(filtered.RowCount(), 0u);
    // "two" would match if the filter had kept anything of the source that is gone.
    filtered.SetFilter("t");
    EXPECT_EQ(filtered.RowCount(), 0u);
}

// In slices from the timers: the rows stay the last filter's while a list
// over them scrolls, and then are what the filter at once gives.
TEST(FilterIncrementally, TheListStaysUsableWhileAFilterIsWorkedOut)
{
    Application app(Application::WithoutTrace);
    std::vector<std::string> rows;
    rows.reserve(100000);
    for (int row = 0; row < 100000; ++row) {
        rows.push_back("Row " + std::to_string(row));
    }
    StringListModel source(rows);
    FilterListModel filtered(source);
    filtered.SetIncremental(&app, std::chrono::milliseconds(0));
    ListView list(app, {0, 0, 200, 200}, 0, filtered);
    filtered.SetFilter("77");
    EXPECT_TRUE(filtered.IsFiltering());
    EXPECT_EQ(filtered.RowCount(), 100000u) << "until the filter is complete";
    int slices = 0;
    // The bound on slices ends the test with a failure, instead of a hang, if the filter never
    // completes.
    while (filtered.IsFiltering() && slices < 1000) {
        app.FireTimers();
        // Scrolling between slices makes the list move over the old rows while the new ones are
        // still being worked out.
        list.ScrollTo(list.ScrollOffset() + 50);
        EXPECT_EQ(list.RowCount(), filtered.RowCount());
        ++slices;
    }
    EXPECT_FALSE(filtered.IsFiltering());
    EXPECT_GT(slices, 5) << "in slices of a block of rows at least";
    FilterListModel atOnce(source);
    atOnce.SetFilter("77");
    EXPECT_EQ(TextsOf(filtered), TextsOf(atOnce));
    EXPECT_EQ(list.RowCount(), atOnce.RowCount());

    // A filter given while one is worked out starts over.
    filtered.SetFilter("1");
    app.FireTimers();
    // "12" arrives after a single firing for "1", so the result has to cover the rows that firing
    // did not reach too.
    filtered.SetFilter("12");
    while (filtered.IsFiltering() && slices < 2000) {
        app.FireTimers();
        ++slices;
    }
    atOnce.SetFilter("12");
    EXPECT_EQ(TextsOf(filtered), TextsOf(atOnce));
}

// Random changes of the source and of the filter, at once and in slices:
// the rows are always what a plain filter of a plain list gives.
TEST(FilterRandomly, AgreesWithAPlainFilterOfAPlainList)
{
    Application app(Application::WithoutTrace);
    // A fixed seed repeats the same steps on each run, so the step number in a failure message is
    // enough to find it again.
    std::mt19937 random(17);
    // The empty part keeps every row, and "x" keeps none, since the rows are made of a, b and n
    // alone.
    const char* words[] = {"an", "ban", "Bab", "nab", "A", "", "b", "x"};
    std::vector<std::string> plain;
    plain.reserve(300);
    const auto word = [&] {
        std::string text;
        for (int letter = 0; letter < 4; ++letter) {
            text += "abnAB"[random() % 5];
        }
        return text;
    };
    for (int row = 0; row < 300; ++row) {
        plain.push_back(word());
    }
    StringListModel source(plain);
    FilterListModel filtered(source);
    Recorder recorder(filtered);
    recorder.Rows = filtered.RowCount();
    for (int step = 0; step < 600; ++step) {
        // The list starts at 300 rows and shrinks only while it has more than 100, so the modulo
        // never divides by zero and the index is always a valid row.
        const std::size_t at = random() % plain.size();
        switch (random() % 7) {
        case 0:
            plain.insert(plain.begin() + static_cast<std::ptrdiff_t>(at), word());
            source.Insert(at, plain[at]);
            break;
        case 1:
            if (plain.size() > 100) {
                plain.erase(plain.begin() + static_cast<std::ptrdiff_t>(at));
                source.Remove(at);
            }
            break;
        case 2:
            plain[at] = word();
            source.SetText(at, plain[at]);
            break;
        case 3:
            source.Sort(random() % 2 == 0);
            // The order is taken from the source, not sorted again here: what is tested is that
            // the filter follows it.
            plain = source.Strings();
            break;
        case 4:
            // This can fall while a filter is still being worked out, so switching between the two
            // ways midway is tried as well.
            filtered.SetIncremental(random() % 2 == 0 ? &app : nullptr, std::chrono::milliseconds(0));
            break;
        case 5:
            app.FireTimers();
            break;
        default:
            filtered.SetFilter(words[random() % 8]);
            break;
        }
        // Checked even while a filter is pending, since the notices have to add up at every step.
        ASSERT_EQ(recorder.Rows, filtered.RowCount()) << "step " << step;
        // Until the filter completes, the rows may still be the previous filter's, so there is
        // nothing to compare them with yet.
        if (filtered.IsFiltering()) {
            continue;
        }
        std::vector<std::string> expected;
        const Implementation::SubstringMatch match(filtered.Filter());
        for (const std::string& text : plain) {
            if (match(text)) {
                expected.push_back(text);
            }
        }
        ASSERT_EQ(TextsOf(filtered), expected) << "step " << step << " filter " << filtered.Filter();
    }
}

}  // namespace
}  // namespace mox::GUI::Testing
