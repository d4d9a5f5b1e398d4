#pragma once
// Small COM helpers for the web view glue: an owning interface pointer and a handler object
// around a function, written to the IUnknown contract (reference counting, QueryInterface).
#include <windows.h>

#include <atomic>
#include <functional>
#include <utility>

namespace rw2::windows {

template <typename T>
class ComPtr {
   public:
    ComPtr() = default;
    ComPtr(const ComPtr& other) : p_(other.p_) {
        if (p_) p_->AddRef();
    }
    ComPtr(ComPtr&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
    ComPtr& operator=(ComPtr other) noexcept {
        std::swap(p_, other.p_);
        return *this;
    }
    ~ComPtr() {
        if (p_) p_->Release();
    }
    // Takes over one reference the caller already holds.
    static ComPtr adopt(T* p) {
        ComPtr c;
        c.p_ = p;
        return c;
    }
    // Adds a reference of its own.
    static ComPtr share(T* p) {
        if (p) p->AddRef();
        return adopt(p);
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    T** put() {
        *this = ComPtr();
        return &p_;
    }
    // QueryInterface for a later version of the interface; empty when the runtime lacks it.
    template <typename U>
    ComPtr<U> as(const IID& iid) const {
        ComPtr<U> u;
        if (p_) p_->QueryInterface(iid, reinterpret_cast<void**>(u.put()));
        return u;
    }

   private:
    T* p_ = nullptr;
};

// Base of the objects this program hands to the web view: one interface besides IUnknown.
template <typename Interface, const IID* kIid>
class ComObject : public Interface {
   public:
    virtual ~ComObject() = default;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, *kIid)) {
            *out = static_cast<Interface*>(this);
            this->AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --refs_;
        if (left == 0) delete this;
        return left;
    }

   private:
    std::atomic<ULONG> refs_{1};
};

// An event or completion handler calling `invoke`; the web view holds its own reference.
template <typename Interface, const IID* kIid, typename... Args>
class Handler final : public ComObject<Interface, kIid> {
   public:
    explicit Handler(std::function<HRESULT(Args...)> invoke) : invoke_(std::move(invoke)) {}
    HRESULT STDMETHODCALLTYPE Invoke(Args... args) override { return invoke_(args...); }
    static ComPtr<Interface> make(std::function<HRESULT(Args...)> invoke) {
        return ComPtr<Interface>::adopt(new Handler(std::move(invoke)));
    }

   private:
    std::function<HRESULT(Args...)> invoke_;
};

// A copy of `text` in memory the caller frees with CoTaskMemFree, as COM's getters return.
inline LPWSTR co_task_copy(const wchar_t* text) {
    const std::size_t bytes = (wcslen(text) + 1) * sizeof(wchar_t);
    auto* copy = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
    if (copy) memcpy(copy, text, bytes);
    return copy;
}

}  // namespace rw2::windows
