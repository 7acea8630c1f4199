/*
 * Declares a dialog whose texts are held in strings until the window exists; the static About
 * calls do the whole job, while the setters serve callers that run the dialog themselves.
 */
#pragma once

#include <afxcmn.h>

// The product's name and version and the versions of the libraries in the
// program's folder.
class CAboutDialog : public CDialog {
public:
    // These numbers must match the dialog template and its controls in the resources.
    enum : UINT {
        kTemplateId = 10009,
        kBannerBitmap = 10058,
        kProductStatic = 10023,
        kVersionStatic = 10024,
        kComponentList = 10039,
        kMoreButton = 10076
    };
    enum : int { kComponentWidth = 240, kVersionWidth = 80 };

    explicit CAboutDialog(CWnd* pParent = nullptr);
    ~CAboutDialog() override;

    // With the application's display name.
    static void About();
    // A null name is accepted and leaves the title as "About " with an empty product line.
    static void About(const char* name);

    void SetTitle(const char* title) { mTitle = title ? title : ""; }
    void SetProduct(const char* product) { mProduct = product ? product : ""; }
    void SetVersion(const char* version) { mVersion = version ? version : ""; }
    static CString ReadSelfVersion();
    // Needs the list control to exist, and adds columns and rows anew at each call.
    void ReadComponentsVersions();
    CListCtrl& GetComponentList() { return mComponents; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnButtonMore();
    DECLARE_MESSAGE_MAP()

    CString mTitle;
    CListCtrl mComponents;
    CString mProduct;
    CString mVersion;
};
