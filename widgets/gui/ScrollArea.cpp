#include <gui/ScrollArea.h>

#include <gui/Application.h>
#include <gui/Layout.h>
#include <gui/Look.h>
#include <gui/Painter.h>
#include <gui/Theme.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace mox::GUI {

namespace {

constexpr float LinesPerNotch = 3;
constexpr float PreferredLines = 12;
constexpr float MinimumLines = 3;

float Line(const Theme& theme)
{
    return std::round(theme.Font.LineHeight());
}

}  // namespace

void ScrollArea::Pane::Draw()
{
}

ScrollArea::ScrollArea(mox::GUI::Application& app, const Rectangle& area, unsigned plane)
    : GraphicObject(app, area, plane),
      Port(area, 1, *this),
      Content(area, 0, Port),
      Horizontal(area, 0, *this, Orientation::Horizontal),
      Vertical(area, 0, *this, Orientation::Vertical)
{
    Start();
}

ScrollArea::ScrollArea(const Rectangle& area, unsigned plane, GraphicObject& parent)
    : GraphicObject(area, plane, parent),
      Port(area, 1, *this),
      Content(area, 0, Port),
      Horizontal(area, 0, *this, Orientation::Horizontal),
      Vertical(area, 0, *this, Orientation::Vertical)
{
    Start();
}

ScrollArea::~ScrollArea() = default;

void ScrollArea::Start()
{
    Port.SetClipsChildren(true);
    Horizontal.Connect(ScrollBar::ValueChanged, [this](void*) { FollowBars(); });
    Vertical.Connect(ScrollBar::ValueChanged, [this](void*) { FollowBars(); });
    Arrange();
}

GraphicObject& ScrollArea::Contents()
{
    return Content;
}

void ScrollArea::SetContentLayout(Layout& layout)
{
    layout.SetWidget(Content);
    ContentLayout = &layout;
    ContentArranger = Content.Arranger();
    Arrange();
}

void ScrollArea::UpdateContents()
{
    Arrange();
}

float ScrollArea::ScrollX() const
{
    return Horizontal.Value();
}

float ScrollArea::ScrollY() const
{
    return Vertical.Value();
}

void ScrollArea::ScrollTo(float x, float y)
{
    // The bars hold the position; each change comes back through FollowBars.
    const Tracker self(*this);
    Horizontal.SetValue(x);
    if (!self.Gone()) {
        Vertical.SetValue(y);
    }
}

void ScrollArea::ScrollBy(float dx, float dy)
{
    ScrollTo(ScrollX() + dx, ScrollY() + dy);
}

float ScrollArea::MaximumScrollX() const
{
    return Horizontal.Maximum();
}

float ScrollArea::MaximumScrollY() const
{
    return Vertical.Maximum();
}

Rectangle ScrollArea::Viewport() const
{
    return Shown;
}

Size ScrollArea::ContentSize() const
{
    return Whole;
}

const ScrollBar& ScrollArea::HorizontalBar() const
{
    return Horizontal;
}

const ScrollBar& ScrollArea::VerticalBar() const
{
    return Vertical;
}

SizeHint ScrollArea::Hint() const
{
    const Theme& theme = Theme::Of(App());
    const float line = Line(theme);
    const float frames = 2 * theme.FrameWidth;
    const float least = MinimumLines * line + frames;
    Size preferred{least, least};
    if (HasContentLayout()) {
        const Size content = ContentLayout->Hint().Preferred;
        preferred = {std::max(least, content.Width + ScrollBar::Thickness(theme) + frames),
                     std::clamp(content.Height, least - frames, PreferredLines * line) + frames};
    }
    const float infinity = std::numeric_limits<float>::infinity();
    return {{least, least}, preferred, {infinity, infinity}};
}

void ScrollArea::Draw()
{
    const Theme& theme = Theme::Of(App());
    const Rectangle& area = Area();
    Painter::FillRectangle(area, theme.Base);
    Painter::DrawFrame(area, theme.FrameWidth, theme.Frame);
    if (Horizontal.Visible && Vertical.Visible) {
        const Rectangle inner = Painter::Inset(area, theme.FrameWidth);
        Painter::FillRectangle({Shown.Right, Shown.Bottom, inner.Right, inner.Bottom}, theme.Window);
    }
    Look::DrawFocus(theme, Look::StateOf(*this, false, false), area);
}

