/*
 * Edits which source and splitter filters are tried for a file extension. The main dialog shows
 * the extensions of the shared CSplitterInfo in one list; selecting a row there puts that
 * extension into the second list, whose rows are its alternatives. The buttons act on the
 * extension shown in the second list. Adding runs a further dialog that fills a
 * CFileExtensionChain from seven numbered fields, and the result is registered and saved. In that
 * dialog one field number links a window, a property and a change message.
 */
#include "encodingui/conversion/dialogs/CFileParserDialog.h"

#include "basicutils/framework/UGuidUtils.h"
#include "graphengine/registries/CSplitterInfo.h"

namespace {

// Tests the type before the unchecked cast; null or another type gives null.
CFilterData* AsFilter(CPersistObject* object) {
    if (!object || !object->IsInstanceOf(CFilterData::kFilterDataType))
        return nullptr;
    return static_cast<CFilterData*>(object);
}

CFileExtensionFilterData* AsExtension(CPersistObject* object) {
    if (!object || !object->IsInstanceOf(CFileExtensionFilterData::kFileExtensionFilterDataType))
        return nullptr;
    return static_cast<CFileExtensionFilterData*>(object);
}

// The field ids in the order of the chain's properties.
const int kFieldIds[CFileExtensionChainDialog::kFieldCount] = {
    CFileExtensionChainDialog::kExtensionId, CFileExtensionChainDialog::kSourceNameId,
    CFileExtensionChainDialog::kSourceId,    CFileExtensionChainDialog::kSplitter1NameId,
    CFileExtensionChainDialog::kSplitter1Id, CFileExtensionChainDialog::kSplitter2NameId,
    CFileExtensionChainDialog::kSplitter2Id};

} // namespace

// Accepts only the file filter data that OnInitDialog sets, and returns its own extension list,
// not a copy.
CPersistList* CParserFileExtensionListControl::GetList(CPersistObject* object) {
    if (!object || !object->IsInstanceOf(CFileFilterData::kFileFilterDataType))
        return nullptr;
    return &static_cast<CFileFilterData*>(object)->GetFileExtensions();
}

CObjectDisplay* CParserFileExtensionListControl::CreateChildDisplay(CPersistObject* object) {
    return object ? new CParserFileExtensionListDisplay(this) : nullptr;
}

void CParserFileExtensionListControl::CreateListHeaders() { InsertColumn(0, "Extension", LVCFMT_LEFT, 60); }

CString CParserFileExtensionListControl::GetObjectText(CPersistObject* object, int column, bool) {
    CFileExtensionFilterData* extension = AsExtension(object);
    if (!extension || column != 0)
        return "-";
    // Upper case is for display only. The conversion works on a local string, and the extension
    // keeps its own spelling.
    CString text = extension->GetExtension();
    text.MakeUpper();
    return text;
}

// The object here is one extension, set by UpdateSelection. Without one the control has no list
// and shows no rows.
CPersistList* CParserFiltersListControl::GetList(CPersistObject* object) {
    CFileExtensionFilterData* extension = AsExtension(object);
    return extension ? &extension->GetFilters() : nullptr;
}

CObjectDisplay* CParserFiltersListControl::CreateChildDisplay(CPersistObject* object) {
    return object ? new CParserFiltersListDisplay(this) : nullptr;
}

void CParserFiltersListControl::CreateListHeaders() {
    InsertColumn(0, "Parsing Alternative", LVCFMT_LEFT, 360);
}

CString CParserFiltersListControl::GetObjectText(CPersistObject* object, int column, bool) {
    CFilterData* filter = AsFilter(object);
    if (!filter || column != 0)
        return "-";
    return GetFiltersName(filter);
}

