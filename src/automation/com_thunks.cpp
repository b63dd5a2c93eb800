// The table of entries of the C interface: the IUnknown and IDispatch entries, then one entry for
// each member in interface order (generated from the interface description).
#include <string>

#include "automation/com_support.h"

namespace vellum::com {

#include "automation/com_thunks.inc"

} // namespace vellum::com
