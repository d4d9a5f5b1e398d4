/*
 * Tells whether a given process, or a child of this one, still runs, from the stat lines under
 * /proc. Both checks share one parser and count a zombie as ended.
 */
#include "processes.hpp"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace rw2 {
namespace {

struct ProcessState {
    std::string name;
    char state = '?';
    long parent = 0;
};

// The state and parent of a process from its stat line, where the command name comes before
// them and may itself hold ")" and spaces.
bool read_state(long id, ProcessState& found) {
    std::ifstream stat("/proc/" + std::to_string(id) + "/stat");
    std::string line;
    if (!stat || !std::getline(stat, line)) return false;
    const auto name_end = line.rfind(')');
    const auto name_start = line.find('(');
    // The state letter stands two places after the last ")", so a line cut short is refused before
    // it is indexed.
    if (name_start == std::string::npos || name_end == std::string::npos || name_end < name_start ||
        name_end + 2 >= line.size()) {
        return false;
    }
    // In "7 (a) b) S 1" the last ")" is at 7: the name is "a) b", the state S at 9, and strtol
    // skips the blank to read parent 1.
    found.name = line.substr(name_start + 1, name_end - name_start - 1);
    found.state = line[name_end + 2];
    found.parent = std::strtol(line.c_str() + name_end + 3, nullptr, 10);
    return true;
}

bool ended(char state) {
    return state == 'Z' || state == 'X';
}

}  // namespace

bool process_running(long id) {
    ProcessState process;
    // Signal 0 delivers nothing and only probes; EPERM still means the process exists.
    if (!read_state(id, process)) {
        // no such process, or no /proc to tell
        return kill(static_cast<pid_t>(id), 0) == 0 || errno == EPERM;
    }
    return !ended(process.state);
}

// Asks `named` only about live direct children and stops at the first match; an unreadable /proc
// gives false.
bool child_running(const std::function<bool(std::string_view name)>& named) {
    const long self = getpid();
    std::error_code error;
    for (std::filesystem::directory_iterator it("/proc", error), end; !error && it != end;
         it.increment(error)) {
        const std::string id = it->path().filename().string();
        if (id.empty() || id.find_first_not_of("0123456789") != std::string::npos) continue;
        ProcessState process;
        // A process may vanish after being listed; read_state then fails and the scan goes on.
        if (read_state(std::stol(id), process) && process.parent == self && !ended(process.state) &&
            named(process.name)) {
            return true;
        }
    }
    return false;
}

}  // namespace rw2
