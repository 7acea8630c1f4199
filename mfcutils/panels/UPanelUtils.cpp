/*
 * Passes an enable request on to a panel, ignoring null.
 */
#include "mfcutils/panels/UPanelUtils.h"

#include "mfcutils/panels/CPanel.h"

void UPanelUtils::EnablePanel(CPanel* panel, bool enable) {
    if (panel)
        panel->SetEnable(enable);
}
