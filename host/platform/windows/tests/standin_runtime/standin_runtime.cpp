// A stand-in for the web view runtime, built as WebView2Loader.dll for the tests under Wine
// (no real runtime can run there). It keeps to the SDK's documented contract: the two loader
// functions, an environment that hands out controllers and views asynchronously through the
// thread's messages, and the events a real view raises. Every call the program makes is
// written to a log; a script of steps plays requests and events and checks the answers.
//
//   RW2_STANDIN_LOG     the log file (a Unix path is taken as one on Wine's Z: drive)
//   RW2_STANDIN_SCRIPT  steps, one a line, played once the start page has been navigated to:
//                         request <address> <status> <content type>
//                         navigate <address> | new-window <address> | download <file name>
//                         process-failed <kind number> | message <JSON> | close | hold
//   RW2_STANDIN_FAIL    the failure to play:
//                         no-runtime            no runtime version is offered
//                         environment:<hex>     environment creation completes with that result
//                         controller:<hex>      every controller creation completes with it
//                         controller-once:<hex> only the first one does
//                         abort-on-close        the player closes the window while its view
//                                               starts; creation then completes with E_ABORT
//                                               (documented for a parent destroyed first)
//                         hang                  controller creation never completes
//
// What is not documented is not imitated: the real runtime's timing, its processes, what it
// does with the bounds or the settings. The page itself does not run here.
// clang-format off
#include <windows.h>
#include <shlobj.h>
#include <shlwapi.h>
// clang-format on
#include <WebView2.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "standin_stubs.hpp"

namespace {

// ---- the log ----------------------------------------------------------------------------

std::string utf8(const wchar_t* text) {
    // A null pointer is logged as "(null)", so a call that passed nothing can be told apart from
    // one that passed an empty string.
    if (!text) return "(null)";
    // With a length of -1 the size returned counts the closing zero: "abc" gives 4, and the string
    // is made 3 long. A failed conversion gives 0 and so an empty string.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(size > 0 ? size - 1 : 0, '\0');
    // The closing zero is written too and lands on the string's own terminator, one past its last
    // character. A size of 1 means empty text, so there is nothing to convert.
    if (size > 1) WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
    return out;
}

// The reverse of utf8, for script text on its way into COM strings. It reads from c_str, so text
// behind an embedded zero would be dropped.
std::wstring wide(const std::string& text) {
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
    std::wstring out(size > 0 ? size - 1 : 0, L'\0');
    if (size > 1) MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, out.data(), size);
    return out;
}

std::wstring environment_variable(const wchar_t* name) {
    wchar_t value[4096];
    const DWORD length = GetEnvironmentVariableW(name, value, 4096);
    // When the buffer is too small, GetEnvironmentVariableW returns the size it needs, which is
    // then at least 4096. A value that is too long is therefore treated like one that is not set,
    // instead of being read from a buffer that was not filled.
    return length > 0 && length < 4096 ? std::wstring(value, length) : std::wstring();
}

// A Unix path names the same file on Wine's Z: drive.
std::wstring windows_path(std::wstring path) {
    // Only a path that starts with a slash is changed: "/tmp/a.log" becomes "Z:\tmp\a.log".
    // Anything else, the empty string included, comes back as it was.
    if (!path.empty() && path.front() == L'/') {
        for (auto& c : path) c = c == L'/' ? L'\\' : c;
        path = L"Z:" + path;
    }
    return path;
}

void log(const std::string& line) {
    // Read once, at the first line logged, and kept for the life of the module. Without the
    // variable each later call returns here, so the runtime works the same with no log at all.
    static const std::wstring path = windows_path(environment_variable(L"RW2_STANDIN_LOG"));
    if (path.empty()) return;
    // opened for each line, so a reader sees every line as soon as it is written
    HANDLE file = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    // A line that cannot be written is dropped without notice, since the log has no other channel
    // to report on and the program under test must not see a difference.
    if (file == INVALID_HANDLE_VALUE) return;
    // The line break is joined on first so that the whole line goes out in a single write. The
    // handle has append access only, which makes the write land at the end of the file.
    const std::string text = line + "\n";
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
}

std::string hex(HRESULT value) {
    char text[16];
    // The cast makes the value fit %lX, which takes an unsigned long. E_ABORT prints as
    // "0x80004004": ten characters and a terminator, within the sixteen there are.
    std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(value));
    return text;
}

// ---- the failure to play ----------------------------------------------------------------

struct Failure {
    std::string kind;  // "", no-runtime, environment, controller, controller-once, …
    // Used by the kinds environment, controller and controller-once. It stays S_OK when the
    // variable holds no colon.
    HRESULT result = S_OK;
};

const Failure& failure() {
    // Parsed on first use and then fixed, so the failure cannot change while the process runs.
    // "controller:80004005" gives the kind "controller" and the result 0x80004005. Without a colon
    // the whole text is the kind, and an unset variable gives the empty kind, which plays no
    // failure. Text after the colon that is not hexadecimal makes std::stoul throw.
    static const Failure chosen = [] {
        const std::string text = utf8(environment_variable(L"RW2_STANDIN_FAIL").c_str());
        Failure f;
        const auto colon = text.find(':');
        f.kind = text.substr(0, colon);
        if (colon != std::string::npos) {
            f.result = static_cast<HRESULT>(std::stoul(text.substr(colon + 1), nullptr, 16));
        }
        return f;
    }();
    return chosen;
}

// ---- asynchronous delivery through the thread's messages ---------------------------------

constexpr UINT kRunTask = WM_APP + 7;
constexpr UINT_PTR kWatchTimer = 1;
const char* g_running_handler = nullptr;  // the program's event handler being invoked now

// Each kRunTask message carries in lparam a heap-allocated function that belongs to the message.
// This procedure is where it is run and freed, so a kRunTask posted by other means than later()
// would have to carry such a pointer too.
LRESULT CALLBACK task_window_procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == kRunTask) {
        auto* task = reinterpret_cast<std::function<void()>*>(lparam);
        if (g_running_handler) {
            // a message loop runs inside the program's handler (a modal window, say)
            log(std::string("REENTRANT: messages pumped inside the ") + g_running_handler +
                " handler");
        }
        (*task)();
        // Deleting the task also drops the references its lambda captured. If one of them was the
        // last, the view, environment or handler behind it is destroyed here.
        delete task;
        return 0;
    }
    return DefWindowProcW(hwnd, message, wparam, lparam);
}

