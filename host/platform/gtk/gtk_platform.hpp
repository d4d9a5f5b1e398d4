#pragma once

#include <memory>

#include "../platform.hpp"

namespace rw2 {

// GTK 3 window with a WebKitGTK 4.1 web view.
std::unique_ptr<Platform> make_gtk_platform();

}  // namespace rw2
