// NOIMPORT.FLT: a library with the optional entry and without ImportGr, for
// the import's refusal of such a filter.
#include "exchange/filter_interface.h"

extern "C" int GetFilterInfo(int16_t, const char*, HGLOBAL* preferences, void*) {
    if (preferences) *preferences = nullptr;
    return 1;
}
