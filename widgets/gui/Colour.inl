namespace mox::GUI {

namespace Implementation {

inline std::uint8_t MixChannel(std::uint8_t from, std::uint8_t to, float amount)
{
    const float mixed = static_cast<float>(from) + (static_cast<float>(to) - static_cast<float>(from)) * amount;
    return static_cast<std::uint8_t>(std::lround(mixed));
}

}  // namespace Implementation

constexpr bool operator==(Colour a, Colour b)
{
    return a.Red == b.Red && a.Green == b.Green && a.Blue == b.Blue && a.Alpha == b.Alpha;
}

constexpr bool operator!=(Colour a, Colour b)
{
    return !(a == b);
}

inline Colour Mix(Colour from, Colour to, float amount)
{
    const float clamped = amount < 0 ? 0 : (amount > 1 ? 1 : amount);
    return {Implementation::MixChannel(from.Red, to.Red, clamped),
            Implementation::MixChannel(from.Green, to.Green, clamped),
            Implementation::MixChannel(from.Blue, to.Blue, clamped),
            Implementation::MixChannel(from.Alpha, to.Alpha, clamped)};
}

}  // namespace mox::GUI
