// The only header the system's code includes for the platform layer.
#pragma once

#include "platform/types.h"

#if __has_include("platform/kernel.h")
#include "platform/kernel.h"
#endif
#if __has_include("platform/user.h")
#include "platform/user.h"
#endif
#if __has_include("platform/user_ui.h")
#include "platform/user_ui.h"
#endif
#if __has_include("platform/gdi.h")
#include "platform/gdi.h"
#endif
#if __has_include("platform/commctrl.h")
#include "platform/commctrl.h"
#endif
#if __has_include("platform/commdlg.h")
#include "platform/commdlg.h"
#endif
#if __has_include("platform/wgl.h")
#include "platform/wgl.h"
#endif
#if __has_include("platform/help.h")
#include "platform/help.h"
#endif