// Builds the text by recursion through the followers. A filter R with the single follower S gives
// "R + S". With followers A and B it gives "R", then " + ", " ( ", "A", " or ", "B" and " ) ". The
// brackets appear only from two followers up. The recursion ends at filters without followers, so
// the followers must not form a loop.
CString CParserFiltersListControl::GetFiltersName(CFilterData* filter) {
    if (!filter)
        return CString();
    CString text = filter->GetName();
    int count = filter->GetNextFilterCount();
    if (count > 0)
        text += " + ";
    if (count > 1)
        text += " ( ";
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            text += " or ";
        text += GetFiltersName(filter->GetNextFilter(i));
    }
    if (count > 1)
        text += " ) ";
    return text;
}

// ---------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CFileParserDialog, CDialog)
ON_BN_CLICKED(CFileParserDialog::kMoveUpId, OnButtonMoveup)
ON_BN_CLICKED(CFileParserDialog::kMoveDownId, OnButtonMovedown)
ON_BN_CLICKED(CFileParserDialog::kRemoveId, OnButtonRemove)
ON_BN_CLICKED(CFileParserDialog::kAddId, OnButtonAdd)
END_MESSAGE_MAP()

CFileParserDialog::CFileParserDialog(CWnd* parent) : CDialog(kTemplateId, parent) {}

// Ends the listening that OnInitDialog started.
CFileParserDialog::~CFileParserDialog() { mExtensions.RemoveListener(this); }

void CFileParserDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kExtensionsId, mExtensions);
    DDX_Control(pDX, kAlternativesId, mAlternatives);
}

