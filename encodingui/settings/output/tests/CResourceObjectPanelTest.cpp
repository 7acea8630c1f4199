/*
 * Checks which dialog template id is used for a base id under a given application id. A table
 * drives the mapping with explicit application ids, so those cases do not depend on what the
 * process runs as. The second test starts the codec system, which gives the process its product
 * id, and then passes application 0 to have that id used. That start has to come before its
 * expectations.
 */
#include "encodingui/settings/output/CResourceObjectPanel.h"
#include "basicutils/framework/StApplicationId.h"
#include "encodingui/settings/output/tests/UTestCodecSystem.h"
#include "platform/gtest/WineGTest.h"

namespace {

// One lookup. The same base can map differently by application: 7000 becomes 11117 for 63387 and
// 11106 for 2, but stays 7000 for 12345. An expected id equal to the base means no replacement.
struct STemplateCase {
    UINT base;
    DWORD application;
    UINT expected;
};

// Every entry of the product's map, the compact layouts, and the ids that
// stay.
const STemplateCase kTemplateCases[] = {{7000, 63387, 11117},
                                        {7020, 63387, 11180},
                                        {11024, 63387, 11107},
                                        {11080, 63387, 11116},
                                        {11081, 63387, 11110},
                                        {11089, 63387, 11179},
                                        {11097, 63387, 11114},
                                        {11098, 63387, 11111},
                                        {11102, 63387, 11118},
                                        {11104, 63387, 11115},
                                        {11105, 63387, 11112},
                                        {11139, 63387, 11140},
                                        {11142, 63387, 11143},
                                        {11144, 63387, 11145},
                                        {11146, 63387, 11147},
                                        {11155, 63387, 11156},
                                        {11157, 63387, 11158},
                                        {11159, 63387, 11160},
                                        {11164, 63387, 11165},
                                        {11166, 63387, 11167},
                                        {11168, 63387, 11169},
                                        {11174, 63387, 11173},
                                        {11175, 63387, 11176},
                                        // Not in the map.
                                        {11087, 63387, 11087},
                                        {11177, 63387, 11177},
                                        {11132, 63387, 11132},
                                        // The layout id of the media details dialog.
                                        {7000, 2, 11106},
                                        {11132, 2, 11134},
                                        {11153, 2, 11154},
                                        {11024, 2, 11024},
                                        // No product, or another one.
                                        {7020, 1, 7020},
                                        {11081, 1, 11081},
                                        {7000, 12345, 7000}};

TEST(GetProductDialogTemplateTest, MapsEachTemplateByApplication) {
    // No row uses application 0, since its result would depend on the process's own id. The
    // message names the failing pair, as all rows share this one expectation.
    for (const STemplateCase& c : kTemplateCases)
        EXPECT_EQ(c.expected, GetProductDialogTemplate(c.base, c.application))
            << c.base << " for application " << c.application;
}

TEST(GetProductDialogTemplateTest, ApplicationZeroStandsForTheProcesssOwn) {
    // The process runs as the product from here on.
    UTestCodecSystem::Start();
    // Confirms the precondition first: if the process had another id, the results for application
    // 0 below would say nothing about the map.
    EXPECT_EQ(63387u, StApplicationId::Id());
    EXPECT_EQ(11180u, GetProductDialogTemplate(7020, 0));
    // An id without a map entry stays as it is for application 0 too.
    EXPECT_EQ(11087u, GetProductDialogTemplate(11087, 0));
    // An explicit id overrides the process's own: 7020 stays 7020 for application 1, although the
    // process now runs as 63387.
    EXPECT_EQ(7020u, GetProductDialogTemplate(7020, 1));
}

} // namespace
