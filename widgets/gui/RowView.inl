#ifndef MOX_GUI_ROWVIEW_INL
#define MOX_GUI_ROWVIEW_INL

#include <type_traits>
#include <utility>

namespace mox::GUI::Implementation {

template <class Widget, class Make, class Bind>
RowView::RowFactory RowView::FactoryOf(Make make, Bind bind)
{
    static_assert(std::is_base_of_v<GraphicObject, Widget>, "SetRowFactory: the widget must derive from GraphicObject");
    static_assert(std::is_convertible_v<std::invoke_result_t<Make&, GraphicObject&>, std::unique_ptr<Widget>>,
                  "SetRowFactory: make(parent) must return a std::unique_ptr to the widget");
    RowFactory factory;
    factory.Make = [make = std::move(make)](GraphicObject& parent) -> std::unique_ptr<GraphicObject> {
        return make(parent);
    };
    factory.Bind = [bind = std::move(bind)](GraphicObject& widget, const RowState& state) {
        bind(static_cast<Widget&>(widget), state);
    };
    return factory;
}

template <class Widget, class Make, class Bind>
void RowView::SetRowFactory(Make make, Bind bind)
{
    SetRowFactory(FactoryOf<Widget>(std::move(make), std::move(bind)));
}

}  // namespace mox::GUI::Implementation

#endif
