/*
 * Turns bytes of a fuzz input into the arguments of a widget scenario, and sorts the kinds of its
 * nodes into groups. Most readers index a small table with the byte modulo its size, some keeping
 * the extremes for the highest bytes and computing ordinary values from the rest. The functions
 * keep no state, so the same bytes give the same values; adding, removing or reordering table
 * entries therefore changes what a stored input does.
 */
#include "ScenarioValues.h"

#include <gui/CheckBox.h>
#include <gui/ComboBox.h>
#include <gui/Dialog.h>
#include <gui/GroupBox.h>
#include <gui/Menu.h>
#include <gui/Plot.h>
#include <gui/ProgressBar.h>
#include <gui/RadioButton.h>
#include <gui/RowView.h>
#include <gui/ScrollArea.h>
#include <gui/Slider.h>
#include <gui/SpinBox.h>
#include <gui/Splitter.h>
#include <gui/TabBar.h>
#include <gui/TableView.h>
#include <gui/TextEdit.h>
#include <gui/TextField.h>
#include <gui/TreeView.h>

#include <array>
#include <cmath>
#include <limits>

namespace mox::GUI::Testing {

namespace {

constexpr float Infinity = std::numeric_limits<float>::infinity();
constexpr float NotANumber = std::numeric_limits<float>::quiet_NaN();

// The modulo makes every byte a valid index: a table of 8 gives each entry 32 of the 256 bytes.
template <class Value, std::size_t Size>
Value Pick(const std::array<Value, Size>& values, std::uint8_t byte)
{
    return values[byte % Size];
}

}  // namespace

// Rests on the order of Kind: whatever is declared before PopupMenu counts as a widget, so a new
// kind must go on the right side of it.
bool IsWidget(Kind shape)
{
    return shape < Kind::PopupMenu;
}

bool IsPopup(Kind shape)
{
    return shape >= Kind::PopupMenu && shape <= Kind::Message;
}

bool IsObject(Kind shape)
{
    return IsWidget(shape) || IsPopup(shape);
}

bool IsContainer(Kind shape)
{
    return shape == Kind::Scroll || shape == Kind::Pages || shape == Kind::Split || shape == Kind::Group ||
        shape == Kind::Modal;
}

bool IsView(Kind shape)
{
    return shape == Kind::List || shape == Kind::Tree || shape == Kind::Table;
}

// TableData is a table model by IsTableModel as well, so the two answers overlap and neither rules
// out the other.
bool IsListModel(Kind shape)
{
    return shape == Kind::Strings || shape == Kind::Filter || shape == Kind::TableData;
}

bool IsTreeModel(Kind shape)
{
    return shape == Kind::TreeData;
}

bool IsTableModel(Kind shape)
{
    return shape == Kind::TableData;
}

bool IsMenu(Kind shape)
{
    return shape == Kind::PopupMenu;
}

bool IsAction(Kind shape)
{
    return shape == Kind::Command;
}

std::vector<const char*> SignalsOf(Kind shape)
{
    switch (shape) {
    case Kind::Push:
        return {Button::Pressed, Button::Released, Button::Clicked};
    case Kind::Check:
        return {Button::Pressed, Button::Released, Button::Clicked, CheckBox::Toggled};
    case Kind::Radio:
        return {Button::Pressed, Button::Released, Button::Clicked, RadioButton::Toggled};
    // These four share one signal, named through Slider, as Tabs and Pages share one through
    // TabBar.
    case Kind::Slide:
    case Kind::Progress:
    case Kind::Spin:
    case Kind::DoubleSpin:
        return {Slider::ValueChanged};
    case Kind::Scroll:
        return {ScrollArea::Scrolled};
    case Kind::Tabs:
    case Kind::Pages:
        return {TabBar::CurrentChanged};
    case Kind::Split:
        return {Splitter::SplitterMoved};
    case Kind::Group:
        return {GroupBox::Toggled};
    case Kind::Chart:
        return {Plot::ViewChanged};
    case Kind::Combo:
        return {ComboBox::CurrentChanged};
    case Kind::Field:
        return {TextField::TextChanged, TextField::Activated};
    case Kind::Edit:
        return {TextEdit::TextChanged, TextEdit::CursorPositionChanged};
    case Kind::List:
        return {ListView::SelectionChanged, ListView::CurrentChanged, ListView::Activated, ListView::Clicked};
    case Kind::Tree:
        return {TreeView::SelectionChanged, TreeView::CurrentChanged, TreeView::Activated,
                TreeView::Clicked,          TreeView::Expanded,       TreeView::Collapsed};
    case Kind::Table:
        return {TableView::SelectionChanged, TableView::CurrentChanged, TableView::Activated, TableView::Clicked,
                TableView::SortChanged};
    case Kind::PopupMenu:
        return {Menu::Opened, Menu::Closed};
    case Kind::Modal:
    case Kind::Message:
        return {Dialog::Opened, Dialog::Finished};
    // The models and Command, among others, end here: the list is empty, so a caller has nothing
    // to connect to.
    default:
        return {};
    }
}

Deed ReadDeed(Reader& in)
{
    const std::uint8_t kind = in.Byte();
    const std::uint8_t arg = in.Byte();
    // The modulo keeps the kind below Count, which has to follow the real deeds and must not be
    // zero as a byte.
    return {static_cast<DeedKind>(kind % static_cast<std::uint8_t>(DeedKind::Count)), arg, in.Byte()};
}

float CoordinateFrom(std::uint8_t byte)
{
    constexpr std::array<float, 8> hostile{NotANumber, Infinity, -Infinity, 1e30f, -1e30f, -5, 3e38f, 0.5f};
    // Bytes from 224 reach each hostile value four times, 224 giving NaN and 225 infinity. The
    // others run from 0 to 334.5 in steps of 1.5, so 100 gives 150.
    return byte >= 224 ? Pick(hostile, byte) : static_cast<float>(byte) * 1.5f;
}

float AmountFrom(std::uint8_t byte)
{
    constexpr std::array<float, 16> amounts{0,    1,     -1,     3,        -3,        0.25f,      40,   -40,
                                            1e6f, 1e30f, -1e30f, Infinity, -Infinity, NotANumber, 2.5f, 300};
    // Only the low four bits count: 43 is 2 * 16 + 11 and gives infinity.
    return Pick(amounts, byte);
}

int ValueFrom(std::uint8_t byte)
{
    constexpr std::array<int, 8> values{
        0, 50, 100, -1, 7, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), 1000};
    return Pick(values, byte);
}

