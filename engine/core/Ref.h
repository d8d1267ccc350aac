#pragma once

#include <cstddef>
#include <memory>

namespace engine {

template <class T>
class Ref;

// Gives an object weak references that turn null when it is destroyed (nodes, behaviours).
class Referable {
public:
    Referable() : m_alive(std::make_shared<bool>(true)) {}
    Referable(const Referable&) = delete;
    Referable& operator=(const Referable&) = delete;
    ~Referable() { *m_alive = false; }

private:
    template <class>
    friend class Ref;
    std::shared_ptr<bool> m_alive;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) {
        if (object) {
            m_alive = static_cast<const Referable*>(object)->m_alive;
            m_object = object;
        }
    }
    T* Get() const {
        auto alive = m_alive.lock();
        return alive && *alive ? m_object : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    void Reset() {
        m_alive.reset();
        m_object = nullptr;
    }

private:
    std::weak_ptr<bool> m_alive;
    T* m_object = nullptr;
};

}  // namespace engine
