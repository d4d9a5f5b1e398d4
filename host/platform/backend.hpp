#pragma once

#include <memory>

#include "platform.hpp"  // the interface of host/src, found on the core's include path

namespace rw2 {

// The backend this build was configured with (host/CMakeLists.txt picks its folder).
std::unique_ptr<Platform> make_platform();

}  // namespace rw2
