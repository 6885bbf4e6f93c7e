// The templates of the settings, layer, transform and print dialogs and of
// the dialogs that no menu reaches, with the icons of the lighting dialog.
#pragma once

#include <cstddef>

#include "platform/resource_format.h"

// Registers the tables with the layer; later calls do nothing.
void RegisterDialogTemplates();
// The registered templates, for tests that read them.
const ResourceDialog* DialogTemplates(size_t* count);