bool ScrollArea::HandlePointerScroll(const ScrollEvent& event)
{
    const float x = ScrollX();
    const float y = ScrollY();
    const float step = LinesPerNotch * LineStep(Theme::Of(App()));
    const Tracker self(*this);
    ScrollBy(-event.DeltaX * step, -event.DeltaY * step);
    return self.Gone() || ScrollX() != x || ScrollY() != y;
}

bool ScrollArea::HandleKeyPress(const KeyEvent& event)
{
    const float line = LineStep(Theme::Of(App()));
    const float page = Shown.Bottom - Shown.Top;
    switch (event.Key) {
    case Keys::Up:
        ScrollBy(0, -line);
        return true;
    case Keys::Down:
        ScrollBy(0, line);
        return true;
    case Keys::Left:
        ScrollBy(-line, 0);
        return true;
    case Keys::Right:
        ScrollBy(line, 0);
        return true;
    case Keys::PageUp:
        ScrollBy(0, -page);
        return true;
    case Keys::PageDown:
        ScrollBy(0, page);
        return true;
    case Keys::Home:
        ScrollTo(ScrollX(), 0);
        return true;
    case Keys::End:
        ScrollTo(ScrollX(), MaximumScrollY());
        return true;
    default:
        return false;
    }
}

void ScrollArea::HandleFocus(bool)
{
    RequestRedraw();
}

bool ScrollArea::AcceptsFocus() const
{
    return true;
}

void ScrollArea::HandleAreaChange()
{
    Arrange();
}

float ScrollArea::LineStep(const Theme& theme) const
{
    return Line(theme);
}

void ScrollArea::Arrange()
{
    const Theme& theme = Theme::Of(App());
    const Rectangle inner = Painter::Inset(Area(), theme.FrameWidth);
    const float width = std::max(inner.Right - inner.Left, 0.0f);
    const float height = std::max(inner.Bottom - inner.Top, 0.0f);
    const Size wanted = HasContentLayout() ? ContentLayout->Hint().Preferred : Size{0, 0};
    const float thick = ScrollBar::Thickness(theme);
    bool down = wanted.Height > height;
    const bool across = wanted.Width > width - (down ? thick : 0);
    down = down || (across && wanted.Height > height - thick);
    const float viewWidth = std::max(width - (down ? thick : 0), 0.0f);
    const float viewHeight = std::max(height - (across ? thick : 0), 0.0f);
    Shown = {inner.Left, inner.Top, inner.Left + viewWidth, inner.Top + viewHeight};
    Whole = {std::max(wanted.Width, viewWidth), wanted.Height};

    const float x = ScrollX();
    const float y = ScrollY();
    const Tracker self(*this);
    Arranging = true;
    Port.SetArea(Shown);
    Horizontal.SetVisible(across);
    Vertical.SetVisible(down);
    Horizontal.SetArea({Shown.Left, Shown.Bottom, Shown.Right, inner.Bottom});
    Vertical.SetArea({Shown.Right, Shown.Top, inner.Right, Shown.Bottom});
    Horizontal.SetLengths(Whole.Width, viewWidth);
    Vertical.SetLengths(Whole.Height, viewHeight);
    Arranging = false;
    PlaceContents();
    if (ScrollX() != x || ScrollY() != y) {
        Emit(Scrolled);
    }
}

void ScrollArea::PlaceContents()
{
    if (!HasContentLayout()) {
        return;
    }
    const float left = Shown.Left - ScrollX();
    const float top = Shown.Top - ScrollY();
    ContentLayout->Apply({left, top, left + Whole.Width, top + Whole.Height});
}

void ScrollArea::FollowBars()
{
    if (Arranging) {
        return;
    }
    PlaceContents();
    Emit(Scrolled);
}

bool ScrollArea::HasContentLayout() const
{
    // The layout lets the contents go when it is destroyed: then, and once
    // another layout took them, the pointer is not followed.
    return ContentLayout != nullptr && Content.Arranger() == ContentArranger;
}

}  // namespace mox::GUI