BOOL CFileParserDialog::OnInitDialog() {
    // Attaches both list controls through DoDataExchange, so nothing below may move ahead of it.
    CDialog::OnInitDialog();
    mExtensions.SetupImageList();
    mAlternatives.SetupImageList();
    mExtensions.SetExtendedStyle(mExtensions.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    mAlternatives.SetExtendedStyle(mAlternatives.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    // Registered before the list gets its object, so that selections are heard from the first row
    // on.
    mExtensions.AddListener(this);
    // The column shows before an extension is chosen.
    mAlternatives.Refresh();
    // Without the shared registry the dialog still opens, with no object in the extension list.
    // OnButtonAdd makes the same test.
    if (CSplitterInfo::sSplitterInfo)
        mExtensions.SetObject(&CSplitterInfo::sSplitterInfo->GetFilterData());
    return TRUE;
}

// This dialog registers only with mExtensions, so a selection message means that another extension
// was chosen. Selections in the second list are read when a button needs them.
bool CFileParserDialog::ListenToMessage(LONG message, void* p, void* q) {
    if (message == CObjectDisplay::kObjectDisplaySelected) {
        UpdateSelection();
        return true;
    }
    return CListener::ListenToMessage(message, p, q);
}

void CFileParserDialog::UpdateSelection() {
    CObjectDisplay* row = mExtensions.GetSelection();
    // A row that has just lost its selection changes nothing, so the second list goes on showing
    // the last chosen extension.
    if (row && row->IsSelected())
        mAlternatives.SetObject(row->GetObjectA());
}

// Asks the second list what it shows and does not look at the selection in the first. The buttons
// thus change the extension whose alternatives the user sees, even when no extension row is
// selected.
CFileExtensionFilterData* CFileParserDialog::GetShownExtension() {
    return AsExtension(mAlternatives.GetObjectA());
}

CFilterData* CFileParserDialog::GetSelectedFilter() {
    CObjectDisplay* row = mAlternatives.GetSelection();
    return row ? AsFilter(row->GetObjectA()) : nullptr;
}

// Moves the selected alternative one place up or down within its extension. Nothing happens
// without a selection or at the end of the list.
void CFileParserDialog::Move(int step) {
    CFileExtensionFilterData* extension = GetShownExtension();
    CFilterData* filter = GetSelectedFilter();
    if (!extension || !filter)
        return;
    int index = extension->GetFilterIndex(filter);
    // With three alternatives and the last one selected, index is 2. Step 1 gives target 3, which
    // equals the count and is refused; step -1 gives target 1. After the removal two remain, and
    // adding at 1 puts the filter between them.
    int target = index + step;
    if (index < 0 || target < 0 || target >= extension->GetFilterCount())
        return;
    extension->RemoveFilter(filter);
    extension->AddFilter(filter, target);
    // Looks up the row after the filter was put back and selects it, so the next click moves the
    // same filter on.
    CObjectDisplay* row = mAlternatives.FindChildDisplay(filter);
    if (row)
        row->Select(true);
}

void CFileParserDialog::OnButtonMoveup() { Move(-1); }

void CFileParserDialog::OnButtonMovedown() { Move(1); }

// The only alternative of an extension stays: without it the files of that
// extension could not be opened at all.
void CFileParserDialog::OnButtonRemove() {
    CFileExtensionFilterData* extension = GetShownExtension();
    CFilterData* filter = GetSelectedFilter();
    // The count is tested before anything changes: two alternatives allow a removal, a single one
    // does not.
    if (!extension || !filter || extension->GetFilterCount() < 2)
        return;
    // RemoveFilter only unlinks, since Move adds the same pointer again afterwards. So the filter
    // is deleted here, once the extension no longer refers to it.
    extension->RemoveFilter(filter);
    delete filter;
}

void CFileParserDialog::OnButtonAdd() {
    if (!CSplitterInfo::sSplitterInfo)
        return;
    CFileExtensionChainDialog add(this);
    if (add.DoModal() != IDOK)
        return;
    CFileExtensionChain& chain = add.GetChain();
    // Passes the chain's parts as name and identifier pairs, in the order source, first splitter,
    // second splitter. The chain belongs to the local dialog, which lives until the end of this
    // method.
    CSplitterInfo::sSplitterInfo->AddExtension(
        chain.GetExtension(), chain.GetFileSourceName(), chain.GetFileSourceId(), chain.GetSplitter1Name(),
        chain.GetSplitter1Id(), chain.GetSplitter2Name(), chain.GetSplitter2Id());
    // Saving follows the registration, so that the new chain is among the data written.
    CSplitterInfo::sSplitterInfo->SaveXml();
    // A splitter chained behind a shown reader changes that row's text.
    mAlternatives.Refresh();
}

// ---------------------------------------------------------------------------

CFileExtensionChainDialog::CFileExtensionChainDialog(CWnd* parent) : CDialog(kTemplateId, parent) {
    // The chain is listened to before any window exists, which is why Reflect tests the field's
    // handle.
    mChain.AddListener(this);
}

// Ends the listening to the chain, begun in the constructor, and to the fields, begun in
// OnInitDialog.
CFileExtensionChainDialog::~CFileExtensionChainDialog() {
    mChain.RemoveListener(this);
    for (CEntryField& field : mFields)
        field.RemoveListener(this);
}

void CFileExtensionChainDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    // Ties field i to the control kFieldIds[i]. Reflect, Enter and Respond rely on the same
    // numbering.
    for (int i = 0; i < kFieldCount; ++i)
        DDX_Control(pDX, kFieldIds[i], mFields[i]);
}

BOOL CFileExtensionChainDialog::OnInitDialog() {
    // Must run before the loop: it attaches the fields, and Reflect skips a field without a
    // window.
    CDialog::OnInitDialog();
    for (int i = 0; i < kFieldCount; ++i) {
        mFields[i].AddListener(this);
        Reflect(i);
    }
    return TRUE;
}

// Writes one property of the chain into its field. Field 0 is the extension; after it come name
// and identifier pairs, so 2, 4 and 6 pass through GuidToString. The default branch is field 6,
// and callers must keep to the range 0 to 6 because the array is indexed before the switch.
void CFileExtensionChainDialog::Reflect(int field) {
    if (!mFields[field].GetSafeHwnd())
        return;
    CString text;
    switch (field) {
    case 0:
        text = mChain.GetExtension();
        break;
    case 1:
        text = mChain.GetFileSourceName();
        break;
    case 2:
        text = UGuidUtils::GuidToString(mChain.GetFileSourceId());
        break;
    case 3:
        text = mChain.GetSplitter1Name();
        break;
    case 4:
        text = UGuidUtils::GuidToString(mChain.GetSplitter1Id());
        break;
    case 5:
        text = mChain.GetSplitter2Name();
        break;
    default:
        text = UGuidUtils::GuidToString(mChain.GetSplitter2Id());
        break;
    }
    mFields[field].SetWindowText(text);
}

// The reverse of Reflect: reads the field and stores it in the property of the same number,
// parsing 2, 4 and 6 as GUIDs. The cases here and in Reflect must keep the same order.
void CFileExtensionChainDialog::Enter(int field) {
    if (!mFields[field].GetSafeHwnd())
        return;
    CString text;
    mFields[field].GetWindowText(text);
    // Takes the setter's answer. On false the field is rewritten from the chain, so that it shows
    // the stored value and not the typed one. On true the refresh comes through the change message
    // in Respond.
    bool changed = false;
    switch (field) {
    case 0:
        changed = mChain.SetExtension(text);
        break;
    case 1:
        changed = mChain.SetFileSourceName(text);
        break;
    case 2:
        changed = mChain.SetFileSourceId(UGuidUtils::GuidFromString(text));
        break;
    case 3:
        changed = mChain.SetSplitter1Name(text);
        break;
    case 4:
        changed = mChain.SetSplitter1Id(UGuidUtils::GuidFromString(text));
        break;
    case 5:
        changed = mChain.SetSplitter2Name(text);
        break;
    default:
        changed = mChain.SetSplitter2Id(UGuidUtils::GuidFromString(text));
        break;
    }
    if (!changed)
        Reflect(field);
}

void CFileExtensionChainDialog::OnOK() {
    // What is still being typed counts as committed.
    for (int i = 0; i < kFieldCount; ++i)
        Enter(i);
    // Runs after the loop, because it judges the chain and not the field texts. A non-empty answer
    // is shown and the dialog stays open for correction.
    const char* text = mChain.Validate(false);
    if (text && *text) {
        AfxMessageBox(text, MB_OK);
        return;
    }
    CDialog::OnOK();
}

bool CFileExtensionChainDialog::ListenToMessage(LONG message, void* p, void* q) {
    if (message == CEntryField::kEntryCommitted) {
        // Finds the field by comparing addresses as CEdit pointers, the form in which the field
        // sends itself. A commit from an unknown sender goes on to the base class.
        for (int i = 0; i < kFieldCount; ++i)
            if (p == static_cast<CEdit*>(&mFields[i])) {
                Enter(i);
                return true;
            }
    }
    return CListener::ListenToMessage(message, p, q);
}

bool CFileExtensionChainDialog::Respond(LONG code, CBroadcaster* sender, LPARAM p1, LPARAM p2) {
    // The position in this table is the field number, so the order must match kFieldIds. Code
    // kCodes[3], for example, refreshes field 3, the first splitter's name.
    static const LONG kCodes[kFieldCount] = {CFileExtensionChain::kFileExtensionChainExtensionChanged,
                                             CFileExtensionChain::kFileExtensionChainFileSourceNameChanged,
                                             CFileExtensionChain::kFileExtensionChainFileSourceIdChanged,
                                             CFileExtensionChain::kFileExtensionChainSplitter1NameChanged,
                                             CFileExtensionChain::kFileExtensionChainSplitter1IdChanged,
                                             CFileExtensionChain::kFileExtensionChainSplitter2NameChanged,
                                             CFileExtensionChain::kFileExtensionChainSplitter2IdChanged};
    // Only messages from the dialog's own chain are matched against the table; others go to the
    // base class.
    if (sender == &mChain)
        for (int i = 0; i < kFieldCount; ++i)
            if (code == kCodes[i]) {
                Reflect(i);
                return true;
            }
    return CListener::Respond(code, sender, p1, p2);
}
