#pragma once

#include <afx.h>

// Web addresses by link tag, from section "Link" of "links.ini" in the common
// application-data folder. That file is writable by other users, so only
// http and https addresses are handed out: any other value reads as empty.
class UWebAddresses {
public:
    static CString GetDxDownloadAddress();
    static CString GetWmfDownloadAddress();
    static CString GetAspiDownloadAddress();
    static CString GetOggVorbisDownloadAddress();
    static CString GetAc3DownloadAddress();
    static CString GetDivxDownloadAddress();
    static CString GetQuickTimeDownloadAddress();
    static CString GetTtsEngineDownloadAddress();
    static CString GetXvidDownloadAddress();
    static CString GetLameAcmDownloadAddress();
    static CString Get3ivxDownloadAddress();
    static CString GetffdShowDownloadAddress();
    static CString GetRealAlternativeDownloadAddress();
    static CString GetMatroskaDownloadAddress();
    // The product page of an application: the tag is its short name.
    static CString GetApplicationAddress(DWORD applicationId);
    // The running application's product page; the home page without an application id.
    static CString GetProductAddress();
    // A missing or empty tag gets the home page, which is written back for it.
    static CString GetAddressByTag(const char* tag);

    // True for an "http://" or "https://" address without blanks or control characters.
    static bool IsWebAddress(const char* text);
    static CString GetLinksFile();

    static const char* const kHomePageAddress;
    static const char* const kLinksFile;
    static const char* const kLinkSection;
};
