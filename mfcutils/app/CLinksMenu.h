#pragma once

#include "mfcutils/app/CLinkGroup.h"

// The "Download" and "Demo" popups of a window's menu bar, built from
// "links.ini" when the object is constructed. Command ids run from the first
// id across both popups: download group 0, download group 1, then the
// categories in file order.
class CLinksMenu {
public:
    explicit CLinksMenu(UINT firstCommandId);
    virtual ~CLinksMenu();

    void Load();
    void LoadCategories();
    void LoadDownloads();
    // Inserts the popups before the last item of a menu bar of 3 or more items.
    void Attach(CWnd* window);
    void HandleCommand(UINT id);

    // Each returns a new menu, or null (and destroys it) when it would be empty.
    CMenu* CreateDownloadMenu();
    CMenu* CreateDemoMenu();
    CMenu* CreateGroupMenu(CLinkGroup* group);
    void AddDownloadPopup(CMenu* bar);
    void AddDemoPopup(CMenu* bar);

    UINT GetFirstCommandId() const { return mFirstCommandId; }
    int GetCategoryCount() const { return mCategories.GetItemCount(); }
    CLinkGroup* GetCategory(int index) const { return static_cast<CLinkGroup*>(mCategories.GetAt(index)); }
    CDownloadLinkGroup& GetDownloads(int number) { return number == 0 ? mDownloads0 : mDownloads1; }

    static const char* const kDownloadTitle;
    static const char* const kDemoTitle;

private:
    CLinksMenu(const CLinksMenu&) = delete;
    CLinksMenu& operator=(const CLinksMenu&) = delete;

    // Inserts the menu as a popup before the bar's last item, unless the item
    // before the last already bears the title.
    void InsertPopup(CMenu* bar, const char* title, CMenu* (CLinksMenu::*create)());
    void ClearCategories();

    UINT mFirstCommandId;
    UINT mNextCommandId;
    CPointerList mCategories;
    CDownloadLinkGroup mDownloads0;
    CDownloadLinkGroup mDownloads1;
};
