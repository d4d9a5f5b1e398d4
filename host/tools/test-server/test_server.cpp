// Test-only HTTP front for the request handler: answers http://127.0.0.1:<port>/… from the
// embedded web table through the same handle_request the desktop window's private scheme uses.
// usage: rw2-test-server [port]  (none or 0: a free port). Prints its origin once listening and
// runs until SIGTERM or SIGINT, or until the process that started it ends.
#include <glib-unix.h>
#include <libsoup/soup.h>
#include <sys/prctl.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

#include "request_handler.hpp"
#include "resource_table.hpp"

namespace rw2::embedded {
std::span<const ResourceEntry> web_resources();
}  // namespace rw2::embedded

namespace {

struct Site {
    rw2::ResourceTable table;
    std::string origin;
};

void answer(SoupServer*, SoupServerMessage* message, const char*, GHashTable*, gpointer data) {
    const auto& site = *static_cast<const Site*>(data);
    // the address as a web view would hand it over: origin, then path and query as sent
    GUri* uri = soup_server_message_get_uri(message);
    std::string address = site.origin + g_uri_get_path(uri);
    if (const char* query = g_uri_get_query(uri)) address.append("?").append(query);

    const rw2::Response response = rw2::handle_request(site.table, address, site.origin);
    soup_server_message_set_status(message, static_cast<guint>(response.status), nullptr);
    soup_server_message_set_response(message, response.content_type.c_str(), SOUP_MEMORY_COPY,
                                     reinterpret_cast<const char*>(response.body.data()),
                                     response.body.size());
    SoupMessageHeaders* headers = soup_server_message_get_response_headers(message);
    for (const auto& [name, value] : response.headers) {
        soup_message_headers_replace(headers, name.c_str(), value.c_str());
    }
}

gboolean quit(gpointer loop) {
    g_main_loop_quit(static_cast<GMainLoop*>(loop));
    return G_SOURCE_REMOVE;
}

}  // namespace

int main(int argc, char** argv) {
    // a test run that dies takes its server with it
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    const guint port = argc > 1 ? static_cast<guint>(std::strtoul(argv[1], nullptr, 10)) : 0;

    Site site{rw2::ResourceTable(rw2::embedded::web_resources()), {}};
    SoupServer* server = soup_server_new(nullptr, nullptr);
    GError* error = nullptr;
    if (!soup_server_listen_local(server, port, SOUP_SERVER_LISTEN_IPV4_ONLY, &error)) {
        std::fprintf(stderr, "rw2-test-server: %s\n", error->message);
        return 1;
    }
    GSList* uris = soup_server_get_uris(server);
    site.origin =
        "http://127.0.0.1:" + std::to_string(g_uri_get_port(static_cast<GUri*>(uris->data)));
    g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
    soup_server_add_handler(server, nullptr, answer, &site, nullptr);

    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    g_unix_signal_add(SIGTERM, quit, loop);
    g_unix_signal_add(SIGINT, quit, loop);
    std::printf("%s\n", site.origin.c_str());
    std::fflush(stdout);
    g_main_loop_run(loop);

    g_main_loop_unref(loop);
    g_object_unref(server);
    return 0;
}
