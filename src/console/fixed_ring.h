#pragma once
// A first-in, first-out queue of a fixed number of slots that never grows:
// an item pushed while it is full is refused (push returns false), so a
// flood costs no memory and the items already waiting keep their order.

#include <array>
#include <cstddef>

namespace console {

template <typename T, std::size_t Capacity>
class FixedRing {
public:
    static constexpr std::size_t kCapacity = Capacity;

    bool push(const T& item) {
        if (full()) return false;
        slots_[(first_ + count_) % kCapacity] = item;
        ++count_;
        return true;
    }
    // The first item waiting; the ring is not empty.
    T& front() { return slots_[first_]; }
    // Takes the first item waiting off the ring; it is not empty.
    T pop() {
        T item = slots_[first_];
        first_ = (first_ + 1) % kCapacity;
        --count_;
        return item;
    }
    bool empty() const { return count_ == 0; }
    bool full() const { return count_ == kCapacity; }
    std::size_t size() const { return count_; }
    void clear() { first_ = count_ = 0; }

private:
    std::array<T, kCapacity> slots_{};
    std::size_t first_ = 0;
    std::size_t count_ = 0;
};

}  // namespace console