double DecimalFrom(std::uint8_t byte)
{
    constexpr double huge = std::numeric_limits<double>::max();
    // The distance from -huge to huge is infinite in a double, so a range can overflow though both
    // its ends are finite.
    constexpr std::array<double, 16> values{0,
                                            0.5,
                                            -2.25,
                                            99.99,
                                            1e-300,
                                            1e15,
                                            -1e15,
                                            1e300,
                                            -huge,
                                            huge,
                                            1,
                                            7.125,
                                            100,
                                            -1,
                                            std::numeric_limits<double>::infinity(),
                                            std::numeric_limits<double>::quiet_NaN()};
    return Pick(values, byte);
}

PlotPoint PointFrom(std::uint8_t x, std::uint8_t y)
{
    const auto coordinate = [](std::uint8_t byte) {
        // As 240 is a multiple of 16, the bytes from there on take each entry of DecimalFrom once:
        // 254 is infinity, 255 NaN. Below, 0 gives -20, 40 gives 0 and 239 gives 99.5.
        return byte >= 240 ? DecimalFrom(byte) : static_cast<double>(byte) * 0.5 - 20;
    };
    return {coordinate(x), coordinate(y)};
}

Rect AreaFrom(std::uint8_t place, std::uint8_t shape)
{
    // The low four bits of each byte go across, the high four down. Place 0x21 and shape 0x43 give
    // the edges 20, 30, 80, 90. A zero half of shape leaves a side empty, but the edges are never
    // inverted.
    const float left = static_cast<float>(place % 16) * 20;
    const float top = static_cast<float>(place >> 4) * 15;
    const float width = static_cast<float>(shape % 16) * 20;
    const float height = static_cast<float>(shape >> 4) * 15;
    return {left, top, left + width, top + height};
}

std::size_t IndexFrom(std::uint8_t byte)
{
    // 255 gives the largest size_t and 250 five less, so adding a count to the index can wrap
    // around. The others give 0 to 11.
    return byte >= 250 ? std::numeric_limits<std::size_t>::max() - (255 - byte) : byte % 12;
}

