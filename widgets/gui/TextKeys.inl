namespace mox::GUI::Implementation {

template <class Editor>
bool RunCommandKey(Editor& editor, const KeyEvent& event)
{
    const auto has = [&event](unsigned modifier) { return (event.Modifiers & modifier) != 0; };
    if (!has(Modifiers::Control) || has(Modifiers::Alt)) {
        return false;
    }
    switch (event.Key) {
    case Keys::A:
        editor.SelectAll();
        return true;
    case Keys::X:
        editor.Cut();
        return true;
    case Keys::C:
        editor.Copy();
        return true;
    case Keys::V:
        editor.Paste();
        return true;
    case Keys::Z:
        has(Modifiers::Shift) ? editor.Redo() : editor.Undo();
        return true;
    case Keys::Y:
        editor.Redo();
        return true;
    default:
        return false;
    }
}

}  // namespace mox::GUI::Implementation
