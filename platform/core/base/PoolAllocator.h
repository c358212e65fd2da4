#pragma once

#include "platform/core/base/BlockPool.h"

#include <cstddef>
#include <memory>
#include <utility>

namespace platform {

// A stateless standard allocator that takes single objects from the
// process-wide BlockPool of their size; arrays, large and over-aligned types
// go to ordinary operator new. With std::allocate_shared the control block
// and the object share one pool block.
template <class T>
class PoolAllocator {
public:
    using value_type = T;

    PoolAllocator() noexcept = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) noexcept {}

    T* allocate(std::size_t n)
    {
        if (n == 1 && pooled())
            return static_cast<T*>(pool().allocate());
        return std::allocator<T>().allocate(n);
    }

    void deallocate(T* p, std::size_t n) noexcept
    {
        if (n == 1 && pooled())
            pool().deallocate(p);
        else
            std::allocator<T>().deallocate(p, n);
    }

    template <class U>
    bool operator==(const PoolAllocator<U>&) const noexcept { return true; }

private:
    static constexpr bool pooled()
    {
        return sizeof(T) <= BlockPool::kMaxBlockSize && alignof(T) <= alignof(std::max_align_t);
    }
    static BlockPool& pool()
    {
        static BlockPool& shared = BlockPool::forSize(sizeof(T));
        return shared;
    }
};

// std::make_shared with the object and its control block in one pooled block.
template <class T, class... Args>
std::shared_ptr<T> makePooled(Args&&... args)
{
    return std::allocate_shared<T>(PoolAllocator<T>(), std::forward<Args>(args)...);
}

}  // namespace platform
