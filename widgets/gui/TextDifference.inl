namespace mox::GUI::Implementation {

template <class Tell>
void TextTold::Edit(std::string_view before, std::string_view after, Tell tell)
{
    const TextDifference change = Difference(before, after);
    if (!change.Removed.empty()) {
        tell(AccessibleEvent::TextRemoved(change.Start, change.Removed));
    }
    if (!change.Inserted.empty()) {
        tell(AccessibleEvent::TextInserted(change.Start, change.Inserted));
    }
}

template <class Tell>
void TextTold::Caret(std::size_t caret, std::size_t anchor, Tell tell)
{
    const bool selected = caret != anchor || ToldCaret != ToldAnchor;
    const bool caretMoved = caret != ToldCaret;
    const bool selectionMoved = selected && (caretMoved || anchor != ToldAnchor);
    ToldCaret = caret;
    ToldAnchor = anchor;
    if (caretMoved) {
        tell(AccessibleEvent::CaretMoved(caret));
    }
    if (selectionMoved) {
        tell(AccessibleEvent::TextSelectionChanged());
    }
}

}  // namespace mox::GUI::Implementation
