/*
 * Feeds a two-column list from a property list: GetList supplies the rows, and GetObjectText turns
 * one row and a column into its text.
 */
#include "commondialogs/CDataPropertiesListControl.h"

CDataPropertiesListControl::CDataPropertiesListControl() {}

CDataPropertiesListControl::~CDataPropertiesListControl() {}

CPersistList* CDataPropertiesListControl::GetList(CPersistObject* object) {
    // The type check is what makes the cast below valid; null or another type gives no list.
    if (!object || !object->IsInstanceOf(CPropertyList::kPropertyListType))
        return nullptr;
    return &static_cast<CPropertyList*>(object)->GetValues();
}

CObjectDisplay* CDataPropertiesListControl::CreateChildDisplay(CPersistObject* object) {
    return object ? new CDataPropertiesListDisplay(this) : nullptr;
}

void CDataPropertiesListControl::CreateListHeaders() {
    InsertColumn(kNameColumn, "Property", LVCFMT_LEFT, kNameWidth);
    InsertColumn(kValueColumn, "Value", LVCFMT_LEFT, kValueWidth);
}

// Tooltips show the same texts as the cells.
CString CDataPropertiesListControl::GetObjectText(CPersistObject* object, int column, bool) {
    // A wrong object shows "Error" in its cell, as does an unknown column below.
    if (!object || !object->IsInstanceOf(CPropertyValue::kPropertyValueType))
        return "Error";
    CPropertyValue* value = static_cast<CPropertyValue*>(object);
    if (column == kNameColumn)
        return value->GetName();
    if (column == kValueColumn)
        return value->GetValue();
    return "Error";
}
