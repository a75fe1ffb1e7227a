#ifndef MOX_GUI_TESTS_FUZZINPUT_H
#define MOX_GUI_TESTS_FUZZINPUT_H

#include <cstddef>
#include <cstdint>
#include <streambuf>

namespace mox::GUI::Testing {

// The fuzzer's bytes, one at a time; zeros once they run out.
class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : Data(data), Size(size) {}
    bool Done() const { return Position >= Size; }
    std::uint8_t Byte() { return Position < Size ? Data[Position++] : 0; }

private:
    const std::uint8_t* Data;
    std::size_t Size;
    std::size_t Position = 0;
};

// A stream buffer that takes everything and keeps nothing.
class DiscardingBuffer : public std::streambuf {
protected:
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

}  // namespace mox::GUI::Testing

#endif
