// Feeds arbitrary addresses to the request handler and checks what any answer must satisfy.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "packer.hpp"
#include "request_handler.hpp"
#include "url_path.hpp"

namespace {

using rw2::ResourceEntry;
using rw2::ResourceTable;

constexpr std::string_view kOrigin = "rabenwort://localhost";

struct File {
    std::string key;
    std::string content;
    std::vector<std::uint8_t> stream;
};

std::vector<File> make_files(bool with_start_page) {
    std::vector<File> files = {
        {"/a.mp3", "\xFF\xF3\x94\xC4 sound", {}},
        {"/assets/logo.png", "\x89PNG\r\n\x1A\n....", {}},
        {"/broken", "", {0xDE, 0xAD}},
        {"/docs/index.html", "<html>docs \xE9</html>", {}},
        {"/metadata.json", "{}", {}},
    };
    if (with_start_page) files.insert(files.begin() + 4, {"/index.html", "<!DOCTYPE html>", {}});
    for (File& f : files) {
        if (f.stream.empty()) f.stream = rw2::pack::compress({f.content.begin(), f.content.end()});
    }
    return files;
}

struct Site {
    std::vector<File> files;
    std::vector<ResourceEntry> entries;
    ResourceTable table;
    explicit Site(bool with_start_page) : files(make_files(with_start_page)) {
        for (const File& f : files) entries.push_back({f.key, f.stream, f.content.size()});
        table = ResourceTable(entries);
    }
};

void require(bool condition) {
    if (!condition) std::abort();
}

bool is_valid_utf8(const std::string& text) {
    return rw2::sanitize_utf8(text) == text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Site with_start(true), without_start(false);
    const std::string input(reinterpret_cast<const char*>(data), size);

    const std::string key = rw2::resource_key(rw2::request_path(input));
    require(key.starts_with('/'));
    require(key == "/" || (!key.ends_with('/') && key.find("//") == std::string::npos &&
                           key.find("/./") == std::string::npos && !key.ends_with("/.")));
    require(is_valid_utf8(key));
    require(is_valid_utf8(rw2::sanitize_utf8(input)));

    for (const Site* site : {&with_start, &without_start}) {
        const rw2::Response response = rw2::handle_request(site->table, input, kOrigin);
        require(!response.headers.empty() && response.headers.front().second == kOrigin);
        if (response.status == 500) {
            require(site == &without_start);
            continue;
        }
        require(response.status == 200 && !response.content_type.empty());
        const std::string body(response.body.begin(), response.body.end());
        bool known = false;
        for (const File& f : site->files) {
            known = known || body == f.content || body == rw2::sanitize_utf8(f.content);
        }
        require(known);
    }
    return 0;
}
