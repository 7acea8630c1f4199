/*
 * Loads link groups from the links file at construction and later builds them into a window's menu
 * bar as a download and a demo popup. Attach starts the numbering and both popups draw ids from
 * the same counter; HandleCommand passes a chosen id to the groups until one accepts it. The
 * groups stay owned here, while the finished menus pass to the bar.
 */
#include "mfcutils/app/CLinksMenu.h"

#include "mfcutils/app/UWebAddresses.h"
#include "windowsutils/CIniProfile.h"
#include "windowsutils/CRegistry.h"

const char* const CLinksMenu::kDownloadTitle = "Download";
const char* const CLinksMenu::kDemoTitle = "Demo";

CLinksMenu::CLinksMenu(UINT firstCommandId)
    : mFirstCommandId(firstCommandId), mNextCommandId(firstCommandId), mDownloads0(0), mDownloads1(1) {
    Load();
}

CLinksMenu::~CLinksMenu() { ClearCategories(); }

void CLinksMenu::ClearCategories() {
    for (int i = 0; i < mCategories.GetItemCount(); ++i)
        delete GetCategory(i);
    mCategories.RemoveAll();
}

void CLinksMenu::Load() {
    LoadCategories();
    LoadDownloads();
}

void CLinksMenu::LoadCategories() {
    CIniProfile profile;
    profile.SetIniFile(UWebAddresses::GetLinksFile());
    // The first section without a name ends the search, so categories after a gap in the numbers
    // are not read.
    for (int n = 0;; ++n) {
        CString section;
        section.Format("Category %d", n);
        CString name = CRegistry(section, "name", &profile).GetTextValue("");
        if (name.IsEmpty())
            break;
        CLinkGroup* group = new CLinkGroup(name);
        mCategories.Add(group);
        group->LoadCategory(&profile, section);
    }
}

void CLinksMenu::LoadDownloads() {
    CIniProfile profile;
    profile.SetIniFile(UWebAddresses::GetLinksFile());
    mDownloads0.LoadDownloads(&profile);
    mDownloads1.LoadDownloads(&profile);
}

void CLinksMenu::Attach(CWnd* window) {
    CMenu* bar = window && window->GetSafeHwnd() ? window->GetMenu() : nullptr;
    if (!bar || bar->GetMenuItemCount() < 3)
        return;
    // Downloads are numbered first and demos continue from there: if 5 downloads start at 0xD000,
    // the first demo gets 0xD005.
    mNextCommandId = mFirstCommandId;
    AddDownloadPopup(bar);
    AddDemoPopup(bar);
    // The system does not repaint a menu bar by itself when its items change after the window was
    // created.
    window->DrawMenuBar();
}

void CLinksMenu::InsertPopup(CMenu* bar, const char* title, CMenu* (CLinksMenu::*create)()) {
    int count = static_cast<int>(bar->GetMenuItemCount());
    if (count < 2)
        return;
    CString before;
    // Looks at the item just before the last one. If it already has this title, the popup is not
    // built and no ids are used.
    bar->GetMenuString(count - 2, before, MF_BYPOSITION);
    if (before == title)
        return;
    CMenu* popup = (this->*create)();
    if (!popup)
        return;
    // Inserts before the last item: File, Edit, Help becomes File, Edit, Download, Help, and Demo
    // then lands between Download and Help. Detach gives the menu handle to the bar; without it,
    // deleting the wrapper would destroy the menu just inserted.
    bar->InsertMenu(count - 1, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(popup->Detach()), title);
    delete popup;
}

void CLinksMenu::AddDownloadPopup(CMenu* bar) {
    InsertPopup(bar, kDownloadTitle, &CLinksMenu::CreateDownloadMenu);
}

void CLinksMenu::AddDemoPopup(CMenu* bar) { InsertPopup(bar, kDemoTitle, &CLinksMenu::CreateDemoMenu); }

CMenu* CLinksMenu::CreateDownloadMenu() {
    CMenu* menu = new CMenu;
    menu->CreatePopupMenu();
    int position = mDownloads0.AppendToMenu(menu, mNextCommandId, 0);
    int first = position;
    if (first > 0 && mDownloads1.GetEntryCount() > 0)
        menu->AppendMenu(MF_SEPARATOR);
    // Continues from the first group's count, so 0 afterwards means that neither group added a
    // link.
    position = mDownloads1.AppendToMenu(menu, mNextCommandId, position);
    if (position == 0) {
        delete menu; // destroys the empty menu
        return nullptr;
    }
    return menu;
}

CMenu* CLinksMenu::CreateDemoMenu() {
    CMenu* menu = new CMenu;
    menu->CreatePopupMenu();
    bool any = false;
    for (int i = 0; i < mCategories.GetItemCount(); ++i) {
        CLinkGroup* group = GetCategory(i);
        CMenu* submenu = CreateGroupMenu(group);
        // A category whose links were all skipped, or that has none, gets no submenu.
        if (!submenu)
            continue;
        menu->AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(submenu->Detach()), group->GetTitle());
        delete submenu;
        any = true;
    }
    if (!any) {
        delete menu;
        return nullptr;
    }
    return menu;
}

CMenu* CLinksMenu::CreateGroupMenu(CLinkGroup* group) {
    CMenu* menu = new CMenu;
    menu->CreatePopupMenu();
    // Counting starts at 0, so the result is the number of links added.
    if (!group || group->AppendToMenu(menu, mNextCommandId, 0) == 0) {
        delete menu;
        return nullptr;
    }
    return menu;
}

// One Attach gives each id just once, so the search can stop at the first group that accepts it.
void CLinksMenu::HandleCommand(UINT id) {
    for (int i = 0; i < mCategories.GetItemCount(); ++i)
        if (GetCategory(i)->HandleCommand(id))
            return;
    if (mDownloads0.HandleCommand(id))
        return;
    mDownloads1.HandleCommand(id);
}
