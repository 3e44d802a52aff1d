#pragma once
// Owns one object created with new and deletes it when the holder goes out
// of scope, also when the scope is left by an exception.
#include <memory>

template <class T>
class TAutoPointer {
public:
    explicit TAutoPointer(T* p = nullptr) : pointer_(p) {}
    TAutoPointer(const TAutoPointer&) = delete;
    TAutoPointer& operator=(const TAutoPointer&) = delete;

    T* Get() const { return pointer_.get(); }
    T* operator->() const { return pointer_.get(); }
    T& operator*() const { return *pointer_; }

private:
    std::unique_ptr<T> pointer_;
};
