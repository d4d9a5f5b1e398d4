#pragma once

#include <span>

#include "resource_table.hpp"

// Tables that the build generates from web-dist/ and from the window icon.
namespace rw2::embedded {
std::span<const ResourceEntry> web_resources();
std::span<const ResourceEntry> icon_resources();
}  // namespace rw2::embedded
