#pragma once
// Every header of the Qt side includes this first. The platform layer and its tests define
// QV_PLATFORM_QT_SIDE (through their build targets); anything else that includes a header of
// the Qt side, by whatever path, fails to build here.

#ifndef QV_PLATFORM_QT_SIDE
#error "private to the platform layer: the system's classes include the headers of src/platform"
#endif
