#pragma once
// The DrawContext that draws into a Surface on this platform.
#ifdef _WIN32
#include "gui/win32/GdiplusDrawContext.h"
namespace bz::gui {
using SurfaceDrawContext = GdiplusDrawContext;
}
#else
#include "gui/CairoDrawContext.h"
namespace bz::gui {
using SurfaceDrawContext = CairoDrawContext;
}
#endif
