#pragma once

// Internal to lrf_db: ownership of Firebird interfaces and of a status object.

#include "db/FirebirdApi.h"

#include <utility>

namespace lrf::db::detail {

// Holds one reference of a reference-counted Firebird interface and releases it.
template <class T>
class Ref {
public:
    Ref() = default;
    explicit Ref(T* pointer) : pointer_(pointer) {}
    ~Ref() { reset(); }
    Ref(Ref&& other) noexcept : pointer_(std::exchange(other.pointer_, nullptr)) {}
    Ref& operator=(Ref&& other) noexcept {
        if (this != &other) {
            reset();
            pointer_ = std::exchange(other.pointer_, nullptr);
        }
        return *this;
    }
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    T* get() const { return pointer_; }
    T* operator->() const { return pointer_; }
    explicit operator bool() const { return pointer_ != nullptr; }

    void reset(T* pointer = nullptr) {
        if (pointer_)
            pointer_->release();
        pointer_ = pointer;
    }
    // After a successful commit, rollback, detach, close or free Firebird has already released
    // the interface; only the pointer is dropped.
    void forget() { pointer_ = nullptr; }

private:
    T* pointer_ = nullptr;
};

// Holds a disposable (not reference-counted) interface, such as a parameter-block builder.
template <class T>
class Disposable {
public:
    explicit Disposable(T* pointer) : pointer_(pointer) {}
    ~Disposable() {
        if (pointer_)
            pointer_->dispose();
    }
    Disposable(const Disposable&) = delete;
    Disposable& operator=(const Disposable&) = delete;
    T* operator->() const { return pointer_; }
    T* get() const { return pointer_; }

private:
    T* pointer_;
};

// A status object with the wrapper that turns every reported error into FbException.
class Status {
public:
    explicit Status(Firebird::IMaster* master) : raw_(master->getStatus()), wrapper_(raw_) {}
    ~Status() { raw_->dispose(); }
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;
    Firebird::ThrowStatusWrapper* get() { return &wrapper_; }

private:
    Firebird::IStatus* raw_;
    Firebird::ThrowStatusWrapper wrapper_;
};

}  // namespace lrf::db::detail
