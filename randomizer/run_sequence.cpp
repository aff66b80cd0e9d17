#include "randomizer/run_sequence.h"

#include "base/errors.h"
#include "base/process_upcalls.h"
#include "base/text.h"
#include "console/console.h"
#include "process/command_line.h"
#include "process/command_tail.h"
#include "process/file_check.h"
#include "process/program.h"
#include "random/random.h"
#include "randomizer/call_sites.h"
#include "randomizer/draw.h"
#include "randomizer/screen_layout.h"

namespace randomizer {

using base::text;
using process::at_call_site;

namespace {

// The file work, done by the command interpreter. Their messages go to the
// null device named in each line; what became of the files is checked by
// their names instead.
constexpr base::Text drop_backup = text("if exist kenemy.bak del kenemy.bak >NUL");
constexpr base::Text keep_backup = text("if exist kenemy.dat ren kenemy.dat kenemy.bak >NUL");
constexpr base::Text copy_variant[] = {
    text("copy kenemy.1 kenemy.dat >NUL"),
    text("copy kenemy.2 kenemy.dat >NUL"),
    text("copy kenemy.3 kenemy.dat >NUL"),
    text("copy kenemy.4 kenemy.dat >NUL"),
};
constexpr base::Text drop_short_copy = text("if exist kenemy.dat del kenemy.dat >NUL");

constexpr base::Text backup_name = text("kenemy.bak");
constexpr base::Text live_name = text("kenemy.dat");
constexpr base::Text variant_name[] = {
    text("kenemy.1"),
    text("kenemy.2"),
    text("kenemy.3"),
    text("kenemy.4"),
};

// The errors with which the checks stop the run.
constexpr uint16_t folder_in_the_way = base::error_access_denied;
constexpr uint16_t backup_not_made = base::error_file_already_exists;
constexpr uint16_t variant_missing = base::error_file_not_found;
constexpr uint16_t copy_not_made = base::error_device_fault;
constexpr uint16_t disk_full = base::error_disk_full;
// Two of the rotation's names stand for one file, or kenemy.dat or kenemy.bak
// for two: the names cannot be used as they stand, and only the user can say
// which file is which. BASIC's "bad file name" says that of a name, and no
// other failure of the run raises it.
constexpr uint16_t names_tangled = base::error_bad_file_name;
// A name of the rotation marked hidden or system: the interpreter's
// "if exist" may not see it, so that its lines would act on the other names
// alone.
constexpr uint16_t name_hidden = base::error_hidden_file;
// The variant's size after the copy is not what it was before: the copy
// cannot be trusted, whatever its size.
constexpr uint16_t variant_changed = base::error_variant_changed;

// What sets the three flows apart: the number of prepared variants, and with
// it the cases of the choice and the title layout.
struct FlowPlan {
    Flow flow;
    int16_t variants;
};

constexpr FlowPlan flow_2 = { Flow::two, 2 };
constexpr FlowPlan flow_3 = { Flow::three, 3 };
constexpr FlowPlan flow_4 = { Flow::four, 4 };

// One piece of the screen: colour, place, text and the end of the line, each
// its own statement.
void write_piece(uint16_t first_site, const Piece& piece)
{
    at_call_site(first_site + static_cast<uint16_t>(PieceStatement::colour));
    console::set_colour(console::given(piece.foreground), console::given(black));
    at_call_site(first_site + static_cast<uint16_t>(PieceStatement::cursor));
    console::set_cursor(console::given(piece.row), console::given(piece.column));
    at_call_site(first_site + static_cast<uint16_t>(PieceStatement::text));
    console::write_text(piece.text);
    at_call_site(first_site + static_cast<uint16_t>(PieceStatement::line_end));
    console::end_line();
}

void write_title_and_progress(Flow flow)
{
    const Piece(&title)[title_pieces] = title_layout(flow);
    uint16_t piece = 0;
    for (; piece < title_pieces; ++piece) {
        write_piece(piece_site(flow, piece, PieceStatement::colour), title[piece]);
    }
    write_piece(piece_site(flow, piece++, PieceStatement::colour), rule_piece);
    write_piece(piece_site(flow, piece, PieceStatement::colour), progress_piece);
}

// The tests in ascending order; the first that holds selects its variant.
// When none holds, variant 1, whose case is also the fall-through.
int16_t choose(const FlowPlan& plan, int16_t drawn)
{
    for (int16_t variant = 1; variant <= plan.variants; ++variant) {
        at_call_site(choice_site(plan.flow, variant));
        if (drawn == variant) {
            return variant;
        }
    }
    return 1;
}

enum class OldBackup : uint8_t { drop, keep };

void stop_at_folder(process::FileKind kind)
{
    if (kind == process::FileKind::folder) {
        process::raise_error(folder_in_the_way);
    }
}

void stop_at_hidden(process::FileKind kind)
{
    if (kind == process::FileKind::hidden_or_system) {
        process::raise_error(name_hidden);
    }
}

void stop_at_folder_or_hidden(process::FileKind kind)
{
    stop_at_folder(kind);
    stop_at_hidden(kind);
}

void stop_at_second_spelling(base::Text name)
{
    if (process::spellings_of(name) == process::Spellings::several) {
        process::raise_error(names_tangled);
    }
}

enum class TwoNames : uint8_t { refused, allowed };

void stop_at_link(base::Text first, base::Text second, TwoNames two_names = TwoNames::refused)
{
    const process::Linked linked = process::linked(first, second);
    if (linked == process::Linked::through_a_link
        || (linked == process::Linked::two_names && two_names == TwoNames::refused)) {
        process::raise_error(names_tangled);
    }
}

// The delete and rename lines act on whatever the names lead to: through a
// symbolic link between kenemy.dat and kenemy.bak the delete removes the
// live data itself, and a variant that is one file with either is lost or
// changed with it. kenemy.dat and kenemy.bak as two names of one file are
// what a rename made of a link and an unlink leaves when it is cut short:
// the delete takes one name away, the live data stays under the other, and
// the run goes on as after the rename. The flow's variants must not be
// hidden either: COPY may not find them.
void check_links(const FlowPlan& plan)
{
    at_call_site(call_site(plan.flow, Step::check_links));
    stop_at_link(live_name, backup_name, TwoNames::allowed);
    for (int16_t variant = 0; variant < plan.variants; ++variant) {
        stop_at_link(variant_name[variant], live_name);
        stop_at_link(variant_name[variant], backup_name);
        stop_at_hidden(process::file_kind(variant_name[variant]));
    }
}

// Before any file is touched. A folder under either name stops the run: DEL
// given a folder's name empties the folder, and REN fails on one while the
// copy still goes on. So does a hidden or system file (the interpreter may
// not see it), a name in two spellings (the lines would act on one of them)
// and a link among the names. Without a live file, kenemy.bak is the only
// copy of the last live data (a run before ended early), and it is kept.
OldBackup check_names(const FlowPlan& plan)
{
    at_call_site(call_site(plan.flow, Step::check_backup_name));
    stop_at_folder_or_hidden(process::file_kind(backup_name));
    at_call_site(call_site(plan.flow, Step::check_live_name));
    const process::FileKind live = process::file_kind(live_name);
    stop_at_folder_or_hidden(live);
    at_call_site(call_site(plan.flow, Step::check_live_spellings));
    stop_at_second_spelling(live_name);
    at_call_site(call_site(plan.flow, Step::check_backup_spellings));
    stop_at_second_spelling(backup_name);
    check_links(plan);
    return live == process::FileKind::missing ? OldBackup::keep : OldBackup::drop;
}

// After the backup lines: a live file still there was not kept as the
// backup, and the copy would write over it; a variant that is not a file
// (a link that leads nowhere is none) cannot be copied, nor one larger than
// the room left on the drive. Returns the variant's size.
platform::FileSize check_ready_to_copy(Flow flow, int16_t variant)
{
    at_call_site(call_site(flow, Step::check_backup_made));
    if (process::file_kind(live_name) != process::FileKind::missing) {
        process::raise_error(backup_not_made);
    }
    at_call_site(call_site(flow, Step::check_variant));
    process::FoundFile found = process::find_file(variant_name[variant - 1]);
    stop_at_folder(found.kind);
    if (found.kind == process::FileKind::missing) {
        process::raise_error(variant_missing);
    }
    at_call_site(call_site(flow, Step::check_room));
    if (process::room_for(found.size) == process::Room::too_little) {
        process::raise_error(disk_full);
    }
    return found.size;
}

// A copy of another size than the variant (DOS's COPY writes what fits on a
// full disk and says nothing) is no copy: it is removed, so that the backup
// stays the only copy of the live data, which the next run keeps. The
// variant is looked at again to tell why: a full disk, or a variant that
// changed while it was copied. The copy is looked for on the disk, not in
// DOS's buffers, which may hold writes DOS was told to ignore.
void check_copy_made(Flow flow, int16_t variant, platform::FileSize variant_size)
{
    at_call_site(call_site(flow, Step::check_copy_made));
    process::flush_disk_buffers();
    const process::FoundFile copy = process::find_file(live_name);
    if (copy.kind != process::FileKind::file) {
        process::raise_error(copy_not_made);
    }
    if (copy.size == variant_size) {
        return;
    }
    const process::FoundFile now = process::find_file(variant_name[variant - 1]);
    const bool changed = now.kind != process::FileKind::file || now.size != variant_size;
    at_call_site(call_site(flow, Step::drop_short_copy));
    process::run_command_line(drop_short_copy);
    process::raise_error(changed ? variant_changed : disk_full);
}

[[noreturn]] void run_flow(FlowPlan plan)
{
    if (check_names(plan) == OldBackup::drop) {
        at_call_site(call_site(plan.flow, Step::drop_backup));
        process::run_command_line(drop_backup);
    }
    at_call_site(call_site(plan.flow, Step::keep_backup));
    process::run_command_line(keep_backup);

    write_title_and_progress(plan.flow);

    at_call_site(call_site(plan.flow, Step::seed));
    random_numbers::seed_generator(random_numbers::read_timer());
    at_call_site(call_site(plan.flow, Step::draw));
    int16_t variant = choose(plan, draw_variant(plan.variants));
    const platform::FileSize variant_size = check_ready_to_copy(plan.flow, variant);

    at_call_site(call_site(plan.flow, Step::copy));
    process::run_command_line(copy_variant[variant - 1]);
    check_copy_made(plan.flow, variant, variant_size);

    // The completion line only once the copy is confirmed: a run that
    // failed shows its error report in its place.
    write_piece(completion_site(plan.flow, PieceStatement::colour), completion_piece);
    at_call_site(call_site(plan.flow, Step::end));
    process::program_end();
}

// Each test fetches the command tail afresh and compares it with the key.
bool argument_is(int16_t key, base::Text key_text)
{
    at_call_site(argument_test_site(key));
    return base::compare_strings(process::command_tail(), key_text) == base::Comparison::equal;
}

}  // namespace

void run_sequence()
{
    at_call_site(program_start_site);
    process::program_start();
    at_call_site(clear_screen_site);
    console::clear_screen();

    if (argument_is(2, text("2"))) {
        run_flow(flow_2);
    }
    if (argument_is(3, text("3"))) {
        run_flow(flow_3);
    }
    if (argument_is(4, text("4"))) {
        run_flow(flow_4);
    }
    run_flow(flow_2);
}

}  // namespace randomizer