HWND task_window() {
    // Created once, by the thread that first calls later(). Windows delivers a window's messages
    // on the thread that created it, so all tasks run there, and only while that thread pumps
    // messages. As a child of HWND_MESSAGE it is never shown and does not turn up among the
    // top-level windows.
    static HWND window = [] {
        WNDCLASSW type{};
        type.lpfnWndProc = &task_window_procedure;
        type.hInstance = GetModuleHandleW(nullptr);
        type.lpszClassName = L"Rw2StandInRuntimeTasks";
        RegisterClassW(&type);
        return CreateWindowExW(0, type.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                               type.hInstance, nullptr);
    }();
    return window;
}

// Runs `task` later from the thread's message loop, as the runtime calls its handlers.
void later(std::function<void()> task) {
    // Posting returns at once, so the caller's COM call finishes before the task begins. Posted
    // messages keep their order, so tasks run in the order they were queued. Ownership of the new
    // function passes to the message.
    PostMessageW(task_window(), kRunTask, 0,
                 reinterpret_cast<LPARAM>(new std::function<void()>(std::move(task))));
}

// Invokes one of the program's event handlers, noting when it pumps messages inside.
template <typename F>
void invoke_handler(const char* name, F&& call) {
    later([] {});  // a probe: run inside the handler only if messages are pumped there
    // The name is set only while the program's code is running. A task that finds it set must
    // therefore have been dispatched by a message loop inside that handler, and the probe queued
    // above makes sure there is a task to find it.
    g_running_handler = name;
    call();
    g_running_handler = nullptr;
    // the probe, if still queued, runs after the handler as it should
}

// ---- COM plumbing -----------------------------------------------------------------------

std::atomic<long> g_live_objects{0};

// Reference counting and QueryInterface for one chain of interface versions: every IID of the
// chain answers with the same pointer.
template <typename Base>
class Object : public Base {
   public:
    // The list needs every version the object answers to, except IUnknown, which QueryInterface
    // adds itself. The live count raised here and lowered in the destructor is what DllMain
    // reports on unload.
    explicit Object(std::vector<const IID*> iids) : iids_(std::move(iids)) { ++g_live_objects; }
    virtual ~Object() { --g_live_objects; }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        bool known = IsEqualIID(iid, IID_IUnknown);
        for (const IID* i : iids_) known = known || IsEqualIID(iid, *i);
        if (!known) {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        *out = static_cast<Base*>(this);
        // The pointer handed out carries a reference of its own, which the caller has to release.
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override {
        // The count is copied to a local first, because after delete this the member no longer
        // exists to be returned. The destructor is virtual, so the derived object is destroyed in
        // full.
        const ULONG left = --refs_;
        if (left == 0) delete this;
        return left;
    }

   private:
    // An object starts with one reference, which belongs to whoever wrote new. Ref's explicit
    // constructor takes it over without AddRef, and a method that stores a new object straight
    // into its out parameter passes it on to the caller.
    std::atomic<ULONG> refs_{1};
    std::vector<const IID*> iids_;
};

// Owns one COM reference. The constructor from a raw pointer adopts a reference that already
// exists, while share adds one to a borrowed pointer. Adopting a borrowed pointer would release it
// once too often, and sharing a new object would leave one reference that nobody drops.
template <typename T>
struct Ref {
    T* p = nullptr;
    Ref() = default;
    explicit Ref(T* adopt) : p(adopt) {}
    Ref(const Ref& o) : p(o.p) {
        if (p) p->AddRef();
    }
    // The argument is taken by value, so it already holds its own reference. After the swap it
    // carries the old pointer and releases it on return, which also makes assigning a Ref to
    // itself harmless.
    Ref& operator=(Ref o) {
        std::swap(p, o.p);
        return *this;
    }
    ~Ref() {
        if (p) p->Release();
    }
    static Ref share(T* q) {
        if (q) q->AddRef();
        return Ref(q);
    }
    T* operator->() const { return p; }
    explicit operator bool() const { return p != nullptr; }
};

// Strings returned through COM are freed by the caller with CoTaskMemFree, so they must come from
// the matching allocator. The size includes the terminator: "GET" takes 4 characters, 8 bytes. If
// the allocation fails the caller gets null.
LPWSTR co_copy(const std::wstring& text) {
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    auto* copy = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
    if (copy) memcpy(copy, text.c_str(), bytes);
    return copy;
}

// Handlers registered for one event, in order; tokens count up.
template <typename Handler>
struct Event {
    std::vector<std::pair<INT64, Ref<Handler>>> handlers;
    // Starts at 1 and is not reused after a removal, so a token structure still at zero matches no
    // handler.
    INT64 next = 1;
    HRESULT add(Handler* handler, EventRegistrationToken* token) {
        if (!handler || !token) return E_POINTER;
        token->value = next++;
        handlers.emplace_back(token->value, Ref<Handler>::share(handler));
        return S_OK;
    }
    HRESULT remove(EventRegistrationToken token) {
        // A token that is not registered removes nothing and still counts as success.
        std::erase_if(handlers, [&](const auto& h) { return h.first == token.value; });
        return S_OK;
    }
    template <typename... Args>
    void raise(const char* name, Args... args) {
        // Working on a copy lets a handler add or remove handlers while the event is being raised,
        // and its references keep each handler alive until its turn is over. A handler removed
        // meanwhile is still called this once. The calls are synchronous, so when raise returns
        // the callers can read the decision straight from the arguments object.
        const auto copy = handlers;
        for (const auto& h : copy) invoke_handler(name, [&] { h.second->Invoke(args...); });
    }
};

}  // namespace

// This function and the next stand outside the unnamed namespace and so have external linkage,
// which log itself does not have.
void standin_unimplemented(const char* method) {
    log(std::string("unimplemented ") + method);
}
void standin_switch(const char* name, BOOL value) {
    // Any value other than FALSE is logged as 1.
    log(std::string("setting ") + name + "=" + (value ? "1" : "0"));
}

