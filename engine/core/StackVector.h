#pragma once
#include <algorithm>
#include <vector>

namespace Orvane
{
// A vector of non-owning pointers that owners use as object lists and pools,
// taking from and returning to the back. Destroying it never deletes what it points to.
template <typename T>
class StackVector : public std::vector<T>
{
public:
    using std::vector<T>::vector;
    StackVector() = default;
    StackVector(const StackVector&) = default;
    StackVector(StackVector&&) noexcept = default;
    StackVector& operator=(const StackVector&) = default;
    StackVector& operator=(StackVector&&) noexcept = default;
    virtual ~StackVector() = default;

    // The last pointer, removed from the vector; null when the vector is empty.
    T take_back()
    {
        if (this->empty())
            return nullptr;
        T last = this->back();
        this->pop_back();
        return last;
    }
    bool contains(T value) const { return std::find(this->begin(), this->end(), value) != this->end(); }
};
}