int SignedIndexFrom(std::uint8_t byte)
{
    constexpr std::array<int, 4> far{-1, -2, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};
    return byte >= 248 ? Pick(far, byte) : byte % 8;
}

std::string CaptionFrom(std::uint8_t byte)
{
    constexpr std::array<const char*, 8> captions{
        "OK",      "Cancel", "A longer caption that is elided", "", "\u05e9\u05dc\u05d5\u05dd", "Open\u2026",
        "a\u0301", "Quit"};
    return Pick(captions, byte);
}

std::string TextFrom(std::uint8_t byte)
{
    constexpr std::array<const char*, 8> texts{
        "",
        "A label that may be elided \u05e9\u05dc\u05d5\u05dd ",
        "Two\nlines ",
        "\u05d0\u001c\u05d1 ",
        "12.5 ",
        "\xf0\x9f\x91\xa7\xf0\x9f\x8f\xbb tab\there ",
        "-",
        "A text long enough to wrap over several lines of a narrow widget, and then some more words "};
    return Pick(texts, byte);
}

std::vector<std::string> RowsFrom(std::uint8_t byte)
{
    constexpr std::array<const char*, 10> rows{
        "Apple", "apricot", "Banana", "\u05e9\u05dc\u05d5\u05dd", "", "Cherry", "a\u0301b", "Date", "apple pie", "Fig"};
    std::vector<std::string> chosen;
    // The remainder is the number of rows, the quotient the entry to start from. Byte 99 is 8 * 12
    // + 3: apple pie, Fig and, wrapped round, Apple. With eleven rows the last repeats the first,
    // so duplicates occur.
    for (std::size_t row = 0; row < byte % 12u; ++row) {
        chosen.emplace_back(rows[(row + byte / 12u) % rows.size()]);
    }
    return chosen;
}

std::string PartFrom(std::uint8_t byte)
{
    constexpr std::array<const char*, 8> parts{"", "a", "ap", "APP", "e", "\u05e9", "zzz", "an"};
    return Pick(parts, byte);
}

std::string PreeditFrom(std::uint8_t byte)
{
    // The bytes ff and fe never occur in valid UTF-8, and a preedit may also hold a line end.
    constexpr std::array<const char*, 8> preedits{"", "ka", "\u304b", "\u05d0\u001c", "\xff\xfe", "a\u0301", "x", "\n"};
    return Pick(preedits, byte);
}

const char* ShortcutFrom(std::uint8_t byte)
{
    // The pointer returned outlives this local table, as it leads to a string literal.
    constexpr std::array<const char*, 8> shortcuts{"",       "Ctrl+A", "Ctrl+Q",       "F4",
                                                   "Escape", "Down",   "Ctrl+Shift+Z", "Tab"};
    return Pick(shortcuts, byte);
}

int KeyFrom(std::uint8_t byte)
{
    // Down, Up, Enter and Escape stand here twice, so each comes from 16 of the 256 bytes, the
    // others from 8.
    constexpr std::array<int, 32> keys{
        Keys::Tab,    Keys::Space, Keys::Enter,  Keys::KeypadEnter, Keys::Escape,  Keys::Left,      Keys::Right,
        Keys::Up,     Keys::Down,  Keys::PageUp, Keys::PageDown,    Keys::Home,    Keys::End,       Keys::A,
        Keys::C,      Keys::V,     Keys::X,      Keys::Y,           Keys::Z,       Keys::Backspace, Keys::Delete,
        Keys::Insert, Keys::F1,    Keys::F4,     Keys::F10,         Keys::LeftAlt, Keys::RightAlt,  'Q',
        Keys::Down,   Keys::Up,    Keys::Enter,  Keys::Escape};
    return Pick(keys, byte);
}

char32_t CodepointFrom(std::uint8_t byte)
{
    // 0xD800 is a surrogate and 0x110000 lies one past the last code point, so neither has a valid
    // UTF-8 form.
    constexpr std::array<char32_t, 16> codepoints{U'a',      U'B',      U'1',          U'-', U'.',   U' ',
                                                  U'\u05e9', U'\u0301', U'\U0001F600', 0,    0xFFFF, 0xD800,
                                                  0x110000,  U'\n',     U'\t',         0x1C};
    return Pick(codepoints, byte);
}

}  // namespace mox::GUI::Testing
