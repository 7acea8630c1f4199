/*
 * Chooses the dialog template a settings panel is created from. The constructor maps the requested
 * template and application id before the base class is built, so a derived panel names its plain
 * template and gets the product's variant. Each product with its own layouts has a table of id
 * pairs to search.
 */
#include "encodingui/settings/output/CResourceObjectPanel.h"

#include "basicutils/framework/StApplicationId.h"

namespace {

struct STemplateVariant {
    UINT base;
    UINT variant;
};

// The product's wide layouts.
const STemplateVariant kQuilloVideoTemplates[] = {
    {7000, 11117},  {7020, 11180},  {11024, 11107}, {11080, 11116}, {11081, 11110}, {11089, 11179},
    {11097, 11114}, {11098, 11111}, {11102, 11118}, {11104, 11115}, {11105, 11112}, {11139, 11140},
    {11142, 11143}, {11144, 11145}, {11146, 11147}, {11155, 11156}, {11157, 11158}, {11159, 11160},
    {11164, 11165}, {11166, 11167}, {11168, 11169}, {11174, 11173}, {11175, 11176}};

// The compact layouts of the media details dialog.
const STemplateVariant kCompactTemplates[] = {{7000, 11106}, {11132, 11134}, {11153, 11154}};

enum : DWORD { kQuilloVideoApplicationId = 63387, kNoProductApplicationId = 1 };

// The scan stops at the first match, so a base listed twice would use its earlier entry. In the
// wide table 7020 gives 11180, while 7021 has no entry and comes back as 7021.
template <size_t N> UINT Lookup(const STemplateVariant (&table)[N], UINT templateId) {
    for (const STemplateVariant& entry : table)
        if (entry.base == templateId)
            return entry.variant;
    return templateId;
}

} // namespace

UINT GetProductDialogTemplate(UINT templateId, DWORD applicationId) {
    if (applicationId == 0)
        applicationId = StApplicationId::Id();
    // The compact layout id shares this switch with real application ids, so a caller asks for it
    // through the same parameter.
    switch (applicationId) {
    case kQuilloVideoApplicationId:
        return Lookup(kQuilloVideoTemplates, templateId);
    case CResourceObjectPanel::kLayoutCompact:
        return Lookup(kCompactTemplates, templateId);
    case kNoProductApplicationId:
    default:
        return templateId;
    }
}

CResourceObjectPanel::CResourceObjectPanel(UINT templateId, DWORD applicationId, CWnd* parent)
    : CObjectPanel(GetProductDialogTemplate(templateId, applicationId), parent) {}

CResourceObjectPanel::~CResourceObjectPanel() {}
