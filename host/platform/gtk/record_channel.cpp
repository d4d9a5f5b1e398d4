/*
 * Answers script messages from the web view out of a record journal. Each message goes from the
 * signal handler to one function that reads its text fields, calls the journal and turns the
 * outcome into a script value, which is sent as the reply before the handler returns. The content
 * manager owns the journal, so the raw pointer given to the handler stays valid as long as
 * messages can arrive.
 */
#include "record_channel.hpp"

#include <optional>
#include <string>

#include "record_journal.hpp"

namespace rw2 {
namespace {

std::optional<std::string> text_property(JSCValue* message, const char* name) {
    JSCValue* value = jsc_value_object_get_property(message, name);
    std::optional<std::string> text;
    // A missing property comes back as undefined, which is no string, so it ends as nullopt just
    // like a number or an object.
    if (jsc_value_is_string(value)) {
        // Taken as bytes with a length, not as a C string, so a NUL inside the text does not cut
        // it short. The data pointer may be null for an empty text.
        GBytes* bytes = jsc_value_to_string_as_bytes(value);
        gsize size = 0;
        const auto* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
        text.emplace(data ? data : "", size);
        g_bytes_unref(bytes);
    }
    g_object_unref(value);
    return text;
}

JSCValue* string_value(JSCContext* context, const std::string& text) {
    GBytes* bytes = g_bytes_new(text.data(), text.size());
    JSCValue* value = jsc_value_new_string_from_bytes(context, bytes);
    g_bytes_unref(bytes);
    return value;
}

JSCValue* answer(const RecordJournal& journal, JSCValue* message) {
    JSCContext* context = jsc_value_get_context(message);
    const std::optional<std::string> op =
        jsc_value_is_object(message) ? text_property(message, "op") : std::nullopt;
    if (op == "read") {
        JSCValue* records = jsc_value_new_object(context, nullptr, nullptr);
        // A removed record is sent as null, so the page can tell it from a key that was never
        // kept, which is simply absent.
        for (const auto& [key, text] : journal.entries()) {
            JSCValue* value = text ? string_value(context, *text) : jsc_value_new_null(context);
            jsc_value_object_set_property(records, key.c_str(), value);
            g_object_unref(value);
        }
        return records;
    }
    // Without an `op` the message may not even be an object, so `key` is not looked up. An unknown
    // `op` or a missing key falls through to false.
    const std::optional<std::string> key = op ? text_property(message, "key") : std::nullopt;
    bool kept = false;
    if (key && op == "keep") {
        // a value that is not a text is refused, never stored as something else
        if (const std::optional<std::string> text = text_property(message, "text")) {
            kept = journal.keep(*key, std::string_view(*text));
        }
    } else if (key && op == "remove") {
        kept = journal.keep(*key, std::nullopt);
    }
    return jsc_value_new_boolean(context, kept);
}

gboolean on_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                    gpointer journal) {
    JSCValue* value = answer(*static_cast<const RecordJournal*>(journal), message);
    webkit_script_message_reply_return_value(reply, value);
    g_object_unref(value);
    return TRUE;
}

}  // namespace

void serve_record_journal(WebKitUserContentManager* content, const std::filesystem::path& folder) {
    auto* journal = new RecordJournal(folder);
    // Attached with a destroy function, so the journal is deleted together with `content`.
    g_object_set_data_full(G_OBJECT(content), "rw2-record-journal", journal,
                           [](gpointer j) { delete static_cast<RecordJournal*>(j); });
    // Connected before the handler is registered, so no message can arrive while nobody listens.
    g_signal_connect(content, "script-message-with-reply-received::rw2Records",
                     G_CALLBACK(&on_message), journal);
    webkit_user_content_manager_register_script_message_handler_with_reply(content, "rw2Records",
                                                                           nullptr);
}

}  // namespace rw2
