/*
 * Checks that the first CRealSystem alive registers itself in the static sSystem and that its
 * destruction clears it again. Profiles are kept in the order they were added, and lookups by
 * index, name or video flag point into that same list. A lookup that finds nothing gives null.
 */
#include "platform/gtest/WineGTest.h"

#include "platform/standins/CRealSystem.h"

TEST(CRealSystem, EmptyByDefaultAndLookupsByIndexAndName) {
    EXPECT_EQ(nullptr, CRealSystem::sSystem) << "nothing is loaded until the engine creates the system";
    {
        CRealSystem system;
        EXPECT_EQ(&system, CRealSystem::sSystem);
        EXPECT_EQ(0, system.GetProfileCount());
        EXPECT_EQ(nullptr, system.GetProfile(0));
        EXPECT_EQ(nullptr, system.FindProfile("Dial-up"));
        EXPECT_EQ(nullptr, system.FindFirst(true));
        EXPECT_EQ(nullptr, system.FindFirst(false));

        system.AddProfile(new CRealProfile("Broadband Video", true));
        system.AddProfile(new CRealProfile("Music", false));
        system.AddProfile(new CRealProfile("Dial-up Video", true));
        {
            // A second system made while the first lives must not take over sSystem.
            CRealSystem second;
            EXPECT_EQ(&system, CRealSystem::sSystem);
        }
        ASSERT_EQ(3, system.GetProfileCount());
        EXPECT_STREQ("Dial-up Video", system.GetProfile(2)->GetName());
        EXPECT_EQ(nullptr, system.GetProfile(3));
        EXPECT_EQ(nullptr, system.GetProfile(-1));
        EXPECT_EQ(system.GetProfile(1), system.FindProfile("Music"));
        EXPECT_EQ(nullptr, system.FindProfile("music"));
        EXPECT_EQ(nullptr, system.FindProfile(nullptr));
        // The flag asks for a profile without video: true skips "Broadband Video" at index 0 and
        // gives "Music" at index 1.
        EXPECT_EQ(system.GetProfile(1), system.FindFirst(true));
        EXPECT_EQ(system.GetProfile(0), system.FindFirst(false));
        EXPECT_FALSE(system.FindFirst(true)->GetHasVideo());
    }
    EXPECT_EQ(nullptr, CRealSystem::sSystem);
}
