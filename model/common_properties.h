// The properties that all selected objects share, kept in the settings
// block at byte 186.
#pragma once

#include "model/records.h"

void InitCommonProperties(const DesignSettings* settings, CommonPropertiesRecord* record);
void MergeObjectProperties(const DesignSettings* settings, CommonPropertiesRecord* record,
                           const ObjectRecord* object);
void NotifyCommonPropertiesNop(const CommonPropertiesRecord* record);
