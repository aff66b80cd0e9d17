// The PC text screen of every hosted back-end: BIOS mode 3, page 0, 80
// columns by 25 rows whatever the window's size. The screen keeps its own
// video memory and BIOS cursor; a renderer of the back-end's
// (screen_renderer.h) shows them on a terminal or in a console as they
// change.
//
// Without a renderer (output that is no terminal or console, a terminal
// smaller than the screen or one that says TERM=dumb) no escape sequence is
// written: the screen goes out once at the end as plain lines of text.
#pragma once

#include "platform/hosted/output.h"
#include "platform/hosted/screen_renderer.h"
#include "platform/machine.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace host {

constexpr int screen_rows = 25;
constexpr int screen_columns = 80;
constexpr int page_cell_count = screen_rows * screen_columns;
constexpr uint16_t colour_text_segment = 0xB800;

using PageCells = std::array<uint16_t, page_cell_count>;

// Text video memory as words, in blocks of 4 KiB. The block that holds
// page 0 is made at once; any other at the first store into it, and one
// never stored into reads as blank cells (a space on 07h). A run stores
// into page 0 alone, and so touches one page of memory where the whole
// 64 KiB would be 16.
class VideoWords {
public:
    static constexpr uint16_t blank_cell = 0x0720;
    static constexpr std::size_t block_words = 2048;
    static constexpr std::size_t word_count = 0x8000;

    explicit VideoWords(std::size_t page_zero_word);

    uint16_t operator[](std::size_t index) const
    {
        if (index - page_zero_word_ < block_words) {
            return (*page_zero_block_)[index - page_zero_word_];
        }
        const Block* block = blocks_[index / block_words].get();
        return block ? (*block)[index % block_words] : blank_cell;
    }
    void set(std::size_t index, uint16_t cell)
    {
        if (index - page_zero_word_ < block_words) {
            (*page_zero_block_)[index - page_zero_word_] = cell;
            return;
        }
        set_elsewhere(index, cell);
    }
    // count words from index on, which all lie in page 0's block.
    void set_in_page_zero_block(std::size_t index, const uint16_t* cells, std::size_t count)
    {
        std::copy(cells, cells + count, page_zero_block_->begin() + (index - page_zero_word_));
    }
    // Every word from first (the start of a block) to the end blank again.
    void blank_from(std::size_t first);

private:
    using Block = std::array<uint16_t, block_words>;

    void set_elsewhere(std::size_t index, uint16_t cell);

    std::size_t page_zero_word_;
    std::unique_ptr<Block> page_zero_block_;
    std::array<std::unique_ptr<Block>, word_count / block_words> blocks_;
};

// A terminal smaller than the screen (fewer than 80 columns or 25 rows)
// would cut the positioned rows off or scroll them into each other: it gets
// the screen as plain text at the end, as output that is no terminal does,
// but with the PC's glyphs as a terminal shows them.
enum class OutputKind { terminal, small_terminal, other };

// Rows 1 to the last one holding a non-blank cell, each without its
// trailing blanks and ended by row_end (a line feed, or CR LF on Windows), in
// UTF-8.
std::string plain_text(const PageCells& cells, std::string_view row_end = "\n");

// A blank as the screen shows it: a space, or the character 0.
inline bool blank_character(uint8_t character)
{
    return character == ' ' || character == 0;
}

class Screen {
public:
    // A renderer of nullptr: the screen as plain text at the end, each row
    // ended by plain_row_end.
    Screen(OutputKind output, int fd, std::unique_ptr<ScreenRenderer> renderer, std::string_view plain_row_end = "\n");

