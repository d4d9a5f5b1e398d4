#pragma once

#include <string>
#include <string_view>

namespace rw2::windows {

// Kernel object names shared by every start of the program on one profile folder.
struct InstanceNames {
    std::u16string mutex;  // held by the running game for its lifetime
    std::u16string pipe;   // where the running game takes requests for another window
};

// Windows compares paths without regard to case and takes "/" for "\", so one folder gives
// one name however it is spelt; a trailing separator does not count either.
InstanceNames instance_names(std::u16string_view program, std::u16string_view profile_folder);

}  // namespace rw2::windows
