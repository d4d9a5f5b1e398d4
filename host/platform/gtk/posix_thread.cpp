/*
 * Runs a callable on a pthread whose stack size the caller picks: a small struct on the caller's
 * stack carries the name and a pointer to the task into the new thread, and the call returns after
 * joining it.
 */
#include "posix_thread.hpp"

#include <pthread.h>

namespace rw2 {
namespace {

struct ThreadStart {
    const char* name;
    const std::function<void()>* task;
};

void* trampoline(void* argument) {
    const auto* start = static_cast<const ThreadStart*>(argument);
    pthread_setname_np(pthread_self(), start->name);  // best effort: names are for debuggers
    (*start->task)();
    return nullptr;
}

}  // namespace

bool run_on_posix_thread(std::size_t stack_size, const char* name,
                         const std::function<void()>& task) {
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) return false;
    // Neither the struct nor the task is copied for the thread; the join below keeps both alive
    // while it uses them.
    ThreadStart start{name, &task};
    pthread_t thread;
    const bool created = pthread_attr_setstacksize(&attributes, stack_size) == 0 &&
                         pthread_create(&thread, &attributes, trampoline, &start) == 0;
    pthread_attr_destroy(&attributes);
    if (!created) return false;
    pthread_join(thread, nullptr);
    return true;
}

}  // namespace rw2
