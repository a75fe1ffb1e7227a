namespace mox::GUI {

template <class TopLevel>
void GlfwHost::SetLayout(TopLevel& layout)
{
    SetLayoutFunction([&layout](const Rectangle& area) { layout.Apply(area); });
}

}  // namespace mox::GUI
