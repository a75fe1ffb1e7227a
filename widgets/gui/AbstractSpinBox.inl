namespace mox::GUI::Implementation {

template <class Value>
Value AbstractSpinBox::Bound(Value to, Value from, Value minimum, Value maximum) const
{
    if (to > maximum) {
        return Wrapping && from == maximum ? minimum : maximum;
    }
    if (to < minimum) {
        return Wrapping && from == minimum ? maximum : minimum;
    }
    return to;
}

}  // namespace mox::GUI::Implementation
