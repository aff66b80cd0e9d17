// The layout of text video memory in the modes the simulated PC offers, and
// access to its cells. Video memory is held as bytes from segment B000h; a
// cell is a character byte followed by its attribute byte.
#pragma once

#include "platform/sim/sim_pc.h"

#include <cstddef>
#include <cstdint>

namespace sim {

constexpr uint16_t video_memory_segment = 0xB000;  // the lowest segment held
constexpr std::size_t video_memory_bytes = 0x10000;
constexpr uint16_t monochrome_segment = 0xB000;  // mode 7
constexpr uint16_t colour_segment = 0xB800;      // modes 0-3
constexpr std::size_t bytes_per_paragraph = 16;
constexpr std::size_t adapter_window_bytes = 0x8000;  // each adapter's share of the 64 KiB

constexpr int screen_rows = 25;
constexpr uint8_t blank_character = 0x20;
constexpr uint8_t normal_attribute = 0x07;
constexpr uint16_t colour_cursor_shape = 0x0607;
constexpr uint16_t monochrome_cursor_shape = 0x0B0C;
constexpr uint8_t cursor_hidden_bit = 0x20;  // in the start line (CH)
constexpr int cursor_positions = 8;          // the BIOS keeps one per page number 0-7

constexpr uint8_t monochrome_mode = 7;

bool is_supported_mode(uint8_t mode);
uint8_t mode_columns(uint8_t mode);
uint8_t mode_pages(uint8_t mode);
std::size_t mode_page_bytes(uint8_t mode);

// Byte index into Machine::video_memory of a segment and offset.
std::size_t video_memory_index(uint16_t segment, uint16_t offset);

// Byte index of a cell (0-based row and column) of a page in the current mode.
std::size_t cell_index(const Machine& m, uint8_t page, int row, int column);

uint16_t read_cell(const Machine& m, std::size_t index);
void write_cell(Machine& m, std::size_t index, uint16_t cell);
uint16_t make_cell(uint8_t character, uint8_t attribute);

// Every cell of the mode's adapter window becomes a blank in attribute 07h.
void blank_adapter_window(Machine& m, uint8_t mode);

// Rows 1 to 24 of the page move up one row; row 25 becomes blanks in attribute.
void scroll_page_up(Machine& m, uint8_t page, uint8_t attribute);

}  // namespace sim
