#pragma once

#include <string_view>

namespace rw2 {

enum class LinkVerdict {
    Allow,           // stay in the view (own content only)
    OpenExternally,  // hand to the system's browser, open nothing here
    Refuse,          // open nothing at all
};

// A navigation of the main view: own content (and files the page made itself) stays, the
// maker's website goes to the browser, everything else (dropped files, foreign pages) is refused.
LinkVerdict decide_navigation(std::string_view address, std::string_view own_origin,
                              std::string_view maker_website);

// A request for a new window: never a window; the maker's website goes to the browser.
LinkVerdict decide_new_window(std::string_view address, std::string_view maker_website);

}  // namespace rw2
