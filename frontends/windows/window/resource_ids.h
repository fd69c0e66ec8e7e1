// resource_ids.h -- identifiers of the resources built into pebblon.exe
// (pebblon.rc.in). Macros only: the resource compiler reads this file too.
#pragma once

// The program icon: the first icon in the file, which Explorer and the task bar show.
#define PEBBLON_ICON_ID 1
