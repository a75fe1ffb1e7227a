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

// A minus before a range of no negatives is refused, and so is a number
// that no more digits could bring into the range.
template <class Value>
AbstractSpinBox::Validity AbstractSpinBox::Judge(std::string_view number, std::optional<Value> value, bool start,
                                                 Value minimum, Value maximum) const
{
    const bool ranged = maximum != minimum;
    if (!number.empty() && number.front() == '-' && minimum >= 0) {
        return Validity::Invalid;
    }
    if (start) {
        const bool signFits = number.empty() || number.front() == '.' || number.front() == '-' || maximum >= 0;
        return ranged && signFits ? Validity::Intermediate : Validity::Invalid;
    }
    if (!value) {
        return Validity::Invalid;
    }
    if (*value >= minimum && *value <= maximum) {
        return Validity::Acceptable;
    }
    if (!ranged || (*value >= 0 && *value > maximum) || (*value < 0 && *value < minimum)) {
        return Validity::Invalid;
    }
    return Validity::Intermediate;
}

template <class Value>
bool AbstractSpinBox::CanStepFrom(Value current, Value minimum, Value maximum, bool up) const
{
    if (Wrapping && maximum != minimum) {
        return true;
    }
    return up ? current < maximum : current > minimum;
}

template <class Value>
void AbstractSpinBox::Assign(Value& current, Value value, bool show, const char* signal)
{
    const bool changed = value != current;
    current = value;
    if (show) {
        ShowValue();
    } else if (changed) {
        RequestRedraw();
    }
    if (changed) {
        TellAccessibility(AccessibleEvent::ValueChanged());
        Emit(signal);
    }
}

}  // namespace mox::GUI::Implementation
