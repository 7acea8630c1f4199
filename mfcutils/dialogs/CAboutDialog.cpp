/*
 * Builds and shows a modal box with the program's name, its version and a list of library
 * versions. The static About creates the dialog on the stack and fills its strings before DoModal.
 * During OnInitDialog the data exchange copies these strings into the controls and binds the list,
 * which is then filled from the application's folder.
 */
#include "mfcutils/dialogs/CAboutDialog.h"

#include "basicutils/framework/StApplicationId.h"
#include "mfcutils/app/UShellUtils.h"
#include "mfcutils/app/UWebAddresses.h"
#include "mfcutils/persist/CPath.h"
#include "mfcutils/persist/UDirectoryUtils.h"
#include "windowsutils/CVersion.h"
#include "windowsutils/UApplicationUtils.h"

BEGIN_MESSAGE_MAP(CAboutDialog, CDialog)
ON_COMMAND(kMoreButton, OnButtonMore)
END_MESSAGE_MAP()

CAboutDialog::CAboutDialog(CWnd* pParent) : CDialog(kTemplateId, pParent) {}

CAboutDialog::~CAboutDialog() {}

void CAboutDialog::About() { About(UApplicationUtils::GetApplicationName(StApplicationId::Id())); }

void CAboutDialog::About(const char* name) {
    CAboutDialog dialog;
    dialog.SetTitle(CString("About ") + (name ? name : ""));
    dialog.SetProduct(name);
    // The strings must be set before DoModal, because the data exchange copies them to the
    // controls while the dialog is starting.
    dialog.SetVersion(ReadSelfVersion());
    dialog.DoModal();
}

// A null module handle names the executable that started the process, so this gives the program's
// version even if the code runs from a DLL.
CString CAboutDialog::ReadSelfVersion() {
    char path[MAX_PATH] = "";
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    return CString(CVersion(path).GetVersionText());
}

void CAboutDialog::ReadComponentsVersions() {
    mComponents.InsertColumn(0, "Component", LVCFMT_LEFT, kComponentWidth);
    mComponents.InsertColumn(1, "Version", LVCFMT_LEFT, kVersionWidth);
    CDirectoryPath folder(UDirectoryUtils::GetAppDirectory());
    folder.Populate("dll");
    for (int i = 0; i < folder.GetPathCount(); ++i) {
        CPath* entry = folder.GetPath(i);
        if (entry->IsDir())
            continue;
        const CString& path = entry->GetFilePath();
        int slash = path.ReverseFind('\\');
        // Keeps what follows the last backslash: in "C:\App\foo.dll" it is at index 6, so Mid(7)
        // gives "foo.dll".
        CString name = slash >= 0 ? path.Mid(slash + 1) : path;
        int item = mComponents.InsertItem(mComponents.GetItemCount(), name);
        mComponents.SetItemText(item, 1, CVersion(path).GetVersionText());
    }
}

void CAboutDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kComponentList, mComponents);
    DDX_Text(pDX, kProductStatic, mProduct);
    DDX_Text(pDX, kVersionStatic, mVersion);
}

BOOL CAboutDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    // The base call has to come first, since it attaches mComponents to the list control that
    // ReadComponentsVersions fills.
    SetWindowText(mTitle);
    ReadComponentsVersions();
    return TRUE;
}

void CAboutDialog::OnButtonMore() { UShellUtils::Open(UWebAddresses::GetProductAddress()); }
