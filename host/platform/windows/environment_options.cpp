/*
 * Supplies the options object for creating the web view environment: a target version and the
 * custom schemes, each wrapped in a registration object of its own. Both classes are
 * reference-counted COM objects that start with one reference, which their creator adopts. Strings
 * and arrays go out as fresh COM memory that the caller frees, and each interface pointer in an
 * array carries a reference for the caller. The setters copy strings and take references of their
 * own, so the caller may let go of its arguments after the call.
 */
#include "environment_options.hpp"

namespace rw2::windows {
namespace {

// Holds its own copy of one scheme. The name is fixed at construction; the other values can be
// replaced through the setters.
class SchemeRegistration final : public ComObject<ICoreWebView2CustomSchemeRegistration,
                                                  &IID_ICoreWebView2CustomSchemeRegistration> {
   public:
    explicit SchemeRegistration(CustomScheme scheme) : scheme_(std::move(scheme)) {}

    HRESULT STDMETHODCALLTYPE get_SchemeName(LPWSTR* value) override {
        return copy_out(scheme_.name, value);
    }
    HRESULT STDMETHODCALLTYPE get_TreatAsSecure(BOOL* value) override {
        if (!value) return E_POINTER;
        *value = scheme_.treat_as_secure;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_TreatAsSecure(BOOL value) override {
        scheme_.treat_as_secure = value;
        return S_OK;
    }
    // Both outputs are cleared first and filled only after every copy has succeeded, so an empty
    // list or a failed allocation leaves a zero count and a null array.
    HRESULT STDMETHODCALLTYPE GetAllowedOrigins(UINT32* count, LPWSTR** origins) override {
        if (!count || !origins) return E_POINTER;
        *count = 0;
        *origins = nullptr;
        const auto n = scheme_.allowed_origins.size();
        if (n == 0) return S_OK;
        auto* array = static_cast<LPWSTR*>(CoTaskMemAlloc(n * sizeof(LPWSTR)));
        if (!array) return E_OUTOFMEMORY;
        for (std::size_t i = 0; i < n; ++i) {
            array[i] = co_task_copy(scheme_.allowed_origins[i].c_str());
            if (!array[i]) {
                // If the third copy fails, i is 2: strings 0 and 1 are freed, then the array,
                // since the caller receives nothing it could free.
                for (std::size_t k = 0; k < i; ++k) CoTaskMemFree(array[k]);
                CoTaskMemFree(array);
                return E_OUTOFMEMORY;
            }
        }
        *count = static_cast<UINT32>(n);
        *origins = array;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetAllowedOrigins(UINT32 count, LPCWSTR* origins) override {
        // A null array is accepted with a count of 0, which empties the list.
        if (count && !origins) return E_POINTER;
        scheme_.allowed_origins.assign(origins, origins + count);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_HasAuthorityComponent(BOOL* value) override {
        if (!value) return E_POINTER;
        *value = scheme_.has_authority;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_HasAuthorityComponent(BOOL value) override {
        scheme_.has_authority = value;
        return S_OK;
    }

   private:
    static HRESULT copy_out(const std::wstring& text, LPWSTR* value) {
        if (!value) return E_POINTER;
        *value = co_task_copy(text.c_str());
        // Even an empty text is copied, as its terminating null character, so a null pointer here
        // means that memory ran out.
        return *value ? S_OK : E_OUTOFMEMORY;
    }
    CustomScheme scheme_;
};

// The base options and the fourth version (custom schemes) on one object.
class EnvironmentOptions final : public ICoreWebView2EnvironmentOptions,
                                 public ICoreWebView2EnvironmentOptions4 {
   public:
    EnvironmentOptions(std::wstring target_version, std::vector<CustomScheme> schemes)
        : target_version_(std::move(target_version)) {
        for (auto& scheme : schemes) {
            // A new registration already has a count of one, which adopt() takes over; share()
            // would add a second reference that nobody releases.
            schemes_.push_back(ComPtr<ICoreWebView2CustomSchemeRegistration>::adopt(
                new SchemeRegistration(std::move(scheme))));
        }
    }
    virtual ~EnvironmentOptions() = default;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        // COM demands the same IUnknown pointer on every query. Both bases contain an IUnknown, so
        // the first is always chosen. The casts matter too, because the two interfaces sit at
        // different addresses within the object.
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_ICoreWebView2EnvironmentOptions)) {
            *out = static_cast<ICoreWebView2EnvironmentOptions*>(this);
        } else if (IsEqualIID(iid, IID_ICoreWebView2EnvironmentOptions4)) {
            *out = static_cast<ICoreWebView2EnvironmentOptions4*>(this);
        } else {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    // One override serves both bases, so references taken through either interface share one
    // count.
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override {
        // Kept in a local because another thread may release the last reference, and so delete the
        // object, right after this decrement.
        const ULONG left = --refs_;
        if (left == 0) delete this;
        return left;
    }

    HRESULT STDMETHODCALLTYPE get_AdditionalBrowserArguments(LPWSTR* value) override {
        return copy_out(arguments_, value);
    }
    HRESULT STDMETHODCALLTYPE put_AdditionalBrowserArguments(LPCWSTR value) override {
        arguments_ = value ? value : L"";
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Language(LPWSTR* value) override {
        return copy_out(language_, value);
    }
    HRESULT STDMETHODCALLTYPE put_Language(LPCWSTR value) override {
        language_ = value ? value : L"";
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_TargetCompatibleBrowserVersion(LPWSTR* value) override {
        return copy_out(target_version_, value);
    }
    HRESULT STDMETHODCALLTYPE put_TargetCompatibleBrowserVersion(LPCWSTR value) override {
        target_version_ = value ? value : L"";
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_AllowSingleSignOnUsingOSPrimaryAccount(BOOL* allow) override {
        if (!allow) return E_POINTER;
        *allow = FALSE;  // no account of the user is ever used
        return S_OK;
    }
    // Accepted but ignored, so the getter goes on answering FALSE.
    HRESULT STDMETHODCALLTYPE put_AllowSingleSignOnUsingOSPrimaryAccount(BOOL) override {
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE GetCustomSchemeRegistrations(
        UINT32* count, ICoreWebView2CustomSchemeRegistration*** registrations) override {
        if (!count || !registrations) return E_POINTER;
        *count = 0;
        *registrations = nullptr;
        if (schemes_.empty()) return S_OK;
        auto* array = static_cast<ICoreWebView2CustomSchemeRegistration**>(
            CoTaskMemAlloc(schemes_.size() * sizeof(ICoreWebView2CustomSchemeRegistration*)));
        if (!array) return E_OUTOFMEMORY;
        for (std::size_t i = 0; i < schemes_.size(); ++i) {
            array[i] = schemes_[i].get();
            array[i]->AddRef();  // the caller releases each
        }
        *count = static_cast<UINT32>(schemes_.size());
        *registrations = array;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetCustomSchemeRegistrations(
        UINT32 count, ICoreWebView2CustomSchemeRegistration** registrations) override {
        if (count && !registrations) return E_POINTER;
        // Releases the former registrations. The new ones are shared, not adopted, because the
        // caller keeps its own references.
        schemes_.clear();
        for (UINT32 i = 0; i < count; ++i) {
            schemes_.push_back(
                ComPtr<ICoreWebView2CustomSchemeRegistration>::share(registrations[i]));
        }
        return S_OK;
    }

   private:
    static HRESULT copy_out(const std::wstring& text, LPWSTR* value) {
        if (!value) return E_POINTER;
        *value = co_task_copy(text.c_str());
        return *value ? S_OK : E_OUTOFMEMORY;
    }
    std::atomic<ULONG> refs_{1};
    std::wstring arguments_, language_, target_version_;
    // Held by interface, since SetCustomSchemeRegistrations may bring in objects of another class
    // than SchemeRegistration.
    std::vector<ComPtr<ICoreWebView2CustomSchemeRegistration>> schemes_;
};

}  // namespace

ComPtr<ICoreWebView2EnvironmentOptions> make_environment_options(
    std::wstring target_version, std::vector<CustomScheme> schemes) {
    return ComPtr<ICoreWebView2EnvironmentOptions>::adopt(
        new EnvironmentOptions(std::move(target_version), std::move(schemes)));
}

}  // namespace rw2::windows
