#pragma once
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

// Callbacks that tweens, dialogs, combat sequences and menus report back through.
// A callback is a value: the bound target (an object with a member function, or a
// free function) lives in inline storage, so binding and copying never allocate and
// a callback can sit inside pooled objects. Calling an empty callback does nothing.
//
//     cb::Callback1<void, Object2d*> on_finished(this, &Tween::handle_finished);
//     cb::Callback0<void> on_close(&close_everything);
//     on_finished(sprite);
namespace cb
{
namespace detail
{
class Probe;                                // incomplete: its member pointers take the most general form

// Room for a target: the vtable pointer, the object pointer and a member-function pointer.
// On x86-64 (Itanium ABI) a member-function pointer is two words, whatever the class, so a
// bound method takes 32 bytes.
constexpr std::size_t STORAGE_SIZE = 2 * sizeof(void*) + sizeof(void (Probe::*)());
#if defined(__x86_64__)
static_assert(STORAGE_SIZE >= 32, "a bound member function needs 32 bytes on x86-64");
#endif

// Byte-wise ordering of two stored keys, first difference deciding, shorter first on a tie.
inline bool bytes_less(const void* left, std::size_t left_size, const void* right, std::size_t right_size)
{
    const std::size_t common = left_size < right_size ? left_size : right_size;
    const int order = std::memcmp(left, right, common);
    if (order != 0)
        return order < 0;
    return left_size < right_size;
}

template <typename R, typename... Args>
class Callback
{
public:
    // A bound target. Targets hold only pointers, so they need no destructor.
    class Base
    {
    public:
        virtual R invoke(Args... args) const = 0;
        virtual bool equals(const Base* other) const = 0;
        virtual bool less(const Base* other) const = 0;
        virtual void* target() const = 0;   // the bound object, or null

        // What less compares when two targets share an object: the bytes that identify the call.
        virtual const void* key(std::size_t& size) const = 0;
        virtual void copy_to(void* storage) const = 0;

    protected:
        Base() = default;
        Base(const Base&) = default;
        Base& operator=(const Base&) = default;
        ~Base() = default;
    };

    // An object and one of its member functions. T is the class that declares the member;
    // converting the object to T* applies whatever this-adjustment its bases need.
    template <typename T>
    class ChildMethod final : public Base
    {
    public:
        using Method = R (T::*)(Args...);

        ChildMethod(T* object_value, Method method_value) : object(object_value), method(method_value) {}

        R invoke(Args... args) const override { return (object->*method)(std::forward<Args>(args)...); }
        bool equals(const Base* other) const override
        {
            const ChildMethod* same = dynamic_cast<const ChildMethod*>(other);
            return same != nullptr && same->object == object && same->method == method;
        }
        bool less(const Base* other) const override
        {
            if (other == nullptr)
                return true;
            const auto mine = reinterpret_cast<std::uintptr_t>(target());
            const auto theirs = reinterpret_cast<std::uintptr_t>(other->target());
            if (mine != theirs)
                return mine < theirs;
            std::size_t other_size = 0;
            const void* other_key = other->key(other_size);
            return bytes_less(&method, sizeof(method), other_key, other_size);
        }
        void* target() const override { return static_cast<void*>(object); }
        const void* key(std::size_t& size) const override
        {
            size = sizeof(method);
            return &method;
        }
        void copy_to(void* storage) const override { new (storage) ChildMethod(*this); }

    private:
        T* object;
        Method method;
    };

    // A free function.
    class ChildFree final : public Base
    {
    public:
        using Function = R (*)(Args...);

        explicit ChildFree(Function function_value) : function(function_value) {}

