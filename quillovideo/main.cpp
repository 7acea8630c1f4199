#include "quillovideo/CQuilloVideoApp.h"

// The one application object; its constructor runs before WinMain.
CQuilloVideoApp theApp;
