/*
 * Defines the statics; sMetaClass comes first because Initialize() uses it.
 */
#include "basicutils/framework/tests/TestPersistItem.h"

CMetaClass TestPersistItem::sMetaClass;
bool TestPersistItem::sInitialized = TestPersistItem::Initialize();
