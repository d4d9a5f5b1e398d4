/*
 * Sorts addresses by plain text comparison, without parsing them as URLs. A navigation is first
 * tested against the program's own origin, directly or behind "blob:", and otherwise falls through
 * to the rule for new windows. That rule never answers Allow.
 */
#include "link_policy.hpp"

#include <algorithm>

namespace rw2 {
namespace {

// The match has no boundary test of its own, so the prefix should end in "/" to fix where the host
// name stops. An empty prefix matches nothing.
bool is_on_maker_website(std::string_view address, std::string_view maker_website) {
    if (maker_website.empty() || !address.starts_with(maker_website)) return false;
    // Never hand over addresses with spaces or control characters.
    return std::none_of(address.begin(), address.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7F;
    });
}

bool is_within(std::string_view address, std::string_view origin) {
    if (!address.starts_with(origin)) return false;
    return address.size() == origin.size() ||
           std::string_view("/?#").find(address[origin.size()]) != std::string_view::npos;
}

}  // namespace

LinkVerdict decide_navigation(std::string_view address, std::string_view own_origin,
                              std::string_view maker_website) {
    if (is_within(address, own_origin)) return LinkVerdict::Allow;
    // a file the page made itself, handed over as a download (the progress export)
    constexpr std::string_view kBlob = "blob:";
    if (address.starts_with(kBlob) && is_within(address.substr(kBlob.size()), own_origin)) {
        return LinkVerdict::Allow;
    }
    return decide_new_window(address, maker_website);
}

LinkVerdict decide_new_window(std::string_view address, std::string_view maker_website) {
    return is_on_maker_website(address, maker_website) ? LinkVerdict::OpenExternally
                                                       : LinkVerdict::Refuse;
}

}  // namespace rw2