namespace {

// ---- event arguments ----------------------------------------------------------------------

class Deferral final : public Object<StubICoreWebView2Deferral> {
   public:
    explicit Deferral(std::function<void()> done)
        : Object({&IID_ICoreWebView2Deferral}), done_(std::move(done)) {}
    HRESULT STDMETHODCALLTYPE Complete() override {
        // The function is taken out before it is called, so a second Complete finds it empty and
        // does nothing. Once the call is over the taken function is destroyed, along with the
        // reference to the download arguments it captured.
        if (done_) std::exchange(done_, nullptr)();
        return S_OK;
    }

   private:
    std::function<void()> done_;
};

class Response final : public Object<StubICoreWebView2WebResourceResponse> {
   public:
    // Keeps a reference to the body, which may be null, and the header block as one string.
    // View::request later splits that block at its line ends to check the content type.
    Response(IStream* body, int status, std::wstring headers)
        : Object({&IID_ICoreWebView2WebResourceResponse}),
          body(Ref<IStream>::share(body)),
          status(status),
          headers(std::move(headers)) {}
    HRESULT STDMETHODCALLTYPE get_StatusCode(int* value) override {
        *value = status;
        return S_OK;
    }
    Ref<IStream> body;
    int status;
    std::wstring headers;
};

class Request final : public Object<StubICoreWebView2WebResourceRequest> {
   public:
    explicit Request(std::wstring uri)
        : Object({&IID_ICoreWebView2WebResourceRequest}), uri_(uri) {}
    HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* value) override {
        *value = co_copy(uri_);
        return S_OK;
    }
    // Every request is a GET, since the script has no way to name another method.
    HRESULT STDMETHODCALLTYPE get_Method(LPWSTR* value) override {
        *value = co_copy(L"GET");
        return S_OK;
    }

   private:
    std::wstring uri_;
};

