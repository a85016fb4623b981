#include "engine/core/StackList.h"
#include "engine/core/StackVector.h"

#include <gtest/gtest.h>

using namespace Orvane;

namespace
{
struct PooledParticle
{
    int id;
};

// Pools hand out from the back and take returns at the back; an empty pool gives null.
template <typename Pool>
void check_pool_order()
{
    PooledParticle first{1};
    PooledParticle second{2};
    Pool* pool = new Pool();
    pool->push_back(&first);
    pool->push_back(&second);
    EXPECT_EQ(pool->take_back(), &second);
    EXPECT_TRUE(pool->contains(&first));
    EXPECT_FALSE(pool->contains(&second));
    EXPECT_EQ(pool->take_back(), &first);
    EXPECT_EQ(pool->take_back(), nullptr);
    pool->push_back(&first);
    delete pool;                            // the particles live on the stack: deleting them would crash here
    EXPECT_EQ(first.id, 1);
}
}

TEST(StackList, PoolsFromTheBackWithoutOwning)
{
    check_pool_order<StackList<PooledParticle*>>();
    check_pool_order<StackVector<PooledParticle*>>();
}
