#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "config.hpp"
#include "resource_table.hpp"

namespace rw2 {

// Everything the application needs before it opens its window.
struct AppContext {
    const AppConfig* config = nullptr;
    ResourceTable resources;
    std::vector<std::uint8_t> window_icon_png;  // 16 × 16
};

// Compiled-in inputs of the context: the UI's resource table and the host's own icon table.
struct AppSources {
    std::span<const ResourceEntry> resources;
    std::span<const ResourceEntry> icons;  // holds "/icon_16.png"
};

// Throws std::exception when the embedded data is unusable.
AppContext build_app_context(const AppConfig& config, const AppSources& sources);

}  // namespace rw2
