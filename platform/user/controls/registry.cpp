#include "platform/internal/controls.h"

void PlatformRegisterControlClasses() {}
