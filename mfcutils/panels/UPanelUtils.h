#pragma once

class CPanel;

// The window helper that takes a panel, beside the general window helpers.
class UPanelUtils {
public:
    // Null-safe CPanel::SetEnable.
    static void EnablePanel(CPanel* panel, bool enable);
};
