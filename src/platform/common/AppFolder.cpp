// The application folder's one definition.
#include "platform/AppFolder.h"

char* _thePath = nullptr;
