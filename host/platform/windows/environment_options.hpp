#pragma once
// The environment options this program gives the web view runtime: the SDK ships them only as
// a header built on a library MinGW lacks, so they are implemented here to its interfaces.
#include <WebView2.h>

#include <string>
#include <vector>

#include "com.hpp"

namespace rw2::windows {

struct CustomScheme {
    std::wstring name;
    std::vector<std::wstring> allowed_origins;
    bool treat_as_secure = true;
    bool has_authority = true;  // "scheme://host/path"
};

// `target_version` is the runtime version the SDK was built for.
ComPtr<ICoreWebView2EnvironmentOptions> make_environment_options(std::wstring target_version,
                                                                 std::vector<CustomScheme> schemes);

}  // namespace rw2::windows
