// What a DOS name stands for on the host.
#pragma once

namespace doscmd {

enum class Kind {
    missing,
    file,  // a file of any type but a folder
    folder,
    dangling_link,       // a symbolic link that leads to nothing
    null_device,         // NUL
    unavailable_device,  // CON, PRN, AUX, COM1 to COM4, LPT1 to LPT3: no device stands behind them
};

// Whether the entry of the name is itself a symbolic link, whatever it leads to.
enum class Entry { plain, symbolic_link };

constexpr bool is_device(Kind kind)
{
    return kind == Kind::null_device || kind == Kind::unavailable_device;
}

}  // namespace doscmd
