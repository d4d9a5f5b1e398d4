#pragma once

#include <memory>

#include "platform.hpp"

namespace rw2 {

// The backend this build was configured with (host/CMakeLists.txt picks its folder).
std::unique_ptr<Platform> make_platform();

}  // namespace rw2
