// Resource numbers of the object inspector dialogs, shared with their .rc.
#pragma once

#define IDD_OBJECT_PROPERTY 11029
#define IDC_OBJECT_PROPERTY_LIST 10089
#define IDD_OBJECT_INSPECTOR 10092
#define IDC_OBJECT_INSPECTOR_TREE 10088
