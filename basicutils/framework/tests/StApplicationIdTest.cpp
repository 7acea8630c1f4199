/*
 * Checks that the first StApplicationId alive registers itself in sId and that Id() reads from it,
 * giving 0 when none is registered.
 */
#include "platform/gtest/WineGTest.h"

#include "basicutils/framework/StApplicationId.h"

#include <memory>

TEST(StApplicationId, FirstInstanceRegistersUntilItEnds) {
    // Needs a start with no instance alive, or the first one below would not register.
    EXPECT_EQ(nullptr, StApplicationId::sId);
    EXPECT_EQ(0u, StApplicationId::Id());
    {
        StApplicationId app(63387);
        EXPECT_EQ(63387u, StApplicationId::Id());
        {
            StApplicationId second(5);
            StApplicationId copy(app);
            StApplicationId byDefault;
            EXPECT_EQ(63387u, StApplicationId::Id()) << "later instances and copies do not replace it";
            EXPECT_EQ(63387u, copy.GetId());
            EXPECT_EQ(0u, byDefault.GetId());
            byDefault = second;
            EXPECT_EQ(5u, byDefault.GetId());
        }
        EXPECT_EQ(63387u, StApplicationId::Id()) << "their end leaves it registered";
        // Id() follows the registered instance, so a changed id shows at once.
        app.SetId(7);
        EXPECT_EQ(7u, StApplicationId::Id());
    }
    EXPECT_EQ(0u, StApplicationId::Id());

    // Once the registered one is gone, the next new instance registers.
    auto later = std::make_unique<StApplicationId>(9);
    EXPECT_EQ(9u, StApplicationId::Id());
    later.reset();
    EXPECT_EQ(nullptr, StApplicationId::sId);
}
