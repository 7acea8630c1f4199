/*
 * Reads link tags from an ini file, puts them into menus as numbered commands and opens the
 * matching address when a command comes back. A group loads its entries first; AppendToMenu then
 * gives them the ids that HandleCommand later compares. Download groups differ in how they load,
 * filtering tags by application.
 */
#include "mfcutils/app/CLinkGroup.h"

#include "basicutils/framework/StApplicationId.h"
#include "mfcutils/app/UShellUtils.h"
#include "mfcutils/app/UWebAddresses.h"
#include "windowsutils/CIniProfile.h"
#include "windowsutils/CRegistry.h"
#include "windowsutils/UApplicationUtils.h"

#include <cstring>

CLinkEntry::CLinkEntry(const char* tag) : mTag(tag ? tag : ""), mCommandId(0) {}

CLinkEntry::~CLinkEntry() {}

bool CLinkEntry::IsOwnApplication() const {
    const char* name = UApplicationUtils::GetShortApplicationName(StApplicationId::Id());
    // The search is case-sensitive and accepts any part of the name, so the tag "Play" matches
    // "Player". An empty tag is found in every name and thus counts as the application's own.
    return name && std::strstr(name, mTag) != nullptr;
}

bool CLinkEntry::HandleCommand(UINT id) {
    if (id != mCommandId)
        return false;
    UShellUtils::Open(UWebAddresses::GetAddressByTag(mTag));
    return true;
}

CLinkGroup::CLinkGroup(const char* title) : mTitle(title ? title : "") {}

CLinkGroup::~CLinkGroup() { Clear(); }

void CLinkGroup::AddEntry(const char* tag) { mEntries.Add(new CLinkEntry(tag)); }

int CLinkGroup::AppendToMenu(CMenu* menu, UINT& nextId, int position) {
    for (int i = 0; i < mEntries.GetItemCount(); ++i) {
        CLinkEntry* entry = GetEntry(i);
        // A skipped entry uses up neither an id nor a position. With nextId 0xD000 and the second
        // of three entries skipped, the others get 0xD000 and 0xD001, and position grows by 2.
        if (entry->IsOwnApplication())
            continue;
        menu->AppendMenu(MF_STRING, nextId, entry->GetTag());
        entry->SetCommandId(nextId);
        ++nextId;
        ++position;
    }
    return position;
}

bool CLinkGroup::HandleCommand(UINT id) {
    for (int i = 0; i < mEntries.GetItemCount(); ++i)
        if (GetEntry(i)->HandleCommand(id))
            return true;
    return false;
}

void CLinkGroup::Clear() {
    for (int i = 0; i < mEntries.GetItemCount(); ++i)
        delete GetEntry(i);
    mEntries.RemoveAll();
}

void CLinkGroup::LoadCategory(CIniProfile* profile, const char* section) {
    for (int k = 0;; ++k) {
        // Numbering must have no gaps: with keys 0, 1 and 3, only the first two are read.
        CRegistry key(section, k, profile);
        const char* tag = key.GetTextValue("");
        if (!tag || !*tag)
            break;
        AddEntry(tag);
    }
}

CDownloadLinkGroup::CDownloadLinkGroup(int number) : mNumber(number) {
    CString title;
    title.Format("Download %d", number);
    SetTitle(title);
}

void CDownloadLinkGroup::LoadDownloads(CIniProfile* profile) {
    if (!StApplicationId::sId)
        return;
    const char* application = UApplicationUtils::GetShortApplicationName(StApplicationId::Id());
    for (int k = 0;; ++k) {
        CRegistry key(GetTitle(), k, profile);
        CString tag = key.GetTextValue("");
        if (tag.IsEmpty())
            break;
        // The tag's default is merely the fallback for the application's own key, so a stored 0
        // for the application hides the link even if the default is 1. With neither key the link
        // is left out.
        DWORD byDefault = CRegistry(tag, "default", profile).GetValue(0);
        if (CRegistry(tag, application, profile).GetValue(byDefault) != 0)
            AddEntry(tag);
    }
}
