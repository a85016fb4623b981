#pragma once
#include <algorithm>
#include <list>

namespace Orvane
{
// A list of non-owning pointers that owners use as object lists and free lists,
// taking from and returning to the back. Destroying it never deletes what it points to.
template <typename T>
class StackList : public std::list<T>
{
public:
    using std::list<T>::list;
    StackList() = default;
    StackList(const StackList&) = default;
    StackList(StackList&&) noexcept = default;
    StackList& operator=(const StackList&) = default;
    StackList& operator=(StackList&&) noexcept = default;
    virtual ~StackList() = default;

    // The last pointer, removed from the list; null when the list is empty.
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
