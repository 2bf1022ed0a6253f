#pragma once
// Administrator mode follows the marker file "adm" of the program folder.

namespace app {

// Whether administrator mode is on: the marker exists and counts (no other user can have
// put or changed it, see osnovka/trusted_files.h). A marker that does not count leaves the
// mode off and says why in a box.
bool ADMIN_MARKER_ON();

} // namespace app
