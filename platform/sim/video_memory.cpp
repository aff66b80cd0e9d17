// Text video memory of the simulated PC, as the program stores and loads its
// cells, and as the tests look at the active page.
#include "platform/machine.h"
#include "platform/sim/event_log.h"
#include "platform/sim/sim_pc.h"
#include "platform/sim/video_layout.h"

#include <gtest/gtest.h>

namespace sim {

namespace {

// The index of a cell store or load, or false (with the test failed) when the
// cell lies outside video memory.
bool locate_cell(uint16_t segment, uint16_t offset, std::size_t& index)
{
    if (segment < video_memory_segment || video_memory_index(segment, offset) + 1 >= video_memory_bytes) {
        ADD_FAILURE() << "video memory access at " << hex(segment, 4) << ":" << hex(offset, 4)
                      << " lies outside B000:0000-BFFF:000F";
        return false;
    }
    index = video_memory_index(segment, offset);
    return true;
}

bool on_screen(const Machine& m, int row, int column)
{
    if (row < 1 || row > screen_rows || column < 1 || column > mode_columns(m.video_mode)) {
        ADD_FAILURE() << "row " << row << ", column " << column << " is off the screen";
        return false;
    }
    return true;
}

}  // namespace

uint16_t Machine::cell(int row, int column) const
{
    if (!on_screen(*this, row, column)) {
        return 0;
    }
    return read_cell(*this, cell_index(*this, active_page, row - 1, column - 1));
}

uint8_t Machine::character(int row, int column) const
{
    return static_cast<uint8_t>(cell(row, column) & 0xFF);
}

uint8_t Machine::attribute(int row, int column) const
{
    return static_cast<uint8_t>(cell(row, column) >> 8);
}

std::string Machine::row_text(int row) const
{
    std::string text;
    for (int column = 1; column <= mode_columns(video_mode); ++column) {
        text.push_back(static_cast<char>(character(row, column)));
    }
    return text;
}

}  // namespace sim

namespace platform {

void video_memory_store(uint16_t segment, uint16_t offset, uint16_t cell)
{
    sim::Machine& m = sim::machine();
    std::size_t index = 0;
    if (!sim::locate_cell(segment, offset, index)) {
        return;
    }
    sim::write_cell(m, index, cell);
    m.video_stores.push_back(sim::VideoStore { segment, offset, cell, m.retrace_seen_with_interrupts_off });
    m.retrace_seen_with_interrupts_off = false;
}

uint16_t video_memory_load(uint16_t segment, uint16_t offset)
{
    std::size_t index = 0;
    if (!sim::locate_cell(segment, offset, index)) {
        return 0;
    }
    return sim::read_cell(sim::machine(), index);
}

// Recorded as the single stores it stands for.
void video_memory_store_cells(uint16_t segment, uint16_t offset, const uint16_t* cells, uint16_t count)
{
    for (uint16_t index = 0; index < count; ++index) {
        video_memory_store(segment, static_cast<uint16_t>(offset + index * 2), cells[index]);
    }
}

}  // namespace platform