    void store(uint16_t segment, uint16_t offset, uint16_t cell);
    // count cells stored one after the other from offset on.
    void store_cells(uint16_t segment, uint16_t offset, const uint16_t* cells, uint16_t count);
    uint16_t load(uint16_t segment, uint16_t offset) const;
    platform::CursorState cursor(uint8_t page) const;
    void place_cursor(uint8_t page, uint8_t row, uint8_t column);
    void set_cursor_shape(uint16_t shape);
    // A mode set: page 0 blank in 07h, the cursor home with the usual shape.
    void reset();
    // A character written at the system's cursor, before the console starts.
    void teletype(uint8_t character);

    // Around a child program: what the run has shown, written.
    void hand_over();
    void take_back();

    // The end of the run: the screen shown and the cursor at its place (or
    // on a fresh line); for plain output the screen as text, each row ended
    // by a line feed.
    void finish(LineEnd line_end = LineEnd::at_cursor);

    PageCells page_cells() const;
    // One cell of page 0, by its index from the top left.
    uint16_t page_cell(int index) const { return video_words_[page_zero_word + index]; }
    // Where the screen writes; a renderer's text goes through it too.
    OutputBuffer& output() { return out_; }

private:
    static constexpr uint32_t video_memory_base = 0xB0000;
    static constexpr uint32_t video_memory_size = VideoWords::word_count * 2;
    static constexpr uint32_t page_zero_offset = 0x8000;
    static constexpr uint32_t page_zero_word = page_zero_offset / 2;

    void store_odd(uint32_t at, uint16_t cell);
    uint16_t load_odd(uint32_t at) const;
    // The cells that a store at offset at of video memory changed, added to
    // those the renderer has yet to be told of.
    void note_stored(uint32_t at);
    void note_stored_run(int first, int last);
    // Tells the renderer of the cells stored since it was last told, before
    // anything else is asked of it.
    void tell_stored();

    OutputKind output_kind_;
    std::string_view plain_row_end_;
    OutputBuffer out_;
    std::unique_ptr<ScreenRenderer> renderer_;
    // B000:0000 to B000:FFFF, the text video memory of every adapter, a word
    // (two bytes, the lower address in the low byte) at each even offset.
    VideoWords video_words_;
    platform::CursorState cursor_ { 0, 0, 0x0607 };
    // The cells of page 0 stored since the renderer was last told, one run
    // from first to last (none: 0 to -1): a store next to the run or over it
    // widens it, any other sends it first.
    int stored_first_ = 0;
    int stored_last_ = -1;
};

namespace detail {
// Set by start_screen.
extern Screen* process_screen;
}  // namespace detail

// The process's screen, made by the back-end's start-up.
inline Screen& screen()
{
    return *detail::process_screen;
}
void start_screen(std::unique_ptr<Screen> screen);

// Each store is one cell of the core's screen: kept inline, with the
// renderer told of whole runs of cells. at is the place in video memory; a
// cell below it or one whose second byte lies past its end finds nothing.
inline void Screen::store(uint16_t segment, uint16_t offset, uint16_t cell)
{
    const uint32_t at = static_cast<uint32_t>(segment) * 16 + offset - video_memory_base;
    if (at >= video_memory_size - 1) {
        return;
    }
    if (at % 2 != 0) {
        store_odd(at, cell);
        return;
    }
    video_words_.set(at / 2, cell);
    // Below page 0 the index wraps round past page 0's end.
    const uint32_t index = (at - page_zero_offset) / 2;
    if (!renderer_ || index >= page_cell_count) {
        return;
    }
    // The cell after the run (or the first of page 0, with no run) widens it.
    if (static_cast<int>(index) == stored_last_ + 1) {
        stored_last_ = static_cast<int>(index);
        return;
    }
    note_stored(at);
}

inline uint16_t Screen::load(uint16_t segment, uint16_t offset) const
{
    const uint32_t at = static_cast<uint32_t>(segment) * 16 + offset - video_memory_base;
    if (at >= video_memory_size - 1) {
        return 0xFFFF;  // no memory answers there
    }
    return at % 2 == 0 ? video_words_[at / 2] : load_odd(at);
}

}  // namespace host
