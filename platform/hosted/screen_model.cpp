/*
 * Models text video memory as 16-bit cells with one cursor, and passes changes on to a renderer
 * when there is one. Stores into page 0 gather in a single pending run, stored_first_ to
 * stored_last_, which is told before the renderer hears of a cursor change, a teletyped character,
 * a child program or the end, so that it learns of events in order. Without a renderer, teletyped
 * characters still go to the output buffer, and finish writes page 0 as plain text behind them.
 */
#include "platform/hosted/screen_model.h"

#include "platform/hosted/cp437.h"

namespace host {

namespace {

constexpr uint16_t blank_cell = VideoWords::blank_cell;
constexpr uint16_t usual_cursor_shape = 0x0607;

std::unique_ptr<Screen> owned_screen;

// The text of one row without its trailing blanks, in UTF-8, appended to text.
void append_row_text(std::string& text, const uint16_t* row)
{
    int end = screen_columns;
    while (end > 0 && blank_character(row[end - 1] & 0xFF)) {
        --end;
    }
    char glyphs[screen_columns * longest_cp437_utf8];
    std::size_t size = 0;
    for (int column = 0; column < end; ++column) {
        size = put_cp437_utf8(glyphs, size, row[column] & 0xFF);
    }
    text.append(glyphs, size);
}

std::string plain_text_of(const uint16_t* cells, std::string_view row_end)
{
    std::string text;
    std::size_t written_up_to = 0;  // the text's length after the last non-blank row
    for (int row = 0; row < screen_rows; ++row) {
        const std::size_t row_start = text.size();
        append_row_text(text, cells + row * screen_columns);
        const bool blank_row = text.size() == row_start;
        text += row_end;
        if (!blank_row) {
            written_up_to = text.size();
        }
    }
    // Cuts the blank rows after the last non-blank one, row ends included: text in rows 0 and 2
    // only leaves three rows, the middle one a bare row end, and a blank page gives an empty
    // string.
    text.resize(written_up_to);
    return text;
}

}  // namespace

namespace detail {
Screen* process_screen = nullptr;
}

VideoWords::VideoWords(std::size_t page_zero_word)
    : page_zero_word_(page_zero_word)
    , page_zero_block_(std::make_unique<Block>())
{
    page_zero_block_->fill(blank_cell);
}

void VideoWords::set_elsewhere(std::size_t index, uint16_t cell)
{
    std::unique_ptr<Block>& block = blocks_[index / block_words];
    // A block is made on the first store into it and filled with blanks, so that its other words
    // hold blank cells.
    if (!block) {
        block = std::make_unique<Block>();
        block->fill(blank_cell);
    }
    (*block)[index % block_words] = cell;
}

void VideoWords::blank_from(std::size_t first)
{
    // The division rounds down to a whole block, so first must be the start of one, or cells ahead
    // of it would be blanked too.
    for (std::size_t block = first / block_words; block < blocks_.size(); ++block) {
        blocks_[block].reset();
    }
    if (page_zero_word_ >= first) {
        page_zero_block_->fill(blank_cell);
    }
}

std::string plain_text(const PageCells& cells, std::string_view row_end)
{
    return plain_text_of(cells.data(), row_end);
}

Screen::Screen(OutputKind output, int fd, std::unique_ptr<ScreenRenderer> renderer, std::string_view plain_row_end)
    : output_kind_(output)
    , plain_row_end_(plain_row_end)
    , out_(fd)
    , renderer_(std::move(renderer))
    , video_words_(page_zero_word)
{
}

void Screen::store_odd(uint32_t at, uint16_t cell)
{
    const uint16_t low = video_words_[at / 2];
    const uint16_t high = video_words_[at / 2 + 1];
    // The cell straddles two words: 0x0741 at offset 1 puts 0x41 in the high byte of word 0 and
    // 0x07 in the low byte of word 1.
    video_words_.set(at / 2, static_cast<uint16_t>((low & 0x00FF) | (cell & 0xFF) << 8));
    video_words_.set(at / 2 + 1, static_cast<uint16_t>((high & 0xFF00) | cell >> 8));
    if (renderer_ && at + 1 >= page_zero_offset) {
        note_stored(at);
    }
}

uint16_t Screen::load_odd(uint32_t at) const
{
    return static_cast<uint16_t>(video_words_[at / 2] >> 8 | (video_words_[at / 2 + 1] & 0xFF) << 8);
}

void Screen::note_stored(uint32_t at)
{
    // An odd offset changes two cells.
    const int first = at < page_zero_offset ? 0 : static_cast<int>((at - page_zero_offset) / 2);
    if (first >= page_cell_count) {
        return;
    }
    // An offset 3 bytes into page 0 gives cells 1 to 2, and 2 bytes gives cell 1 alone; the
    // minimum keeps a store at the page's last byte from naming a cell past the end.
    const int last = std::min(static_cast<int>((at + 1 - page_zero_offset) / 2), page_cell_count - 1);
    note_stored_run(first, last);
}

void Screen::note_stored_run(int first, int last)
{
    // A last below first means that nothing is pending. Runs that overlap or touch are joined: 10
    // to 19 and then 20 to 25 become 10 to 25, while 30 to 31 after 10 to 19 has the earlier run
    // told first.
    if (stored_last_ < stored_first_) {
        stored_first_ = first;
        stored_last_ = last;
    } else if (first <= stored_last_ + 1 && last + 1 >= stored_first_) {
        stored_first_ = std::min(stored_first_, first);
        stored_last_ = std::max(stored_last_, last);
    } else {
        tell_stored();
        stored_first_ = first;
        stored_last_ = last;
    }
}

void Screen::store_cells(uint16_t segment, uint16_t offset, const uint16_t* cells, uint16_t count)
{
    const uint32_t at = static_cast<uint32_t>(segment) * 16 + offset - video_memory_base;
    const uint32_t end = at + 2u * count;
    const bool whole_cells_of_page_zero = at % 2 == 0 && at >= page_zero_offset
        && end <= page_zero_offset + 2u * page_cell_count && offset + 2u * count <= 0x10000;
    // An odd address or an offset that passes 0xFFFF goes cell by cell, where the cast wraps the
    // offset: two cells at 0xFFFE end with one at offset 0. A count of 0 also leaves here, since
    // below it would note a run that ends before it begins.
    if (!whole_cells_of_page_zero || count == 0) {
        for (uint16_t index = 0; index < count; ++index) {
            store(segment, static_cast<uint16_t>(offset + index * 2), cells[index]);
        }
        return;
    }
    video_words_.set_in_page_zero_block(at / 2, cells, count);
    if (renderer_) {
        const int first = static_cast<int>((at - page_zero_offset) / 2);
        note_stored_run(first, first + count - 1);
    }
}

void Screen::tell_stored()
{
    // A pending run is passed to renderer_ without a null check, so cells may be noted only while
    // there is a renderer.
    if (stored_last_ >= stored_first_) {
        renderer_->cells_stored(*this, stored_first_, stored_last_);
        stored_first_ = 0;
        stored_last_ = -1;
    }
}

platform::CursorState Screen::cursor(uint8_t page) const
{
    if (page == 0) {
        return cursor_;
    }
    // Only page 0 has a cursor position, as place_cursor ignores the others; the shape is common
    // to all pages.
    return platform::CursorState { 0, 0, cursor_.shape };
}

void Screen::place_cursor(uint8_t page, uint8_t row, uint8_t column)
{
    if (page != 0) {
        return;
    }
    cursor_.row = row;
    cursor_.column = column;
    if (renderer_) {
        tell_stored();
        renderer_->cursor_placed(*this);
    }
}

void Screen::set_cursor_shape(uint16_t shape)
{
    cursor_.shape = shape;
    if (renderer_) {
        tell_stored();
        renderer_->cursor_shaped(*this);
    }
}

void Screen::reset()
{
    static_assert(
        page_zero_word % VideoWords::block_words == 0, "page 0 starts a block, which a mode set blanks whole");
    video_words_.blank_from(page_zero_word);
    cursor_ = platform::CursorState { 0, 0, usual_cursor_shape };
    if (renderer_) {
        // The whole page replaces any pending run, whose cells have just been blanked.
        stored_first_ = 0;
        stored_last_ = page_cell_count - 1;
        tell_stored();
        renderer_->cursor_placed(*this);
        renderer_->cursor_shaped(*this);
    }
}

void Screen::teletype(uint8_t character)
{
    if (renderer_) {
        tell_stored();
        renderer_->before_teletype(*this);
    }
    // The teletype service acts on bell, backspace, line feed and carriage
    // return; everything else is a glyph.
    const bool control = character == 0x07 || character == 0x08 || character == 0x0A || character == 0x0D;
    if (output_kind_ != OutputKind::other && !control) {
        char glyph[longest_cp437_utf8];
        out_.put(std::string_view(glyph, put_cp437_utf8(glyph, 0, character)));
    } else {
        const char byte = static_cast<char>(character);
        out_.put(std::string_view(&byte, 1));
    }
}

void Screen::hand_over()
{
    if (renderer_) {
        tell_stored();
        renderer_->hand_over(*this);
    }
    // Flushed with or without a renderer, so that text collected so far comes out ahead of the
    // child's.
    out_.flush();
}

void Screen::take_back()
{
    if (renderer_) {
        tell_stored();
        renderer_->take_back(*this);
    }
}

void Screen::finish(LineEnd line_end)
{
    if (!renderer_) {
        out_.flush();
        out_.put(plain_text_of(page_cells().data(), plain_row_end_));
        out_.flush();
        return;
    }
    tell_stored();
    renderer_->finish(*this, line_end);
}

PageCells Screen::page_cells() const
{
    PageCells cells;
    for (std::size_t index = 0; index < cells.size(); ++index) {
        cells[index] = video_words_[page_zero_word + index];
    }
    return cells;
}

void start_screen(std::unique_ptr<Screen> screen)
{
    // Ownership stays here and process_screen only points to it; a second call destroys the
    // earlier Screen, so references to that one must not be kept.
    owned_screen = std::move(screen);
    detail::process_screen = owned_screen.get();
}

}  // namespace host
