/*
 * Turns texts, colours and cursor moves into cell stores on the PC text page, working from one
 * shared state: the print position, the attribute and what is known of the screen. console_survey
 * has to run before console_start, which selects the video page with the mode, page, width and
 * snow setting found there. Text goes from write_text through store_character, which stores a cell
 * and steps the position, to end_line, which scrolls at the bottom. The hardware cursor stays
 * hidden meanwhile and is moved to the print position only in console_hand_over and
 * console_finish.
 */
#include "console/console.h"

#include "base/environment.h"
#include "base/errors.h"
#include "base/process_upcalls.h"
#include "console/adapter.h"
#include "console/video_memory.h"
#include "platform/machine.h"

namespace console {

namespace {

constexpr uint8_t blank = ' ';
constexpr uint8_t start_attribute = 0x07;
constexpr uint16_t cursor_hidden_shape = 0x2000;  // start line bit 5: no cursor

constexpr uint8_t foreground_bits = 0x0F;
constexpr uint8_t background_bits = 0x70;
constexpr uint8_t blink_bit = 0x80;
constexpr uint8_t keep_background_and_blink = background_bits | blink_bit;
constexpr uint8_t keep_foreground_and_blink = foreground_bits | blink_bit;
constexpr int16_t highest_foreground = 31;
constexpr int16_t first_blinking_foreground = 16;
constexpr int16_t highest_background = 15;
// Attribute bit 7 is the blink bit, so a background keeps three bits: 8 to 15 are accepted but
// show as 0 to 7.
constexpr uint8_t background_colour_bits = 0x07;
constexpr int16_t highest_border = 15;

constexpr uint8_t snow_check_on_true = 'T';
constexpr uint8_t snow_check_on_yes = 'Y';
constexpr uint8_t snow_check_off = 'F';

constexpr int16_t last_scrolling_row = 24;

// console_survey fills the fields from mode_at_start to snow_avoidance, console_start the rest.
// The position counts from 1, while the BIOS counts from 0.
struct Console {
    uint8_t mode_at_start;
    uint8_t page;
    int16_t width;
    DisplayAdapter adapter;
    bool snow_avoidance;
    uint16_t start_shape;
    Position position;
    uint8_t attribute;
};

constinit Console state = { 3, 0, 80, DisplayAdapter::ega_or_vga, false, 0x0607, { 1, 1 }, start_attribute };

// Gives 40 or 80 and nothing else, so a page always fits the record of 25 by 80 cells in video
// memory's layout; a BIOS answer of 132 columns becomes 80.
int16_t width_of_mode(uint8_t mode, uint8_t bios_columns)
{
    switch (mode) {
    case 0:
    case 1:
        return 40;
    case 2:
    case 3:
    case 7:
        return 80;
    default:
        // Not a text mode the utility is run from: follow the BIOS.
        return bios_columns <= 40 ? 40 : 80;
    }
}

// CGASNOWCHK decides by the first character of its value: T or Y on, F off.
// Anything else leaves it to the adapter: on only for a plain CGA.
bool snow_avoidance_wanted(DisplayAdapter adapter)
{
    // variable_initial upper-cases the letter, so t, y and f work too; a missing or empty variable
    // gives 0 and falls to the default.
    switch (base::variable_initial(base::text("CGASNOWCHK"))) {
    case snow_check_on_true:
    case snow_check_on_yes:
        return true;
    case snow_check_off:
        return false;
    default:
        return adapter == DisplayAdapter::plain_cga;
    }
}

// Snow shows only in the 80-column colour modes.
StoreTiming store_timing()
{
    bool snowy_mode = state.mode_at_start == 2 || state.mode_at_start == 3;
    return state.snow_avoidance && snowy_mode ? StoreTiming::during_horizontal_retrace : StoreTiming::immediate;
}

uint16_t blank_cell()
{
    return make_cell(blank, state.attribute);
}

// Rows 2 to 24 move up one row and row 24 is blanked; row 25 never moves.
void scroll()
{
    // The order must be from the top down: copy_row reads its source from video memory, so each
    // row has to be copied up before the next one overwrites it.
    for (int16_t row = 2; row <= last_scrolling_row; ++row) {
        copy_row(row, row - 1);
    }
    fill_row(last_scrolling_row, blank_cell());
}

void place_hardware_cursor()
{
    platform::video_set_cursor_position(
        state.page, static_cast<uint8_t>(state.position.row - 1), static_cast<uint8_t>(state.position.column - 1));
}

void store_character(uint8_t character)
{
    store_cell(state.position.row, state.position.column, make_cell(character, state.attribute));
    // The line ends as soon as the last column is filled: at width 80, a store in column 80 steps
    // to 81 and moves on to column 1. A text that exactly fills its row therefore already leaves
    // the position on the next line.
    if (++state.position.column > state.width) {
        end_line();
    }
}

bool in_range(Argument argument, int16_t lowest, int16_t highest)
{
    return argument.value >= lowest && argument.value <= highest;
}

}  // namespace

void console_survey()
{
    platform::VideoState video = platform::video_get_state();
    state.mode_at_start = video.mode;
    state.page = video.active_page;
    state.width = width_of_mode(video.mode, video.columns);
    state.adapter = detect_adapter(video.mode);
    state.snow_avoidance = snow_avoidance_wanted(state.adapter);
}

void console_start()
{
    // This comes before any store, since it sets the segment, offset and width that cells are
    // addressed with and records what the page shows now.
    video_memory_select(state.mode_at_start, state.page, state.width, store_timing());
    platform::CursorState cursor = platform::video_get_cursor(state.page);
    state.position = { static_cast<int16_t>(cursor.row + 1), static_cast<int16_t>(cursor.column + 1) };
    // Taken before the cursor is hidden below, so that the hidden shape is not what gets restored
    // later.
    state.start_shape = corrected_cursor_shape(cursor.shape, state.mode_at_start);
    state.attribute = start_attribute;
    platform::video_set_cursor_shape(cursor_hidden_shape);
    if (has_palette_registers(state.adapter)) {
        load_default_palette();
    }
}

void clear_screen()
{
    for (int16_t row = 1; row <= screen_rows; ++row) {
        fill_row(row, blank_cell());
    }
    state.position = { 1, 1 };
}

void set_colour(Argument foreground, Argument background, Argument border)
{
    if (foreground.given) {
        if (!in_range(foreground, 0, highest_foreground)) {
            process::raise_error(base::error_illegal_function_call);
        }
        uint8_t colour = static_cast<uint8_t>(foreground.value);
        // Blink is dropped here and set again only for 16 to 31. Foreground 20 on attribute 07h
        // gives colour 4 plus blink, 84h.
        state.attribute = static_cast<uint8_t>((state.attribute & background_bits) | (colour & foreground_bits));
        if (foreground.value >= first_blinking_foreground) {
            state.attribute |= blink_bit;
        }
    }
    if (background.given) {
        if (!in_range(background, 0, highest_background)) {
            process::raise_error(base::error_illegal_function_call);
        }
        uint8_t colour = static_cast<uint8_t>(background.value & background_colour_bits);
        // Background 9 is cut to 1, which turns attribute 84h into 94h.
        state.attribute = static_cast<uint8_t>((state.attribute & keep_foreground_and_blink) | (colour << 4));
    }
    if (border.given) {
        if (!in_range(border, 0, highest_border)) {
            process::raise_error(base::error_illegal_function_call);
        }
        platform::video_set_border(static_cast<uint8_t>(border.value));
    }
}

void set_cursor(Argument row, Argument column)
{
    if (row.given && !in_range(row, 1, screen_rows)) {
        process::raise_error(base::error_illegal_function_call);
    }
    // Both arguments are checked before either is stored, so an error leaves the print position as
    // it was.
    if (column.given && !in_range(column, 1, state.width)) {
        process::raise_error(base::error_illegal_function_call);
    }
    if (row.given) {
        state.position.row = row.value;
    }
    if (column.given) {
        state.position.column = column.value;
    }
}

void write_text(base::Text text, Overflow overflow)
{
    if (text.length == 0) {
        return;
    }
    // From column 75 of 80, six characters fit (74 + 6 = 80) and seven do not. A text wider than
    // the whole row also starts on a fresh line, then wraps in store_character.
    bool fits = (state.position.column - 1) + text.length <= state.width;
    if (!fits && overflow == Overflow::start_on_fresh_line) {
        end_line();
    }
    for (uint16_t i = 0; i < text.length; ++i) {
        store_character(text.byte(i));
    }
}

void end_line()
{
    state.position.column = 1;
    if (state.position.row < last_scrolling_row) {
        ++state.position.row;
        return;
    }
    // Reached from row 24 and also from row 25, which set_cursor can choose; both end on row 24
    // after the scroll.
    scroll();
    state.position.row = last_scrolling_row;
}

void console_hand_over()
{
    place_hardware_cursor();
    platform::video_set_cursor_shape(state.start_shape);
}

// The interpreter may have written anywhere (its messages on standard
// error, an answered critical-error prompt) and scrolled the utility's rows
// away: every cell gets back what the console had stored in it.
void console_take_back()
{
    restore_page();
    platform::video_set_cursor_shape(cursor_hidden_shape);
}

void console_finish()
{
    if (has_palette_registers(state.adapter)) {
        load_default_palette();
    }
    if (platform::video_get_state().mode != state.mode_at_start) {
        platform::video_set_mode(state.mode_at_start);
    }
    // The cursor comes after the mode change, because a BIOS mode set moves it to the top left and
    // resets its shape.
    place_hardware_cursor();
    platform::video_set_cursor_shape(state.start_shape);
}

Position print_position()
{
    return state.position;
}

uint8_t current_attribute()
{
    return state.attribute;
}

// Takes the whole attribute byte, blink bit included, without the range checks of set_colour.
void set_attribute(uint8_t attribute)
{
    state.attribute = attribute;
}

int16_t screen_width()
{
    return state.width;
}

bool snow_avoidance()
{
    return state.snow_avoidance;
}

uint16_t start_cursor_shape()
{
    return state.start_shape;
}

}  // namespace console
