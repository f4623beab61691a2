#pragma once

#include <sys/stat.h>

namespace kerbo::detail {

// Gives the new file `to` the owner and group of the file it replaces;
// false (errno set) where either cannot be kept: the new file must then not
// take the old one's place, or the file would change hands.
bool TakeOverOwner(int to, const struct stat& old);

// Gives `to` exactly the rights and ACL of the replaced file `from`, and
// its extended attributes as far as we may set them (security.* and
// trusted.* need privileges): what `to` took from its folder's default ACL
// goes, so a file without an ACL stays without one. The set-user-ID and
// set-group-ID bits stay only where root saves, as the kernel keeps them
// only for a writer that may set them. False (the new file must then not
// take the old one's place) where the access cannot be made the same.
bool TakeOverRights(int from, int to, const struct stat& old);

} // namespace kerbo::detail
