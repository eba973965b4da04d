#pragma once

#include <string_view>

namespace pelorin::AgentSyncedFolders {

// Whether a folder entry of this name marks its folder as one that a desktop synchronisation
// client keeps in step with a server: Dropbox's ".dropbox", Syncthing's ".stfolder", and the sync
// journal of the Nextcloud and ownCloud clients (".sync_<id>.db", "._sync_<id>.db" or
// ".csync_journal.db").
bool isMarker(std::string_view name);

// Whether the open folder `folder` (any descriptor of it, O_PATH included), or a folder it lies
// in, holds such a marker: what an agent writes there would leave the computer. The walk goes up
// through "..", so a folder is judged where it really lies, whatever link led to it; a folder on
// the way that cannot be listed is judged by the markers it lets be seen.
bool synced(int folder);

} // namespace pelorin::AgentSyncedFolders