class ResourceRequestedArgs final : public Object<StubICoreWebView2WebResourceRequestedEventArgs> {
   public:
    explicit ResourceRequestedArgs(std::wstring uri)
        : Object({&IID_ICoreWebView2WebResourceRequestedEventArgs}),
          request_(new Request(std::move(uri))) {}
    HRESULT STDMETHODCALLTYPE get_Request(ICoreWebView2WebResourceRequest** value) override {
        // The arguments object keeps its own reference to the request, so the caller receives an
        // additional one.
        request_->AddRef();
        *value = request_.p;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_Response(ICoreWebView2WebResourceResponse* value) override {
        // The last response put wins, and putting null clears it. View::request reads the field
        // once the handlers have returned and reports a null as "no answer".
        response = Ref<ICoreWebView2WebResourceResponse>::share(value);
        return S_OK;
    }
    // Requests are all presented as documents, whatever content type the script step expects back.
    HRESULT STDMETHODCALLTYPE
    get_ResourceContext(COREWEBVIEW2_WEB_RESOURCE_CONTEXT* value) override {
        *value = COREWEBVIEW2_WEB_RESOURCE_CONTEXT_DOCUMENT;
        return S_OK;
    }
    Ref<ICoreWebView2WebResourceResponse> response;

   private:
    Ref<Request> request_;
};

class NavigationArgs final : public Object<StubICoreWebView2NavigationStartingEventArgs> {
   public:
    explicit NavigationArgs(std::wstring uri)
        : Object({&IID_ICoreWebView2NavigationStartingEventArgs}), uri_(std::move(uri)) {}
    HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* value) override {
        *value = co_copy(uri_);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_Cancel(BOOL value) override {
        cancel = value;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Cancel(BOOL* value) override {
        *value = cancel;
        return S_OK;
    }
    // Reported as started by the user even when the program itself called Navigate.
    HRESULT STDMETHODCALLTYPE get_IsUserInitiated(BOOL* value) override {
        *value = TRUE;
        return S_OK;
    }
    // Starts as FALSE, so a navigation goes ahead when no handler is registered or none touches
    // it. The value left by the last handler to set it decides.
    BOOL cancel = FALSE;

   private:
    std::wstring uri_;
};

class NewWindowArgs final : public Object<StubICoreWebView2NewWindowRequestedEventArgs> {
   public:
    explicit NewWindowArgs(std::wstring uri)
        : Object({&IID_ICoreWebView2NewWindowRequestedEventArgs}), uri_(std::move(uri)) {}
    HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* value) override {
        *value = co_copy(uri_);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_Handled(BOOL value) override {
        handled = value;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Handled(BOOL* value) override {
        *value = handled;
        return S_OK;
    }
    // Read after the handlers return; if none of them sets it, the log says "NOT handled".
    BOOL handled = FALSE;

   private:
    std::wstring uri_;
};

class DownloadArgs final : public Object<StubICoreWebView2DownloadStartingEventArgs> {
   public:
    // The path starts as the place the file would go by default, and a handler may replace it
    // before the decision is logged.
    explicit DownloadArgs(std::wstring path)
        : Object({&IID_ICoreWebView2DownloadStartingEventArgs}), path(std::move(path)) {}
    HRESULT STDMETHODCALLTYPE get_ResultFilePath(LPWSTR* value) override {
        *value = co_copy(path);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_ResultFilePath(LPCWSTR value) override {
        path = value ? value : L"";
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_Cancel(BOOL value) override {
        cancel = value;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Cancel(BOOL* value) override {
        *value = cancel;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_Handled(BOOL value) override {
        handled = value;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Handled(BOOL* value) override {
        *value = handled;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDeferral(ICoreWebView2Deferral** value) override {
        // Tells View::download to leave the final log line to the deferral. The Deferral holds a
        // reference to these arguments, which keeps them alive after download has returned and
        // dropped its own.
        deferred = true;
        *value =
            new Deferral([this, self = Ref<DownloadArgs>::share(this)] { finish("deferral"); });
        return S_OK;
    }
    // Reads the fields at the moment it is called. With a deferral, path, cancel or handled may
    // thus still be changed between the handler's return and Complete, and the log shows the last
    // values.
    void finish(const char* how) {
        log(std::string("download decided after the ") + how + ": path=" + utf8(path.c_str()) +
            " cancel=" + (cancel ? "1" : "0") + " handled=" + (handled ? "1" : "0"));
    }
    std::wstring path;
    BOOL cancel = FALSE, handled = FALSE;
    bool deferred = false;
};

class ProcessFailedArgs final : public Object<StubICoreWebView2ProcessFailedEventArgs> {
   public:
    explicit ProcessFailedArgs(COREWEBVIEW2_PROCESS_FAILED_KIND kind)
        : Object({&IID_ICoreWebView2ProcessFailedEventArgs}), kind_(kind) {}
    HRESULT STDMETHODCALLTYPE
    get_ProcessFailedKind(COREWEBVIEW2_PROCESS_FAILED_KIND* value) override {
        *value = kind_;
        return S_OK;
    }

   private:
    COREWEBVIEW2_PROCESS_FAILED_KIND kind_;
};

class MessageArgs final : public Object<StubICoreWebView2WebMessageReceivedEventArgs> {
   public:
    MessageArgs(std::wstring source, std::wstring json)
        : Object({&IID_ICoreWebView2WebMessageReceivedEventArgs}),
          source_(std::move(source)),
          json_(std::move(json)) {}
    HRESULT STDMETHODCALLTYPE get_Source(LPWSTR* value) override {
        *value = co_copy(source_);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_WebMessageAsJson(LPWSTR* value) override {
        *value = co_copy(json_);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE TryGetWebMessageAsString(LPWSTR* value) override {
        *value = nullptr;
        return E_INVALIDARG;  // the messages played here are objects, not strings
    }

   private:
    std::wstring source_, json_;
};

// ---- settings, view, controller, environment ------------------------------------------------

struct Script {
    std::vector<std::string> steps;
    // Index of the next step to play. It only moves forward, so a step is not repeated by a later
    // view.
    std::size_t next = 0;
    // "read" keeps the file from being loaded twice, and "running" keeps a second chain of steps
    // from starting beside the first. A closed view that finds its turn has come clears "running";
    // the end of the steps, "close" and "hold" leave it set, so no later load resumes after them.
    bool read = false, running = false;
} g_script;

class Settings final : public Object<StubICoreWebView2Settings3> {
   public:
    Settings()
        : Object({&IID_ICoreWebView2Settings, &IID_ICoreWebView2Settings2,
                  &IID_ICoreWebView2Settings3}) {}
};

class View final : public Object<StubICoreWebView2_4> {
   public:
    explicit View(HWND parent)
        : Object({&IID_ICoreWebView2, &IID_ICoreWebView2_2, &IID_ICoreWebView2_3,
                  &IID_ICoreWebView2_4}),
          parent_(parent) {}

    HRESULT STDMETHODCALLTYPE get_Settings(ICoreWebView2Settings** value) override {
        // The same settings object is returned on each call, with a reference added for the
        // caller.
        settings_->AddRef();
        *value = settings_.p;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Navigate(LPCWSTR uri) override {
        log("navigate " + utf8(uri));
        // Copied because the caller's string need not outlive this call, while the load happens
        // later. The lambda captures a reference to the view as well, so the view is still there
        // when the task runs even if the program has let go of it.
        const std::wstring address = uri ? uri : L"";
        later([this, self = Ref<View>::share(this), address] { load(address, true); });
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Reload() override {
        log("reload");
        // A reload raises no NavigationStarting event, and it uses the address current when the
        // task runs, not the one at the time of the call.
        later([this, self = Ref<View>::share(this)] { load(current_, false); });
        return S_OK;
    }
    // Gives the address of the last navigation that was allowed, or an empty string before the
    // first page has loaded.
    HRESULT STDMETHODCALLTYPE get_Source(LPWSTR* value) override {
        *value = co_copy(current_);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE
    AddWebResourceRequestedFilter(LPCWSTR uri, COREWEBVIEW2_WEB_RESOURCE_CONTEXT context) override {
        log("filter " + utf8(uri) + " context=" + std::to_string(context));
        // Only the pattern is kept. The context is logged but plays no part in deciding whether a
        // request is covered.
        filters_.push_back(uri ? uri : L"");
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE PostWebMessageAsJson(LPCWSTR json) override {
        log("posted " + utf8(json));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE add_WebResourceRequested(
        ICoreWebView2WebResourceRequestedEventHandler* h, EventRegistrationToken* t) override {
        // Logged before the arguments are checked, so the log shows the order in which the program
        // subscribes to the events, including an attempt that is then refused. The other add
        // methods do the same; removals are not logged.
        log("handler WebResourceRequested");
        return resource_requested_.add(h, t);
    }
    HRESULT STDMETHODCALLTYPE remove_WebResourceRequested(EventRegistrationToken t) override {
        return resource_requested_.remove(t);
    }
    HRESULT STDMETHODCALLTYPE add_NavigationStarting(ICoreWebView2NavigationStartingEventHandler* h,
                                                     EventRegistrationToken* t) override {
        log("handler NavigationStarting");
        return navigation_starting_.add(h, t);
    }
    HRESULT STDMETHODCALLTYPE remove_NavigationStarting(EventRegistrationToken t) override {
        return navigation_starting_.remove(t);
    }
    HRESULT STDMETHODCALLTYPE add_NewWindowRequested(ICoreWebView2NewWindowRequestedEventHandler* h,
                                                     EventRegistrationToken* t) override {
        log("handler NewWindowRequested");
        return new_window_.add(h, t);
    }
    HRESULT STDMETHODCALLTYPE remove_NewWindowRequested(EventRegistrationToken t) override {
        return new_window_.remove(t);
    }
    HRESULT STDMETHODCALLTYPE add_DownloadStarting(ICoreWebView2DownloadStartingEventHandler* h,
                                                   EventRegistrationToken* t) override {
        log("handler DownloadStarting");
        return download_starting_.add(h, t);
    }
    HRESULT STDMETHODCALLTYPE remove_DownloadStarting(EventRegistrationToken t) override {
        return download_starting_.remove(t);
    }
    HRESULT STDMETHODCALLTYPE add_ProcessFailed(ICoreWebView2ProcessFailedEventHandler* h,
                                                EventRegistrationToken* t) override {
        log("handler ProcessFailed");
        return process_failed_.add(h, t);
    }
    HRESULT STDMETHODCALLTYPE remove_ProcessFailed(EventRegistrationToken t) override {
        return process_failed_.remove(t);
    }
    HRESULT STDMETHODCALLTYPE add_WebMessageReceived(ICoreWebView2WebMessageReceivedEventHandler* h,
                                                     EventRegistrationToken* t) override {
        log("handler WebMessageReceived");
        return web_message_.add(h, t);
    }
    HRESULT STDMETHODCALLTYPE remove_WebMessageReceived(EventRegistrationToken t) override {
        return web_message_.remove(t);
    }

    // Called by Controller::Close and never undone. The view may live on through references held
    // by queued tasks, which check this flag before they load a page or play a step.
    void closed() { closed_ = true; }

   private:
    bool filtered(const std::wstring& uri) const {
        for (const auto& filter : filters_) {
            // The pattern may use * and ?, and letter case is ignored: "a*" covers "Abc". With no
            // filter added, every request counts as uncovered.
            if (PathMatchSpecW(uri.c_str(), filter.c_str())) return true;
        }
        return false;
    }

    // A navigation: asked first, then the document requested. The script plays once, after
    // the first page.
    void load(const std::wstring& address, bool ask) {
        // The task may have been queued before the controller was closed, so this has to be
        // checked when it runs.
        if (closed_) return;
        // A cancelled navigation changes nothing: the current address stays, no document is
        // requested and the script is not started.
        if (ask && !navigation_allowed(address)) return;
        current_ = address;
        request(address, 200, L"text/html");
        // one script for the process: a view made after another was closed goes on with it
        if (!g_script.running) {
            if (!g_script.read) read_script();
            // Both flags are set before the first step is queued, so another load, such as a
            // reload made during the script, does not begin a second chain. They are also set when
            // there is no script, in which case the step list is empty and next_step returns at
            // once.
            g_script.read = g_script.running = true;
            later([this, self = Ref<View>::share(this)] { next_step(); });
        }
    }

    bool navigation_allowed(const std::wstring& address) {
        Ref<NavigationArgs> args(new NavigationArgs(address));
        navigation_starting_.raise("NavigationStarting", static_cast<ICoreWebView2*>(this),
                                   static_cast<ICoreWebView2NavigationStartingEventArgs*>(args.p));
        log("navigation " + utf8(address.c_str()) + (args->cancel ? " cancelled" : " allowed"));
        // The event is raised synchronously, so by now the handlers have made their choice.
        return !args->cancel;
    }

    // Requests `address` through the program and checks its answer.
    void request(const std::wstring& address, int status, const std::wstring& type) {
        // The program's handler is called only for addresses one of its filters covers, so a
        // missing filter shows up as its own failure in the log and not as a missing answer.
        if (!filtered(address)) {
            log("request " + utf8(address.c_str()) + " WRONG: no filter covers it");
            return;
        }
        Ref<ResourceRequestedArgs> args(new ResourceRequestedArgs(address));
        resource_requested_.raise("WebResourceRequested", static_cast<ICoreWebView2*>(this),
                                  static_cast<ICoreWebView2WebResourceRequestedEventArgs*>(args.p));
        // The downcast relies on the program having made its response with
        // CreateWebResourceResponse, which creates a Response. It is applied before the null test
        // because casting a null pointer gives null.
        auto* response = static_cast<Response*>(args->response.p);
        if (!response) {
            log("request " + utf8(address.c_str()) + " WRONG: no answer");
            return;
        }
        std::wstring content_type;
        const std::wstring& headers = response->headers;
        for (std::size_t start = 0; start < headers.size();) {
            std::size_t end = headers.find(L"\r\n", start);
            if (end == std::wstring::npos) end = headers.size();
            const std::wstring line = headers.substr(start, end - start);
            // Header names are compared without regard to case over the 13 characters of
            // "Content-Type:". From "content-type: text/html" the rest is " text/html", and the
            // leading blanks are then removed. A value of blanks only becomes empty, and if the
            // header occurs twice the last one counts.
            if (_wcsnicmp(line.c_str(), L"Content-Type:", 13) == 0) {
                content_type = line.substr(13);
                content_type.erase(0, content_type.find_first_not_of(L' '));
            }
            // Steps over the two characters of the line end. After a last line without one, start
            // lies past the end of the headers and the loop stops.
            start = end + 2;
        }
        STATSTG stat{};
        // The length is asked of the stream instead of being read from it, so its position does
        // not move. A missing body, or a stream that cannot tell its size, counts as 0 bytes.
        const ULONGLONG bytes =
            response->body && SUCCEEDED(response->body->Stat(&stat, STATFLAG_NONAME))
                ? stat.cbSize.QuadPart
                : 0;
        // The type needs to match only at its start, so an expected "text/html" accepts
        // "text/html; charset=utf-8". A 200 must also bring a body, while an answer such as 404
        // may be empty.
        const bool right = response->status == status &&
                           content_type.compare(0, type.size(), type) == 0 &&
                           (status != 200 || bytes > 0);
        log("answer " + utf8(address.c_str()) + " " + std::to_string(response->status) + " " +
            utf8(content_type.c_str()) + " " + std::to_string(bytes) + " bytes" +
            (right ? " ok"
                   : " WRONG: expected " + std::to_string(status) + " " + utf8(type.c_str())));
    }

    void read_script() {
        const std::wstring path = windows_path(environment_variable(L"RW2_STANDIN_SCRIPT"));
        if (path.empty()) return;
        HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            log("script " + utf8(path.c_str()) + " cannot be read");
            return;
        }
        // Up to 1 MiB is read in one call; anything behind that is not seen.
        std::string text(1 << 20, '\0');
        DWORD got = 0;
        ReadFile(file, text.data(), static_cast<DWORD>(text.size()), &got, nullptr);
        CloseHandle(file);
        // Cut to the bytes read. If the read fails the count is still 0, so there are no steps.
        text.resize(got);
        for (std::size_t start = 0; start < text.size();) {
            std::size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            std::string line = text.substr(start, end - start);
            // Scripts with Windows line ends work too. Empty lines and lines starting with # are
            // skipped, and a last line without a line break is still taken.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (!line.empty() && line.front() != '#') g_script.steps.push_back(line);
            start = end + 1;
        }
    }

    // One step at a time, each from the message loop as the runtime's events come.
    void next_step() {
        if (closed_) {
            g_script.running = false;  // the next view to load goes on
            return;
        }
        if (g_script.next >= g_script.steps.size()) return;
        // The step is copied and the index moved on before anything is played. If the step leads
        // the program to close this view, the next view carries on with the step after it.
        const std::string step = g_script.steps[g_script.next++];
        const auto space = step.find(' ');
        const std::string verb = step.substr(0, space);
        // A step without a space, such as "hold", is all verb and has an empty rest.
        const std::string rest = space == std::string::npos ? "" : step.substr(space + 1);
        log("step " + step);
        if (verb == "request") {
            // request <address> <status> <type>
            const auto a = rest.find(' ');
            // For the rest "a 404 text/plain" the spaces are at 1 and 5, so the status is the 3
            // characters from position 2. Everything after the second space is the type, which may
            // itself contain spaces.
            const auto b = rest.find(' ', a + 1);
            request(wide(rest.substr(0, a)), std::stoi(rest.substr(a + 1, b - a - 1)),
                    wide(rest.substr(b + 1)));
        } else if (verb == "navigate") {
            // Only the question is played here: an allowed address becomes the current one, but
            // its document is not requested.
            if (navigation_allowed(wide(rest))) current_ = wide(rest);
        } else if (verb == "new-window") {
            Ref<NewWindowArgs> args(new NewWindowArgs(wide(rest)));
            new_window_.raise("NewWindowRequested", static_cast<ICoreWebView2*>(this),
                              static_cast<ICoreWebView2NewWindowRequestedEventArgs*>(args.p));
            log("new window " + rest + (args->handled ? " handled" : " NOT handled"));
        } else if (verb == "download") {
            download(rest);
        } else if (verb == "process-failed") {
            // The number is passed on as the enumeration's value without a check, and text that is
            // no number makes std::stoi throw.
            Ref<ProcessFailedArgs> args(new ProcessFailedArgs(
                static_cast<COREWEBVIEW2_PROCESS_FAILED_KIND>(std::stoi(rest))));
            process_failed_.raise("ProcessFailed", static_cast<ICoreWebView2*>(this),
                                  static_cast<ICoreWebView2ProcessFailedEventArgs*>(args.p));
            log("process failure raised");
        } else if (verb == "message") {
            // The current address is given as the message's source, and the JSON goes through
            // exactly as it stands in the script.
            Ref<MessageArgs> args(new MessageArgs(current_, wide(rest)));
            web_message_.raise("WebMessageReceived", static_cast<ICoreWebView2*>(this),
                               static_cast<ICoreWebView2WebMessageReceivedEventArgs*>(args.p));
        } else if (verb == "close") {
            // Posted rather than sent, so the program meets it in its own message loop after this
            // step has finished. No further step is queued.
            PostMessageW(parent_, WM_CLOSE, 0, 0);
            return;
        } else if (verb == "hold") {
            log("holding");
            return;
        }
        // Queued only once the step and its handlers have finished, so a message loop inside a
        // handler cannot start the next step early. A verb that is not known ends up here too: it
        // has been logged, and the script goes on.
        later([this, self = Ref<View>::share(this)] { next_step(); });
    }

    void download(const std::string& name) {
        wchar_t* downloads = nullptr;
        std::wstring folder = L"C:\\";
        if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Downloads, 0, nullptr, &downloads))) {
            folder = downloads;
        }
        // The buffer is released whether or not the folder was found. It was set to null at the
        // start, and CoTaskMemFree accepts null.
        CoTaskMemFree(downloads);
        Ref<DownloadArgs> args(new DownloadArgs(folder + L"\\" + wide(name)));
        download_starting_.raise("DownloadStarting", static_cast<ICoreWebView2*>(this),
                                 static_cast<ICoreWebView2DownloadStartingEventArgs*>(args.p));
        log(std::string("download handler returned") +
            (args->deferred ? " with a deferral" : " without a deferral"));
        // Without a deferral the decision is final as soon as the handlers return. With one, its
        // line comes from Complete, which may run inside the handler and then appear before the
        // line above, or at some later time.
        if (!args->deferred) args->finish("handler");
    }

    HWND parent_;
    Ref<Settings> settings_{new Settings()};
    std::vector<std::wstring> filters_;
    std::wstring current_;
    bool closed_ = false;
    // Each event counts its own tokens from 1, so the same value can stand for handlers of several
    // events. A token is meaningful only to the remove method that matches its add.
    Event<ICoreWebView2WebResourceRequestedEventHandler> resource_requested_;
    Event<ICoreWebView2NavigationStartingEventHandler> navigation_starting_;
    Event<ICoreWebView2NewWindowRequestedEventHandler> new_window_;
    Event<ICoreWebView2DownloadStartingEventHandler> download_starting_;
    Event<ICoreWebView2ProcessFailedEventHandler> process_failed_;
    Event<ICoreWebView2WebMessageReceivedEventHandler> web_message_;
};

class Controller final : public Object<StubICoreWebView2Controller4> {
   public:
    explicit Controller(HWND parent)
        : Object({&IID_ICoreWebView2Controller, &IID_ICoreWebView2Controller2,
                  &IID_ICoreWebView2Controller3, &IID_ICoreWebView2Controller4}),
          parent_(parent),
          view_(new View(parent)) {}
    HRESULT STDMETHODCALLTYPE get_CoreWebView2(ICoreWebView2** value) override {
        // The view is created together with the controller, so each call returns the same one,
        // with a reference added.
        view_->AddRef();
        *value = view_.p;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_Bounds(RECT bounds) override {
        // Only the size is logged: a rectangle from 10,20 to 810,620 gives "bounds 800x600".
        log("bounds " + std::to_string(bounds.right - bounds.left) + "x" +
            std::to_string(bounds.bottom - bounds.top));
        bounds_ = bounds;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Bounds(RECT* value) override {
        *value = bounds_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_ParentWindow(HWND* value) override {
        *value = parent_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE NotifyParentWindowPositionChanged() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Close() override {
        log("controller closed");
        // Closing destroys nothing by itself. It stops the view's queued loads and steps, while
        // both objects last until their references are released.
        view_->closed();
        return S_OK;
    }

   private:
    HWND parent_;
    RECT bounds_{};
    Ref<View> view_;
};

class ControllerOptions final : public Object<StubICoreWebView2ControllerOptions> {
   public:
    ControllerOptions() : Object({&IID_ICoreWebView2ControllerOptions}) {}
};

class Environment final : public Object<StubICoreWebView2Environment10> {
   public:
    Environment()
        : Object({&IID_ICoreWebView2Environment, &IID_ICoreWebView2Environment2,
                  &IID_ICoreWebView2Environment3, &IID_ICoreWebView2Environment4,
                  &IID_ICoreWebView2Environment5, &IID_ICoreWebView2Environment6,
                  &IID_ICoreWebView2Environment7, &IID_ICoreWebView2Environment8,
                  &IID_ICoreWebView2Environment9, &IID_ICoreWebView2Environment10}) {}
    ~Environment() override {
        // every object of the runtime lives in COM's single-threaded apartment (documented)
        APTTYPE type;
        APTTYPEQUALIFIER qualifier;
        // The check is made on the thread that drops the last reference, as the apartment belongs
        // to a thread. The log line thus shows whether the program let go of the environment
        // before or after its CoUninitialize.
        log(CoGetApartmentType(&type, &qualifier) == CO_E_NOTINITIALIZED
                ? "environment released after COM was uninitialised"
                : "environment released while COM is initialised");
    }

    HRESULT STDMETHODCALLTYPE CreateCoreWebView2Controller(
        HWND parent, ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* done) override {
        log("create controller");
        return create_controller(parent, done);
    }
    HRESULT STDMETHODCALLTYPE
    CreateCoreWebView2ControllerOptions(ICoreWebView2ControllerOptions** value) override {
        *value = new ControllerOptions();
        return S_OK;
    }
    // The options object is not looked at. The separate log line shows which of the two calls the
    // program chose, and from there both take the same path.
    HRESULT STDMETHODCALLTYPE CreateCoreWebView2ControllerWithOptions(
        HWND parent, ICoreWebView2ControllerOptions*,
        ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* done) override {
        log("create controller with options");
        return create_controller(parent, done);
    }
    HRESULT STDMETHODCALLTYPE
    CreateWebResourceResponse(IStream* body, int status, LPCWSTR reason, LPCWSTR headers,
                              ICoreWebView2WebResourceResponse** value) override {
        (void)reason;
        *value = new Response(body, status, headers ? headers : L"");
        // The response holds its own reference to the body, so the program may release the stream
        // after this call. A null header string is treated as empty, and the reason phrase is not
        // kept.
        return S_OK;
    }

   private:
    HRESULT create_controller(HWND parent,
                              ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* done) {
        // A null or destroyed window is refused at once by the return value; the completion
        // handler is then not called and the attempt is not counted.
        if (!IsWindow(parent)) return E_INVALIDARG;
        ++attempts_;
        // Completion comes after this call has returned, so the handler must be kept by a
        // reference. The environment is kept for the same reason.
        auto handler = Ref<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler>::share(done);
        auto self = Ref<Environment>::share(this);
        const Failure& f = failure();
        if (f.kind == "hang") {
            log("controller creation never completes");
            pending_.push_back(handler);  // kept, never called
            return S_OK;
        }
        if (f.kind == "abort-on-close") {
            log("controller creation waits for its window to close");
            // as the close box would: the system's close command to the starting window
            PostMessageW(parent, WM_SYSCOMMAND, SC_CLOSE, 0);
            watch(parent, handler);
            return S_OK;
        }
        HRESULT outcome = S_OK;
        // "controller-once" fails the first attempt with the chosen result and lets the second
        // succeed, so a program that tries again can be watched. The count belongs to the
        // environment, so a new environment starts with a failure again.
        if (f.kind == "controller" || (f.kind == "controller-once" && attempts_ == 1)) {
            outcome = f.result;
        }
        later([this, self, parent, handler, outcome] {
            if (FAILED(outcome)) {
                log("controller creation fails with " + hex(outcome));
                handler->Invoke(outcome, nullptr);
                return;
            }
            // This reference ends with the task. The program has to add one of its own in its
            // handler, or the controller is destroyed as soon as the handler returns.
            Ref<Controller> controller(new Controller(parent));
            log("controller created");
            // where the program placed its window, against the screen's room for windows
            RECT frame{};
            GetWindowRect(parent, &frame);
            MONITORINFO monitor{};
            // GetMonitorInfoW fails unless the structure's size is filled in first.
            monitor.cbSize = sizeof(monitor);
            GetMonitorInfoW(MonitorFromWindow(parent, MONITOR_DEFAULTTONEAREST), &monitor);
            const RECT& work = monitor.rcWork;
            // Both rectangles are in screen coordinates, and the work area leaves out the taskbar.
            // A window that exactly fills the work area counts as inside; one pixel over an edge
            // is "OUTSIDE".
            const bool inside = frame.left >= work.left && frame.top >= work.top &&
                                frame.right <= work.right && frame.bottom <= work.bottom;
            log("window " + std::to_string(frame.right - frame.left) + "x" +
                std::to_string(frame.bottom - frame.top) + " at " + std::to_string(frame.left) +
                "," + std::to_string(frame.top) + (inside ? " inside" : " OUTSIDE") +
                " the work area " + std::to_string(work.right - work.left) + "x" +
                std::to_string(work.bottom - work.top) + " at dpi " +
                std::to_string(GetDpiForWindow(parent)));
            // Called directly and not through invoke_handler, so a message loop the program runs
            // in here is not reported as REENTRANT.
            handler->Invoke(S_OK, controller.p);
        });
        return S_OK;
    }

    // Completes with E_ABORT once the parent window is destroyed.
    void watch(HWND parent,
               Ref<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler> handler) {
        // Looks again by queueing itself instead of looping, so that the messages which close the
        // window are dispatched in between. Waiting here in a loop would block the very thread
        // that has to destroy it.
        later([this, self = Ref<Environment>::share(this), parent, handler] {
            if (IsWindow(parent)) {
                Sleep(20);  // the stand-in's own pacing, not a test's
                watch(parent, handler);
                return;
            }
            log("the window closed: controller creation completes with E_ABORT");
            handler->Invoke(E_ABORT, nullptr);
        });
    }

    // Counts the controller requests made for an existing window, for "controller-once".
    int attempts_ = 0;
    std::vector<Ref<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler>> pending_;
};

// What the program asked the environment for, as the options say it.
void log_options(ICoreWebView2EnvironmentOptions* options) {
    if (!options) {
        log("options none");
        return;
    }
    // Set to null so that a getter which fails without writing is logged as "(null)", and freeing
    // it does nothing.
    LPWSTR text = nullptr;
    options->get_TargetCompatibleBrowserVersion(&text);
    log("options target version " + utf8(text));
    CoTaskMemFree(text);
    // Cleared again because the pointer has just been freed; a failing second getter would
    // otherwise leave it to be read and freed once more.
    text = nullptr;
    options->get_AdditionalBrowserArguments(&text);
    log("options arguments '" + (text ? utf8(text) : std::string()) + "'");
    CoTaskMemFree(text);
    ICoreWebView2EnvironmentOptions4* options4 = nullptr;
    // Scheme registrations belong to a later version of the options interface, so they have to be
    // asked for by QueryInterface. An options object without that version is still usable and is
    // only noted in the log.
    if (FAILED(options->QueryInterface(IID_ICoreWebView2EnvironmentOptions4,
                                       reinterpret_cast<void**>(&options4))) ||
        !options4) {
        log("options without scheme registrations");
        return;
    }
    // If the getter fails, the count stays 0 and the loop does not run.
    UINT32 count = 0;
    ICoreWebView2CustomSchemeRegistration** schemes = nullptr;
    options4->GetCustomSchemeRegistrations(&count, &schemes);
    for (UINT32 i = 0; i < count; ++i) {
        LPWSTR name = nullptr;
        schemes[i]->get_SchemeName(&name);
        BOOL secure = FALSE, authority = FALSE;
        schemes[i]->get_TreatAsSecure(&secure);
        schemes[i]->get_HasAuthorityComponent(&authority);
        UINT32 origin_count = 0;
        LPWSTR* origins = nullptr;
        // The caller owns both the array and the strings in it, so each origin is freed after it
        // is logged, and then the array.
        schemes[i]->GetAllowedOrigins(&origin_count, &origins);
        std::string line = "scheme " + utf8(name) + " secure=" + (secure ? "1" : "0") +
                           " authority=" + (authority ? "1" : "0") + " origins=";
        for (UINT32 k = 0; k < origin_count; ++k) {
            // The comma goes only between entries: two origins a and b give "origins=a,b", and
            // none gives "origins=".
            line += utf8(origins[k]) + (k + 1 < origin_count ? "," : "");
            CoTaskMemFree(origins[k]);
        }
        CoTaskMemFree(origins);
        CoTaskMemFree(name);
        // Each entry of the returned array carries a reference for the caller, released here; the
        // array itself is freed after the loop.
        schemes[i]->Release();
        log(line);
    }
    CoTaskMemFree(schemes);
    options4->Release();
}

// The runtime keeps its data under the user data folder: here one file that counts the runs
// which used the folder, so a test sees whether a later run finds what an earlier one kept.
void keep_data(const std::wstring& folder) {
    const std::wstring data = folder + L"\\EBWebView";
    // Creates missing parent folders as well. A folder that already exists is the normal case from
    // the second run on, so those two results are not treated as errors.
    const int made = SHCreateDirectoryExW(nullptr, data.c_str(), nullptr);
    if (made != ERROR_SUCCESS && made != ERROR_ALREADY_EXISTS && made != ERROR_FILE_EXISTS) {
        log("user data folder cannot be made: error " + std::to_string(made));
        return;
    }
    const std::wstring file = data + L"\\runs";
    int runs = 0;
    HANDLE in = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                            nullptr);
    if (in != INVALID_HANDLE_VALUE) {
        // Filled with zeros and read to at most 31 bytes, so the text is always terminated for
        // atoi. A missing file, or text that is no number, counts as 0 runs.
        char text[32] = {};
        DWORD got = 0;
        ReadFile(in, text, sizeof text - 1, &got, nullptr);
        CloseHandle(in);
        runs = std::atoi(text);
    }
    log("earlier runs kept in the user data folder: " + std::to_string(runs));
    // Replaces the old number completely. The first run logs 0 and writes 1, the second logs 1 and
    // writes 2. A second environment made in the same process counts as another run.
    HANDLE out = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (out == INVALID_HANDLE_VALUE) {
        log("user data folder cannot be written");
        return;
    }
    const std::string text = std::to_string(runs + 1);
    DWORD written = 0;
    WriteFile(out, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(out);
}

}  // namespace

extern "C" {

__declspec(dllexport) HRESULT STDAPICALLTYPE
    GetAvailableCoreWebView2BrowserVersionString(PCWSTR browser_folder, LPWSTR* version) {
    log("version asked, browser folder " + utf8(browser_folder));
    if (!version) return E_POINTER;
    // The result is 0x80070002, and the null version string lets the caller free it without a
    // special case.
    if (failure().kind == "no-runtime") {
        *version = nullptr;
        return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    }
    *version = co_copy(L"130.0.2849.39");
    return S_OK;
}

__declspec(dllexport) HRESULT STDAPICALLTYPE CreateCoreWebView2EnvironmentWithOptions(
    PCWSTR browser_folder, PCWSTR user_data_folder, ICoreWebView2EnvironmentOptions* options,
    ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* done) {
    log("create environment, browser folder " + utf8(browser_folder) + ", user data folder " +
        utf8(user_data_folder));
    // The call is logged before its arguments are checked, so a refused call is visible in the log
    // too.
    if (!done) return E_POINTER;
    log_options(options);
    const Failure& f = failure();
    // This failure is returned directly and the completion handler is not called, unlike
    // "environment", where the call succeeds and the handler receives the error.
    if (f.kind == "no-runtime") return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    // Copied because the task runs after this call has returned, when the caller's string may be
    // gone.
    const std::wstring folder = user_data_folder ? user_data_folder : L"";
    auto handler = Ref<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler>::share(done);
    later([folder, handler, f] {
        if (f.kind == "environment") {
            log("environment creation fails with " + hex(f.result));
            handler->Invoke(f.result, nullptr);
            return;
        }
        // Reached only when creation is going to succeed, so a played failure leaves the folder
        // untouched. Without a folder nothing is kept.
        if (!folder.empty()) keep_data(folder);
        Ref<Environment> environment(new Environment());
        log("environment created");
        handler->Invoke(S_OK, environment.p);
    });
    return S_OK;
}

}  // extern "C"

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_DETACH) {
        // The count covers objects the program failed to release as well as those still held by
        // queued tasks or unfinished requests; 0 means each one was destroyed before the unload.
        log("unloaded with " + std::to_string(g_live_objects.load()) + " objects alive");
    }
    return TRUE;
}