        R invoke(Args... args) const override { return function(std::forward<Args>(args)...); }
        bool equals(const Base* other) const override
        {
            const ChildFree* same = dynamic_cast<const ChildFree*>(other);
            return same != nullptr && same->function == function;
        }
        // Free functions have no object, so they sort before every bound method.
        bool less(const Base* other) const override
        {
            if (other == nullptr || other->target() != nullptr)
                return true;
            const ChildFree* same = dynamic_cast<const ChildFree*>(other);
            if (same != nullptr)
                return reinterpret_cast<std::uintptr_t>(function) < reinterpret_cast<std::uintptr_t>(same->function);
            std::size_t other_size = 0;
            const void* other_key = other->key(other_size);
            return bytes_less(&function, sizeof(function), other_key, other_size);
        }
        void* target() const override { return nullptr; }
        const void* key(std::size_t& size) const override
        {
            size = sizeof(function);
            return &function;
        }
        void copy_to(void* storage) const override { new (storage) ChildFree(*this); }

    private:
        Function function;
    };

    Callback() = default;

    // Binds object->method. U may be any class derived from the one declaring the method.
    template <typename T, typename U>
    Callback(U* object, R (T::*method)(Args...))
    {
        static_assert(std::is_base_of_v<T, U>, "the object must be of the class that declares the method");
        assert(object != nullptr && "binding a member function to a null object");
        assert(method != nullptr && "binding a null member function");
        emplace<ChildMethod<T>>(static_cast<T*>(object), method);
    }

    Callback(R (*function)(Args...))
    {
        if (function != nullptr)
            emplace<ChildFree>(function);
    }

    Callback(const Callback& other)
    {
        if (other.base != nullptr)
        {
            other.base->copy_to(storage);
            base = std::launder(reinterpret_cast<Base*>(storage));
        }
    }

    Callback& operator=(const Callback& other)
    {
        if (this != &other)
        {
            base = nullptr;
            if (other.base != nullptr)
            {
                other.base->copy_to(storage);
                base = std::launder(reinterpret_cast<Base*>(storage));
            }
        }
        return *this;
    }

    ~Callback() = default;

    // Does nothing (and returns a default result) when empty.
    R operator()(Args... args) const
    {
        if (base != nullptr)
            return base->invoke(std::forward<Args>(args)...);
        if constexpr (!std::is_void_v<R>)
            return R();
    }

    bool is_empty() const { return base == nullptr; }
    explicit operator bool() const { return base != nullptr; }
    void clear() { base = nullptr; }
    void* target() const { return base != nullptr ? base->target() : nullptr; }
    const Base* get_base() const { return base; }

    // Two empty callbacks are equal; an empty callback equals nothing else.
    bool equals(const Callback& other) const
    {
        if (base == nullptr || other.base == nullptr)
            return base == other.base;
        return base->equals(other.base);
    }
    // A strict order for keeping callbacks in sorted containers; empty callbacks sort last.
    bool less(const Callback& other) const
    {
        if (base == nullptr)
            return false;
        return base->less(other.base);
    }
    bool operator==(const Callback& other) const { return equals(other); }
    bool operator<(const Callback& other) const { return less(other); }

private:
    template <typename Child, typename... Values>
    void emplace(Values... values)
    {
        static_assert(sizeof(Child) <= STORAGE_SIZE, "callback target does not fit the inline storage");
        static_assert(alignof(Child) <= alignof(std::max_align_t), "callback target is over-aligned");
        static_assert(std::is_trivially_destructible_v<Child>, "callback targets are never destroyed");
        base = new (storage) Child(values...);
    }

    alignas(std::max_align_t) unsigned char storage[STORAGE_SIZE];
    Base* base = nullptr;
};
}

// A callback with no arguments; R is the result type.
template <typename R = void>
class Callback0 : public detail::Callback<R>
{
public:
    using detail::Callback<R>::Callback;
};

// A callback with one argument.
template <typename R, typename A1>
class Callback1 : public detail::Callback<R, A1>
{
public:
    using detail::Callback<R, A1>::Callback;
};

// A callback with two arguments.
template <typename R, typename A1, typename A2>
class Callback2 : public detail::Callback<R, A1, A2>
{
public:
    using detail::Callback<R, A1, A2>::Callback;
};
}
