#include "platform/hosted/screen_model.h"

#include "platform/hosted/cp437.h"

namespace host {

namespace {

constexpr uint32_t video_memory_base = 0xB0000;
constexpr uint32_t video_memory_size = 0x10000;
constexpr uint32_t page_zero_base = 0xB8000;
constexpr uint16_t blank_cell = 0x0720;
constexpr uint16_t usual_cursor_shape = 0x0607;

std::unique_ptr<Screen> process_screen;

}  // namespace

bool blank_character(uint8_t character)
{
    return character == ' ' || character == 0;
}

std::string plain_text(const PageCells& cells, std::string_view row_end)
{
    std::string text;
    std::size_t written_up_to = 0;  // the text's length after the last non-blank row
    for (int row = 0; row < screen_rows; ++row) {
        int end = screen_columns;
        while (end > 0 && blank_character(cells[row * screen_columns + end - 1] & 0xFF)) {
            --end;
        }
        for (int column = 0; column < end; ++column) {
            append_cp437(text, cells[row * screen_columns + column] & 0xFF);
        }
        text += row_end;
        if (end > 0) {
            written_up_to = text.size();
        }
    }
    text.resize(written_up_to);
    return text;
}

Screen::Screen(OutputKind output, int fd, std::unique_ptr<ScreenRenderer> renderer, std::string_view plain_row_end)
    : output_kind_(output)
    , plain_row_end_(plain_row_end)
    , out_(fd)
    , renderer_(std::move(renderer))
{
    // Blank cells, put in a whole row of 80 at a time.
    constexpr std::size_t row_bytes = 2 * 80;
    uint8_t blank_row[row_bytes];
    for (std::size_t i = 0; i < row_bytes; i += 2) {
        blank_row[i] = blank_cell & 0xFF;
        blank_row[i + 1] = blank_cell >> 8;
    }
    video_memory_.reserve(video_memory_size);
    while (video_memory_.size() + row_bytes <= video_memory_size) {
        video_memory_.insert(video_memory_.end(), blank_row, blank_row + row_bytes);
    }
    video_memory_.insert(video_memory_.end(), blank_row, blank_row + (video_memory_size - video_memory_.size()));
}

void Screen::store(uint16_t segment, uint16_t offset, uint16_t cell)
{
    const uint32_t linear = static_cast<uint32_t>(segment) * 16 + offset;
    if (linear < video_memory_base || linear + 1 >= video_memory_base + video_memory_size) {
        return;
    }
    video_memory_[linear - video_memory_base] = cell & 0xFF;
    video_memory_[linear + 1 - video_memory_base] = cell >> 8;
    if (!renderer_ || linear + 1 < page_zero_base) {
        return;
    }
    // An odd address changes two cells.
    const uint32_t first = linear < page_zero_base ? 0 : (linear - page_zero_base) / 2;
    const uint32_t last = (linear + 1 - page_zero_base) / 2;
    if (first < page_cell_count) {
        renderer_->cells_stored(
            *this, static_cast<int>(first), static_cast<int>(last < page_cell_count ? last : page_cell_count - 1));
    }
}

uint16_t Screen::load(uint16_t segment, uint16_t offset) const
{
    const uint32_t linear = static_cast<uint32_t>(segment) * 16 + offset;
    if (linear < video_memory_base || linear + 1 >= video_memory_base + video_memory_size) {
        return 0xFFFF;  // no memory answers there
    }
    return static_cast<uint16_t>(
        video_memory_[linear - video_memory_base] | video_memory_[linear + 1 - video_memory_base] << 8);
}

platform::CursorState Screen::cursor(uint8_t page) const
{
    if (page == 0) {
        return cursor_;
    }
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
        renderer_->cursor_placed(*this);
    }
}

void Screen::set_cursor_shape(uint16_t shape)
{
    cursor_.shape = shape;
    if (renderer_) {
        renderer_->cursor_shaped(*this);
    }
}

void Screen::reset()
{
    for (uint32_t i = page_zero_base - video_memory_base; i < video_memory_size; i += 2) {
        video_memory_[i] = blank_cell & 0xFF;
        video_memory_[i + 1] = blank_cell >> 8;
    }
    cursor_ = platform::CursorState { 0, 0, usual_cursor_shape };
    if (renderer_) {
        renderer_->cells_stored(*this, 0, page_cell_count - 1);
        renderer_->cursor_placed(*this);
        renderer_->cursor_shaped(*this);
    }
}

void Screen::teletype(uint8_t character)
{
    if (renderer_) {
        renderer_->before_teletype(*this);
    }
    // The teletype service acts on bell, backspace, line feed and carriage
    // return; everything else is a glyph.
    const bool control = character == 0x07 || character == 0x08 || character == 0x0A || character == 0x0D;
    scratch_.clear();
    if (output_kind_ != OutputKind::other && !control) {
        append_cp437(scratch_, character);
    } else {
        scratch_ += static_cast<char>(character);
    }
    out_.put(scratch_);
}

void Screen::hand_over()
{
    if (renderer_) {
        renderer_->hand_over(*this);
    }
    out_.flush();
}

void Screen::take_back()
{
    if (renderer_) {
        renderer_->take_back(*this);
    }
}

void Screen::finish(LineEnd line_end)
{
    if (!renderer_) {
        out_.flush();
        out_.put(plain_text(page_cells(), plain_row_end_));
        out_.flush();
        return;
    }
    renderer_->finish(*this, line_end);
}

PageCells Screen::page_cells() const
{
    PageCells cells;
    for (std::size_t index = 0; index < cells.size(); ++index) {
        cells[index] = page_cell(static_cast<int>(index));
    }
    return cells;
}

uint16_t Screen::page_cell(int index) const
{
    const std::size_t at = page_zero_base - video_memory_base + 2 * static_cast<std::size_t>(index);
    return static_cast<uint16_t>(video_memory_[at] | video_memory_[at + 1] << 8);
}

Screen& screen()
{
    return *process_screen;
}

void start_screen(std::unique_ptr<Screen> screen)
{
    process_screen = std::move(screen);
}

}  // namespace host
